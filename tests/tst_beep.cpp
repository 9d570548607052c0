#include "platform/Beep.h"
#include "platform/QtPlatform.h"

#include <QTest>

// A test machine usually has no sound server and often no sound device: the
// beep must then fall back or stay silent, and neither fail nor hang.
class TestBeep : public QObject {
    Q_OBJECT
private slots:
    void beepsWithoutSoundServer() {
        WarmUpDesktopBeep();
        for (int i = 0; i < 5; ++i)
            DesktopBeep();
    }

    void beepsThroughThePlatform() {
        QtPlatform platform{QString()};
        for (int i = 0; i < 5; ++i)
            platform.beep();
    }
};

QTEST_MAIN(TestBeep)
#include "tst_beep.moc"
