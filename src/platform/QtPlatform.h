#pragma once

#include "platform/Beep.h"
#include "platform/LocalFile.h"
#include "platform/Platform.h"

#include <QString>

#include <memory>
#include <random>

/// The Platform of the running program, on Qt and the C++ library: a
/// monotonic millisecond clock, Qt's event dispatcher as the pump, the
/// desktop's beep played on a thread of its own (see BeepPlayer), a Mersenne
/// twister, the files of one folder and a thread of the C++ library for live
/// work.
///
/// The pump blocks in the dispatcher while no event is pending, woken by the
/// next event or at the tick of its deadline, so a drill's waits use no
/// processor time between clicks and still end within about a millisecond
/// of their deadline. It needs a QCoreApplication for events; without one it
/// only sleeps out its limit, and live work runs on the caller's thread.
class QtPlatform : public Platform {
public:
    /// Lists and opens the question files of `folder`. Has the beep's worker
    /// open the desktop's sound, so that the first question's beep does not
    /// wait for the sound server's connection.
    explicit QtPlatform(QString folder);
    /// The same with `sound` in place of the desktop's sound; null leaves
    /// only the toolkit's beep. A test gives a sound that blocks.
    QtPlatform(QString folder, std::unique_ptr<BeepSound> sound);

    quint32 tickCount() override;
    void pumpEvents(qint64 maxWaitMs) override;
    void beep() override;
    void seedRandom() override;
    float nextRandom() override;
    void endProgram() override;
    QStringList listQuestionFiles() override;
    QString questionFolder() const override { return folder.path(); }
    OpenedFile openFile(const QString& name) override;
    void runLive(const std::function<void()>& work) override;

private:
    QuestionFolder folder;
    std::mt19937 generator;
    BeepPlayer beeper;
};
