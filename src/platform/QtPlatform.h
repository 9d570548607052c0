#pragma once

#include "platform/Platform.h"

#include <random>

/// The Platform of the running program, on Qt and the C++ library: a
/// monotonic millisecond clock, Qt's event dispatcher as the pump, the
/// desktop's beep, a Mersenne twister, files of the current folder and a
/// thread of the C++ library for live work.
///
/// The pump blocks in the dispatcher while no event is pending, woken by the
/// next event or at the tick of its deadline, so a drill's waits use no
/// processor time between clicks and still end within about a millisecond
/// of their deadline. It needs a QCoreApplication for events; without one it
/// only sleeps out its limit, and live work runs on the caller's thread.
class QtPlatform : public Platform {
public:
    /// Opens the sound of the beep, so that the first question's beep does
    /// not wait for the sound server's connection.
    QtPlatform();

    quint32 tickCount() override;
    void pumpEvents(qint64 maxWaitMs) override;
    void beep() override;
    void seedRandom() override;
    float nextRandom() override;
    [[noreturn]] void endProgram() override;
    std::unique_ptr<QIODevice> openFile(const QString& name, QString& reason) override;
    void runLive(const std::function<void()>& work) override;

private:
    std::mt19937 generator;
};
