#include "platform/QtPlatform.h"

#include "platform/Beep.h"
#include "platform/LocalFile.h"

#include <QApplication>
#include <QEventLoop>
#include <QIODevice>
#include <QTime>

#include <chrono>
#include <cstdio>
#include <cstdlib>

QtPlatform::QtPlatform() {
    WarmUpDesktopBeep();
}

quint32 QtPlatform::tickCount() {
    const auto sinceBoot = std::chrono::steady_clock::now().time_since_epoch();
    return quint32(std::chrono::duration_cast<std::chrono::milliseconds>(sinceBoot).count());
}

void QtPlatform::pumpEvents(qint64 maxWaitMs) {
    (void)maxWaitMs;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtPlatform::beep() {
    DesktopBeep();
}

void QtPlatform::seedRandom() {
    generator.seed(std::mt19937::result_type(QTime::currentTime().msecsSinceStartOfDay() / 1000));
}

float QtPlatform::nextRandom() {
    // 24 random bits over 2^24: exactly representable in a float and always
    // below 1, which std::generate_canonical<float> does not promise.
    return float(generator() >> 8) / 16777216.0f;
}

void QtPlatform::endProgram() {
    std::fflush(nullptr);
    std::_Exit(0);
}

std::unique_ptr<QIODevice> QtPlatform::openFile(const QString& name, QString& reason) {
    return OpenLocalFile(name, reason);
}
