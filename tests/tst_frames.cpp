// A run's frames on time, through the real windows on the offscreen platform
// and the fake clock, with a 1920 x 1080 projector and a 1366 x 768 laptop at
// 125 % (support/projector-and-laptop.json): what comes after a wait is
// rendered during it, in every board that is shown (the window's, the board
// alone, the teacher's copy of the class's board), so that its deadline
// shows it by copies of pixels; anew after a step, answers switched on and a
// new scale; and a wait begins only once what it shows has been painted.

#include "board/BoardView.h"
#include "classroom/BoardWindow.h"
#include "classroom/TeacherView.h"
#include "support/PaintRecorder.h"
#include "support/Screens.h"
#include "support/WindowDriver.h"
#include "text/TextHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <vector>

namespace {

// Question k of the fixture, "k+k", and its answer, as the rows show them.
QString question(int k) {
    const QString wide = WideForm(QString::number(k));
    return wide + QStringLiteral("＋") + wide;
}
QString answer(int k) {
    return QStringLiteral("\u3000") + WideForm(QString::number(2 * k));
}

// The paints of some rows, each at the fake time when it was done: a paint
// that takes `costMs` on the clock, as one at 3840 x 2160 takes a few.
class PaintClock : public QObject {
public:
    struct Paint {
        const QWidget* row;
        qint64 doneNs;
    };
    PaintClock(FakePlatform& platform, qint64 costMs) : platform(platform), costMs(costMs) {}
    void watch(QWidget* row) { row->installEventFilter(this); }
    std::vector<Paint> paints;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            platform.setNowMs(platform.nowMs() + costMs);
            paints.push_back({static_cast<QWidget*>(watched), platform.monotonicNs()});
        }
        return QObject::eventFilter(watched, event);
    }

private:
    FakePlatform& platform;
    qint64 costMs;
};

} // namespace

class TestFrames : public QObject, WindowDriver {
    Q_OBJECT

    QTemporaryDir files;
    qint64 startMs = 0;

    // The views that show the class's board: "window", "board alone" (with
    // two screens the teacher's view opens with it) and "teacher's copy".
    void addViewColumn() { QTest::addColumn<QString>("view"); }
    /// A row for each view, named for it.
    void addViewRows() {
        addViewColumn();
        for (const QString& view : views())
            QTest::newRow(qPrintable(view)) << view;
    }
    static QStringList views() { return {"window", "board alone", "teacher's copy"}; }

    void openView(const QString& view) {
        screen = ScreenNamed(QStringLiteral("2 laptop"));
        openWindow();
        load("mittsu.txt");
        control<QComboBox>(Role::SpeedBox)->setEditText("0.25"); // 1000 ms a wait
        control<QCheckBox>(Role::MuteCheck)->setChecked(true);
        // Painted only once the window system has shown it.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        if (view == "board alone") {
            window->toggleBoardAlone();
            QVERIFY(QTest::qWaitForWindowExposed(window->boardAloneWindow()));
            // Full screen on the projector: min(1920 / 977, 1080 / 505).
            QTRY_VERIFY(window->boardAloneWindow()->boardView().scale() > 1.9);
        } else if (view == "teacher's copy") {
            window->toggleTeacherView();
            QVERIFY(QTest::qWaitForWindowExposed(window->teacherView()));
        }
    }
    RowLabel* row(const QString& view, Role role) const {
        if (view == "window")
            return control<RowLabel>(role);
        const QWidget* board = nullptr;
        if (view == "board alone")
            board = &window->boardAloneWindow()->boardView();
        else
            board = window->teacherView()->findChild<BoardView*>("Teacher.Board");
        auto* found = board->findChild<RowLabel*>(DesignOf(role).objectName);
        if (!found)
            qFatal("no row %s", qPrintable(DesignOf(role).objectName));
        return found;
    }
    std::array<RowLabel*, 4> rows(const QString& view, const std::array<Role, 4>& roles) const {
        std::array<RowLabel*, 4> found{};
        for (std::size_t i = 0; i < 4; ++i)
            found[i] = row(view, roles[i]);
        return found;
    }
    static QList<int> renderCounts(const std::array<RowLabel*, 4>& set) {
        QList<int> counts;
        for (const RowLabel* one : set)
            counts << one->renderCount();
        return counts;
    }

    void start(const QString& count, bool answers) {
        control<QComboBox>(Role::CountBox)->setEditText(count);
        control<QCheckBox>(Role::AnswersCheck)->setChecked(answers);
        startMs = platform->nowMs();
        button(Role::StartButton)->click();
        QVERIFY(window->runState().isRunning());
    }
    // Runs the clock to `ms` after the start.
    void runTo(qint64 ms) { platform->runUntil(startMs + ms); }

private slots:
    void initTestCase() {
        QVERIFY(files.isValid());
        folder = files.path();
        QString text = QStringLiteral("たし算\r\n１年生\r\n");
        for (int k = 1; k <= 3; ++k)
            text += QStringLiteral("%1+%2\r\n%3\r\n").arg(k).arg(k).arg(2 * k);
        QVERIFY(WriteFile(path("mittsu.txt"), ShiftJis(text)));
    }
    void cleanup() {
        closeWindow();
        screen = nullptr;
    }

    // The rows of what comes next are rendered during the wait before it, in
    // the ink they will have: at the deadline each row shows them without a
    // new rendering, and paints. In a run of two, question 2 and the last
    // answer, after which nothing more is rendered ahead. The teacher's copy
    // shows a question's answer in grey until the class sees it, in blue.
    void nextRowsShowByACopy_data() {
        addViewColumn();
        QTest::addColumn<bool>("answers");
        for (const QString& view : views()) {
            QTest::newRow(qPrintable(view + ", answers on")) << view << true;
            QTest::newRow(qPrintable(view + ", answers off")) << view << false;
        }
    }
    void nextRowsShowByACopy() {
        QFETCH(QString, view);
        QFETCH(bool, answers);
        openView(view);
        start("2", answers);
        const auto questionRows = rows(view, kQuestionRows);
        const auto answerRows = rows(view, kAnswerRows);

        // Question 2 comes at 2000 ms with answers, at 1000 ms without.
        const qint64 question2 = answers ? 2000 : 1000;
        runTo(question2 - 500);
        QList<int> before = renderCounts(questionRows);
        QList<int> answersBefore = renderCounts(answerRows);
        PaintRecorder questionPainted(questionRows[0]);
        runTo(question2 + 500);
        QCOMPARE(questionRows[0]->text(), question(2));
        QVERIFY(!questionPainted.painted.isEmpty());
        QCOMPARE(renderCounts(questionRows), before);

        // The last answer: blue at 3000 ms, or on the teacher's copy in grey
        // with question 2. The class's board shows no answer without them.
        if (!answers && view != "teacher's copy")
            return;
        const qint64 lastAnswer = answers ? 3000 : question2;
        if (answers)
            answersBefore = renderCounts(answerRows);
        PaintRecorder answerPainted(answerRows[0]);
        runTo(lastAnswer + 500);
        QCOMPARE(answerRows[0]->text(), answer(2));
        QCOMPARE(answerRows[0]->palette().color(QPalette::WindowText),
                 answers ? QColor(0, 0, 255) : QColor(140, 140, 140));
        if (answers)
            QVERIFY(!answerPainted.painted.isEmpty());
        QCOMPARE(renderCounts(answerRows), answersBefore);
    }

    // A step during the pause moves the question asked next: it is rendered
    // anew, and the resume shows it by a copy.
    void stepPreparesAnew_data() { addViewRows(); }
    void stepPreparesAnew() {
        QFETCH(QString, view);
        openView(view);
        start("すべて", true);
        runTo(1500);
        button(Role::PauseButton)->click(); // held at the end of answer 1
        runTo(2100);
        button(Role::ForwardButton)->click(); // question 3 comes next
        runTo(2200);
        const auto questionRows = rows(view, kQuestionRows);
        const QList<int> before = renderCounts(questionRows);
        PaintRecorder painted(questionRows[0]);
        button(Role::PauseButton)->click();
        runTo(2500);
        QCOMPARE(questionRows[0]->text(), question(3));
        QVERIFY(!painted.painted.isEmpty());
        QCOMPARE(renderCounts(questionRows), before);
    }

    // Answers switched on during the question's wait: its answer comes
    // after it, and is rendered ahead, in blue.
    void answersSwitchedOnPrepareTheAnswer_data() { addViewRows(); }
    void answersSwitchedOnPrepareTheAnswer() {
        QFETCH(QString, view);
        openView(view);
        start("1", false);
        runTo(500);
        control<QCheckBox>(Role::AnswersCheck)->click();
        const auto answerRows = rows(view, kAnswerRows);
        const QList<int> before = renderCounts(answerRows);
        PaintRecorder painted(answerRows[0]);
        runTo(1500);
        QCOMPARE(answerRows[0]->text(), answer(1));
        QCOMPARE(answerRows[0]->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QVERIFY(!painted.painted.isEmpty());
        QCOMPARE(renderCounts(answerRows), before);
    }

    // A new scale during a wait renders what comes again at that scale: the
    // window going full screen, the teacher's view made larger.
    void newScalePreparesAnew_data() {
        addViewColumn();
        QTest::newRow("window full screen") << "window";
        QTest::newRow("teacher's view resized") << "teacher's copy";
    }
    void newScalePreparesAnew() {
        QFETCH(QString, view);
        openView(view);
        start("1", true);
        runTo(500);
        const auto answerRows = rows(view, kAnswerRows);
        const qreal points = answerRows[0]->font().pointSizeF();
        PaintRecorder repainted(row(view, Role::QuestionMain));
        if (view == "window") {
            window->enterFullScreen();
        } else {
            TeacherView* teacher = window->teacherView();
            teacher->resize(teacher->size() + QSize(0, 200));
        }
        // Once the board has been drawn at its new size: what shows now is
        // rendered anew then.
        QTRY_VERIFY(answerRows[0]->font().pointSizeF() > points && !repainted.painted.isEmpty());
        const QList<int> before = renderCounts(answerRows);
        runTo(1500);
        QCOMPARE(answerRows[0]->text(), answer(1));
        QCOMPARE(renderCounts(answerRows), before);
    }

    // Each wait begins once its question or its answer has been painted on
    // the class's board, the window's or the board alone: a paint that
    // takes 3 ms on the clock makes the wait start 3 ms later, and its
    // deadline is its whole length after the paint. Painted later by the
    // event loop, or the start taken before the paint, the wait would count
    // from before the class saw it. The teacher's copy is painted in the
    // same step, after the class's board, within the wait.
    void waitBeginsOnceItsRowsArePainted_data() { addViewRows(); }
    void waitBeginsOnceItsRowsArePainted() {
        QFETCH(QString, view);
        openView(view);
        const QString classBoard = view == "board alone" ? view : QStringLiteral("window");
        RowLabel* questionRow = row(classBoard, Role::QuestionMain);
        RowLabel* answerRow = row(classBoard, Role::AnswerMain);
        PaintClock clock(*platform, 3);
        clock.watch(questionRow);
        clock.watch(answerRow);
        RowLabel* teacherRow = nullptr;
        if (view != "window") {
            teacherRow = row(QStringLiteral("teacher's copy"), Role::QuestionMain);
            clock.watch(teacherRow);
        }
        std::vector<DrillWait> waits;
        platform->beforeEach = [&] {
            const std::optional<DrillWait>& wait = window->runState().currentWait();
            if (wait && (waits.empty() || waits.back().startNs != wait->startNs))
                waits.push_back(*wait);
        };
        start("2", true);
        finishRun();
        platform->beforeEach = nullptr;

        QCOMPARE(waits.size(), std::size_t(4));
        qint64 previousStartNs = -1;
        for (const DrillWait& wait : waits) {
            const bool ofQuestion = wait.of == DrillWait::Of::Question;
            const auto paintOf = [&](const QWidget* shows) {
                return std::find_if(clock.paints.begin(), clock.paints.end(),
                                    [&](const PaintClock::Paint& paint) {
                                        return paint.row == shows && paint.doneNs > previousStartNs;
                                    });
            };
            const auto painted = paintOf(ofQuestion ? questionRow : answerRow);
            QVERIFY2(painted != clock.paints.end(), "no paint of what the wait shows");
            QVERIFY2(painted->doneNs <= wait.startNs,
                     qPrintable(QStringLiteral("painted at %1 ns, the wait begun at %2 ns")
                                    .arg(painted->doneNs)
                                    .arg(wait.startNs)));
            QVERIFY(*wait.deadlineNs - painted->doneNs >= 1000 * 1'000'000);
            if (teacherRow && ofQuestion) {
                const auto copied = paintOf(teacherRow);
                QVERIFY2(copied != clock.paints.end(), "the teacher's copy was not painted");
                QVERIFY(copied->doneNs > wait.startNs && copied->doneNs < *wait.deadlineNs);
            }
            previousStartNs = wait.startNs;
        }
    }

    // A wait begins at the moment that the platform says the display server
    // has the frame, after its round trip, not when the paint was handed
    // over: a server that takes 2 ms shows each card 2 ms later, and the
    // card stays its whole wait from then. Read from the clock before the
    // round trip, the card would stay 2 ms less than its wait.
    void waitBeginsWhenTheServerHasTheFrame_data() { addViewRows(); }
    void waitBeginsWhenTheServerHasTheFrame() {
        QFETCH(QString, view);
        openView(view);
        platform->displayServerNs = 2'000'000;
        platform->framesShownNs.clear();
        std::vector<DrillWait> waits;
        platform->beforeEach = [&] {
            const std::optional<DrillWait>& wait = window->runState().currentWait();
            if (wait && (waits.empty() || waits.back().startNs != wait->startNs))
                waits.push_back(*wait);
        };
        start("2", true);
        finishRun();
        platform->beforeEach = nullptr;
        platform->displayServerNs = 0;

        QCOMPARE(waits.size(), std::size_t(4));
        const std::vector<qint64>& shown = platform->framesShownNs;
        for (const DrillWait& wait : waits) {
            QVERIFY2(std::find(shown.begin(), shown.end(), wait.startNs) != shown.end(),
                     qPrintable(QStringLiteral("the wait begun at %1 ns, at no frame's moment")
                                    .arg(wait.startNs)));
            QVERIFY(*wait.deadlineNs - wait.startNs >= 1000 * 1'000'000);
        }
    }
};

int main(int argc, char* argv[]) {
    // A projector and a laptop, whatever platform the test was started with.
    qputenv("QT_QPA_PLATFORM",
            QByteArray("offscreen:configfile=") + KARINAM_SUPPORT_DIR "/projector-and-laptop.json");
    QApplication app(argc, argv);
    TestFrames test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_frames.moc"
