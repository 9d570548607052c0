// The first frame of the program's window and what waits for it: work that
// the start leaves until the window has been painted comes after its first
// paint, also beside the report of the moment that bench_startup reads.

#include "app/FirstFrame.h"

#include <QTest>
#include <QWidget>

namespace {

// Counts its paints.
class Painted : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

} // namespace

class TestFirstFrame : public QObject {
    Q_OBJECT

private slots:
    void workComesAfterTheFirstPaint_data() {
        QTest::addColumn<bool>("reported");
        QTest::newRow("alone") << false;
        QTest::newRow("beside the report") << true;
    }
    void workComesAfterTheFirstPaint() {
        QFETCH(bool, reported);
        if (reported)
            qputenv("KARINAM_REPORT_FIRST_FRAME", "1");
        else
            qunsetenv("KARINAM_REPORT_FIRST_FRAME");
        Painted window;
        window.resize(200, 100);
        window.show();
        ReportFirstFrame(window);
        int paintsBefore = -1;
        AfterFirstFrame(window, [&] { paintsBefore = window.paints; });
        QCOMPARE(paintsBefore, -1);
        QTRY_VERIFY(paintsBefore >= 0);
        QVERIFY(paintsBefore >= 1);
        qunsetenv("KARINAM_REPORT_FIRST_FRAME");
    }

    // A window that is not shown, or is already up, gets the work from the
    // event loop: it is never lost.
    void workForAWindowNotWaitingForItsFirstFrame_data() {
        QTest::addColumn<bool>("shown");
        QTest::newRow("not shown") << false;
        QTest::newRow("already painted") << true;
    }
    void workForAWindowNotWaitingForItsFirstFrame() {
        QFETCH(bool, shown);
        Painted window;
        window.resize(200, 100);
        if (shown) {
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QTRY_VERIFY(window.paints >= 1);
        }
        bool done = false;
        AfterFirstFrame(window, [&] { done = true; });
        QVERIFY(!done);
        QTRY_VERIFY(done);
    }
};

QTEST_MAIN(TestFirstFrame)
#include "tst_first_frame.moc"
