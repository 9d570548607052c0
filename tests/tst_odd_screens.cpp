// Screens that report areas no window can fit into: with QT_SCALE_FACTOR=0
// Qt reports every screen, and the window on it, as 2^31 pixels wide. The
// window keeps the design at its own scale, F11 finds nothing to fill, and
// nothing of the window's own arithmetic overflows (the sanitizer build
// stops at an overflow). The test itself reads the window's geometry only
// as its edges: QRect's size() would overflow here.

#include "board/Scale.h"
#include "support/WindowDriver.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

class TestOddScreens : public QObject, WindowDriver {
    Q_OBJECT
private slots:
    void absurdAreaKeepsTheDesignAtItsScale() {
        QVERIFY(!IsSensibleArea(QGuiApplication::primaryScreen()->availableGeometry()));
        openWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(window->designScale(), 1.0);

        QTest::keyClick(window.get(), Qt::Key_F11);
        QCoreApplication::processEvents();
        QVERIFY(!window->isFullScreen());
        QCOMPARE(window->designScale(), 1.0);

        closeWindow();
    }
};

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "0");
    QApplication app(argc, argv);
    TestOddScreens test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_odd_screens.moc"
