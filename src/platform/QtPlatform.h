#pragma once

#include "platform/Platform.h"

#include <QString>

#include <random>

/// The Platform of the running program, on Qt and the C++ library: a
/// monotonic millisecond clock, Qt's event dispatcher as the pump, the
/// desktop's beep, a Mersenne twister and the files of one folder.
///
/// The pump blocks in the dispatcher while no event is pending, woken by the
/// next event or at the tick of its deadline, so a drill's waits use no
/// processor time between clicks and still end within about a millisecond
/// of their deadline. It needs a QCoreApplication for events; without one it
/// only sleeps out its limit.
class QtPlatform : public Platform {
public:
    /// Lists and opens the question files of `folder`. Opens the sound of the
    /// beep, so that the first question's beep does not wait for the sound
    /// server's connection.
    explicit QtPlatform(QString folder);

    quint32 tickCount() override;
    void pumpEvents(qint64 maxWaitMs) override;
    void beep() override;
    void seedRandom() override;
    float nextRandom() override;
    void endProgram() override;
    QStringList listQuestionFiles() override;
    std::unique_ptr<QIODevice> openFile(const QString& name, QString& reason) override;

private:
    QString folder;
    std::mt19937 generator;
};
