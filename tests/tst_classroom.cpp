// The classroom through the real windows on the offscreen platform, with a
// 1920 x 1080 projector and a 1366 x 768 laptop at 125 % beside it
// (support/projector-and-laptop.json), and the fake platform's clock: the
// board alone for the class, the teacher's view, manual advance at speed 0
// and the marks. Keys and clicks go to the window that is active, as a
// presenter's remote sends them.

#include "board/BoardView.h"
#include "board/TimeBar.h"
#include "classroom/BoardWindow.h"
#include "classroom/TeacherView.h"
#include "messages/Messages.h"
#include "support/Screens.h"
#include "support/WindowDriver.h"
#include "text/TextHelpers.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QProgressBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

const QColor kBoard(255, 255, 128);
const QColor kBlue(0, 0, 255);
const QColor kUnseen(140, 140, 140);

bool near(qreal actual, qreal expected, qreal tolerance = 1.5) {
    return std::abs(actual - expected) <= tolerance;
}

QString geometryText(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Question k of the fixture, "k+k", and its answer, as the rows show them.
QString question(int k) {
    const QString wide = WideForm(QString::number(k));
    return wide + QStringLiteral("＋") + wide;
}
QString answer(int k) {
    return QStringLiteral("\u3000") + WideForm(QString::number(2 * k));
}

} // namespace

class TestClassroom : public QObject, WindowDriver {
    Q_OBJECT

    QTemporaryDir files;
    QJsonObject screens;

    BoardWindow* boardWindow() const { return window->boardAloneWindow(); }
    TeacherView* teacher() const { return window->teacherView(); }
    template <typename T> T* inTeacher(const QString& name) const {
        T* found = teacher()->findChild<T*>(name);
        if (!found)
            qFatal("no %s in the teacher's view", qPrintable(name));
        return found;
    }
    QPushButton* teacherButton(const QString& name) const { return inTeacher<QPushButton>(name); }
    QPushButton* teacherTwin(Role role) const {
        return inTeacher<QPushButton>(QStringLiteral("Teacher.") + DesignOf(role).objectName);
    }
    // A row of a board that shows what the window's does: the board alone's,
    // or one of the teacher's ("Teacher.Board", "Teacher.Next").
    static RowLabel* rowOf(const QWidget* view, Role role) {
        auto* row = view->findChild<RowLabel*>(DesignOf(role).objectName);
        if (!row)
            qFatal("no row %s", qPrintable(DesignOf(role).objectName));
        return row;
    }
    BoardView* teacherBoard(const char* name) const { return inTeacher<BoardView>(name); }

    void open(const QString& screenName) {
        screen = ScreenNamed(screenName);
        openWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    // A key as the user presses it: to the control that has the focus, in
    // the window that is active.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // A window just shown is activated by the window system, in its
        // time.
        QTRY_VERIFY(QApplication::activeWindow());
        QWidget* target = QApplication::focusWidget();
        if (!target)
            target = QApplication::activeWindow();
        QVERIFY2(target, "no window is active");
        QTest::keyClick(target, key, modifiers);
        QCoreApplication::processEvents();
    }
    void activate(QWidget* top) {
        top->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(top));
    }
    // Shift+F11 as the window's command, and the window system's activation
    // of the teacher's view or, alone on its screen, the board.
    void boardAlone() {
        window->toggleBoardAlone();
        QWidget* active = window.get();
        if (teacher() && teacher()->isVisible())
            active = teacher();
        else if (boardWindow()->isVisible())
            active = boardWindow();
        QVERIFY(QTest::qWaitForWindowActive(active));
    }
    void speed(const QString& text) { control<QComboBox>(Role::SpeedBox)->setEditText(text); }
    void answersOn(bool on) { control<QCheckBox>(Role::AnswersCheck)->setChecked(on); }
    void count(const QString& text) { control<QComboBox>(Role::CountBox)->setEditText(text); }

private slots:
    void initTestCase() {
        QApplication::setDoubleClickInterval(0);
        QVERIFY(files.isValid());
        folder = files.path();
        QString text = QStringLiteral("たし算\r\n１年生\r\n");
        for (int k = 1; k <= 10; ++k)
            text += QStringLiteral("%1+%2\r\n%3\r\n").arg(k).arg(k).arg(2 * k);
        QVERIFY(WriteFile(path("tashizan.txt"), ShiftJis(text)));
        QVERIFY(WriteFile(path("other.txt"), DrillFile("ほかの問題", 3)));
        screens = OffscreenConfiguration();
    }
    void cleanup() {
        closeWindow();
        screen = nullptr;
        SetOffscreenConfiguration(screens);
        QCoreApplication::processEvents();
    }

    // Shift+F11 puts the board alone full screen on the screen the window is
    // not on, scaled by min(W / 977, H / 505) and centred in the board's
    // yellow, and the teacher's view where the window was; Shift+F11 again
    // gives the window back where it was.
    void boardAloneGoesToTheOtherScreen_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("from the laptop to the projector") << "2 laptop"
                                                          << "1 projector";
        QTest::newRow("from the projector to the laptop") << "1 projector"
                                                          << "2 laptop";
    }
    void boardAloneGoesToTheOtherScreen() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        open(from);
        load("tashizan.txt");
        const QRect place = window->geometry();
        const QPoint frame = window->pos();
        press(Qt::Key_F11, Qt::ShiftModifier);

        BoardWindow* board = boardWindow();
        QVERIFY(board && board->isVisible());
        QScreen* target = ScreenNamed(to);
        QCOMPARE(board->screen(), target);
        QVERIFY(board->isFullScreen());
        QCOMPARE(board->geometry(), target->geometry());
        const QSize area = target->geometry().size();
        const qreal s = std::min(area.width() / 977.0, area.height() / 505.0);
        const BoardView& view = board->boardView();
        QVERIFY2(near(view.scale(), s, 0.0005), qPrintable(QString::number(view.scale())));
        const QWidget* drawn = view.boardArea();
        const QRect onScreen(drawn->mapTo(board, QPoint()), drawn->size());
        QVERIFY2(near(onScreen.width(), 977 * s) && near(onScreen.height(), 505 * s) &&
                     near(onScreen.center().x(), area.width() / 2.0) &&
                     near(onScreen.center().y(), area.height() / 2.0),
                 qPrintable(geometryText(onScreen)));
        QVERIFY(near(rowOf(board, Role::QuestionMain)->font().pointSizeF(), 48 * s, 0.01));
        QVERIFY(near(rowOf(board, Role::AnswerExponent)->cellWidth(), 32 * s, 0.01));
        QCOMPARE(rowOf(board, Role::QuestionMain)->text(), QString("たし算"));
        // The board's yellow beside the board, where the screen's shape
        // leaves room.
        const QImage image = board->grab().toImage();
        QCOMPARE(image.pixelColor(image.width() / 2, 1), kBoard);
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() - 2), kBoard);

        QVERIFY(!window->isVisible());
        QVERIFY(teacher() && teacher()->isVisible());
        QCOMPARE(teacher()->screen(), ScreenNamed(from));
        QCOMPARE(teacher()->pos(), frame);
        QVERIFY(teacher()->screen()->availableGeometry().contains(teacher()->frameGeometry()));

        press(Qt::Key_F11, Qt::ShiftModifier);
        QVERIFY(window->isVisible());
        QCOMPARE(window->geometry(), place);
        QVERIFY(!board->isVisible());
        QVERIFY(!teacher()->isVisible());
    }

    // The class sees the board and nothing else: no control, no notice, no
    // bar, no mark, never the next question, and the answer only at its
    // time, as the window's board shows them; a pause shows as a small
    // 停止中 in the board's bottom right corner, clear of the rows.
    void boardAloneShowsTheBoardOnly_data() {
        QTest::addColumn<bool>("answers");
        QTest::newRow("answers on") << true;
        QTest::newRow("answers off") << false;
    }
    void boardAloneShowsTheBoardOnly() {
        QFETCH(bool, answers);
        open("2 laptop");
        load("tashizan.txt");
        speed("0.25");
        count("no number"); // a notice in the window
        button(Role::StartButton)->click();
        QVERIFY(shown(Role::Notice));
        boardAlone();
        BoardWindow* board = boardWindow();
        for (const char* kind :
             {"QAbstractButton", "QComboBox", "QAbstractItemView", "QProgressBar", "QLineEdit"}) {
            for (QWidget* child : board->findChildren<QWidget*>())
                QVERIFY2(!child->inherits(kind), kind);
        }
        for (const QLabel* label : board->findChildren<QLabel*>())
            QVERIFY(label->text() != caption(Role::Notice));
        count("3");
        answersOn(answers);
        const auto sameAsTheWindow = [&] {
            for (std::size_t i = 0; i < 4; ++i) {
                for (const auto& set : {kQuestionRows, kAnswerRows}) {
                    const RowLabel* own = control<RowLabel>(set[i]);
                    const RowLabel* alone = rowOf(board, set[i]);
                    QCOMPARE(alone->text(), own->text());
                    QCOMPARE(alone->isVisibleTo(board), own->isVisibleTo(window.get()));
                    QCOMPARE(alone->palette().color(QPalette::WindowText),
                             own->palette().color(QPalette::WindowText));
                }
            }
            QCOMPARE(board->findChild<Board*>()->lines(), control<Board>(Role::Board)->lines());
            // Both draw the one lesson's picture.
            const BoardPicture& lesson = window->lessonShown().board();
            QCOMPARE(board->findChild<Board*>()->lines(), lesson.header);
            QCOMPARE(rowOf(board, Role::QuestionMain)->text(), lesson.question.row[0]);
            QCOMPARE(rowOf(board, Role::AnswerMain)->text(), lesson.answer.row[0]);
            QCOMPARE(rowOf(board, Role::AnswerMain)->isVisibleTo(board), lesson.answerShown);
            QCOMPARE(rowOf(board, Role::AnswerMain)->palette().color(QPalette::WindowText),
                     lesson.answerInk);
            QCOMPARE(board->findChild<QWidget*>("PausedSign")->isVisibleTo(board), lesson.paused);
        };
        // Every 250 ms of a run of three questions of one second each.
        for (qint64 t = 250; t < 6000; t += 250) {
            platform->at(t, [&] {
                sameAsTheWindow();
                if (!answers)
                    QVERIFY(!rowOf(board, Role::AnswerMain)->isVisibleTo(board));
            });
        }
        // Paused during question 2's answer, resumed a second later.
        QWidget* sign = board->findChild<QWidget*>("PausedSign");
        QVERIFY(sign);
        platform->at(answers ? 3300 : 1300, [&] { press(Qt::Key_B); });
        platform->at(answers ? 3400 : 1400, [&] {
            QVERIFY(sign->isVisibleTo(board));
            const QRect place(sign->mapTo(board->boardView().boardArea(), QPoint()), sign->size());
            const qreal s = board->boardView().scale();
            QVERIFY2(place.left() > 800 * s && place.top() > 442 * s && place.right() < 977 * s &&
                         place.bottom() < 505 * s,
                     qPrintable(geometryText(place)));
        });
        platform->at(answers ? 4400 : 2400, [&] { press(Qt::Key_B); });
        platform->at(answers ? 4500 : 2500, [&] { QVERIFY(!sign->isVisibleTo(board)); });
        run(Role::StartButton);
        sameAsTheWindow();
    }

    // The mouse pointer goes after two seconds without a move, and comes
    // back at the next.
    void boardAloneHidesThePointer() {
        open("2 laptop");
        boardAlone();
        BoardWindow* board = boardWindow();
        const qint64 shownAt = platform->nowMs();
        QCOMPARE(board->cursor().shape(), Qt::ArrowCursor);
        platform->runUntil(shownAt + 1999);
        QCOMPARE(board->cursor().shape(), Qt::ArrowCursor);
        platform->runUntil(shownAt + 2000);
        QCOMPARE(board->cursor().shape(), Qt::BlankCursor);
        platform->setNowMs(shownAt + 5000);
        QTest::mouseMove(board->windowHandle(), QPoint(300, 300));
        QCOMPARE(board->cursor().shape(), Qt::ArrowCursor);
        platform->runUntil(shownAt + 6000);
        QTest::mouseMove(board->windowHandle(), QPoint(310, 300)); // a move a second later
        platform->runUntil(shownAt + 7999);
        QCOMPARE(board->cursor().shape(), Qt::ArrowCursor);
        platform->runUntil(shownAt + 8000);
        QCOMPARE(board->cursor().shape(), Qt::BlankCursor);
    }

    // A click on the board alone acts as PageDown: the answer or the next
    // question now, and while paused the step forward.
    void clickOnTheBoardActsAsPageDown() {
        open("2 laptop");
        load("tashizan.txt");
        speed("0.25");
        answersOn(true);
        boardAlone();
        BoardWindow* board = boardWindow();
        const auto click = [this, board](qint64 at) {
            platform->at(at, [board] {
                QTest::mouseClick(board->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                                  board->rect().center());
            });
        };
        click(300);
        platform->at(350, [this] { QCOMPARE(answerRow(0), answer(1)); });
        click(500);
        platform->at(550, [this] { QCOMPARE(questionRow(0), question(2)); });
        platform->at(600, [this] { press(Qt::Key_B); });
        click(700);
        platform->at(750, [this] {
            QCOMPARE(caption(Role::ResumeLabel), QString("第 4問から"));
            // The step buttons show in the teacher's view, the window hidden.
            QVERIFY(!window->isVisible());
            QVERIFY(teacherTwin(Role::ForwardButton)->isVisible());
            QCOMPARE(questionRow(0), question(2));
            press(Qt::Key_Escape);
        });
        run(Role::StartButton);
        QCOMPARE(platform->nowMs(), 750);
    }

    // F11, Shift+F11 and Esc with no drill running switch between the
    // window, full screen and the board alone: each key to its look, and
    // again back to the window; Esc back to the window from either.
    void keysSwitchTheLooks_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("looks");
        QTest::newRow("F11 and back") << "F11 F11"
                                      << "full window";
        QTest::newRow("Shift+F11 and back") << "S-F11 S-F11"
                                            << "board window";
        QTest::newRow("full screen to the board alone and back") << "F11 S-F11 S-F11"
                                                                 << "full board window";
        QTest::newRow("the board alone to full screen and back") << "S-F11 F11 F11"
                                                                 << "board full window";
        QTest::newRow("Esc from either") << "F11 Esc S-F11 Esc"
                                         << "full window board window";
    }
    void keysSwitchTheLooks() {
        QFETCH(QString, keys);
        QFETCH(QString, looks);
        open("2 laptop");
        load("tashizan.txt");
        const QRect place = window->geometry();
        const QStringList expected = looks.split(u' ');
        const QStringList pressed = keys.split(u' ');
        for (qsizetype i = 0; i < pressed.size(); ++i) {
            if (pressed[i] == "F11")
                press(Qt::Key_F11);
            else if (pressed[i] == "S-F11")
                press(Qt::Key_F11, Qt::ShiftModifier);
            else
                press(Qt::Key_Escape);
            const QString look = boardWindow() && boardWindow()->isVisible() ? "board"
                                 : window->isFullScreen()                    ? "full"
                                                                             : "window";
            QCOMPARE(look, expected[i]);
            QCOMPARE(window->isVisible(), look != "board");
            if (look == "window") {
                QTRY_COMPARE(window->geometry(), place);
                QVERIFY(!teacher() || !teacher()->isVisible());
            }
        }
    }

    // Esc during a run, or just after its end, ends the drill and keeps the
    // board alone for the class: a second Esc pressed by reflex does not
    // show them the desktop. Later Esc leaves it, and Shift+F11 always does.
    void escJustAfterTheEndKeepsTheBoardAlone_data() {
        QTest::addColumn<bool>("endedByEsc");
        QTest::addColumn<qint64>("laterMs");
        QTest::addColumn<bool>("boardStays");
        QTest::newRow("Esc twice at once") << true << qint64(0) << true;
        QTest::newRow("Esc at once after the last question") << false << qint64(0) << true;
        QTest::newRow("Esc 2.9 s after Esc") << true << qint64(2900) << true;
        QTest::newRow("Esc 3 s after Esc") << true << qint64(3000) << false;
        QTest::newRow("Esc 5 s after the last question") << false << qint64(5000) << false;
    }
    void escJustAfterTheEndKeepsTheBoardAlone() {
        QFETCH(bool, endedByEsc);
        QFETCH(qint64, laterMs);
        QFETCH(bool, boardStays);
        open("2 laptop");
        load("tashizan.txt");
        speed("0.25");
        count("2");
        boardAlone();
        press(Qt::Key_F5);
        QVERIFY(window->runState().isRunning());
        if (endedByEsc)
            press(Qt::Key_Escape);
        else
            finishRun();
        QVERIFY(!window->runState().isRunning());
        QVERIFY(boardWindow()->isVisible());
        platform->runUntil(platform->nowMs() + laterMs);
        press(Qt::Key_Escape);
        QCOMPARE(boardWindow()->isVisible(), boardStays);
        QCOMPARE(window->isVisible(), !boardStays);
        if (!boardStays)
            return;
        press(Qt::Key_F11, Qt::ShiftModifier);
        QVERIFY(!boardWindow()->isVisible());
        QVERIFY(window->isVisible());
    }

    // A drill keeps its times across every switch: each question comes at
    // its second whatever the look.
    void drillKeepsItsTimesAcrossTheSwitches() {
        open("2 laptop");
        load("tashizan.txt");
        speed("0.25");
        QStringList asked;
        QString last;
        platform->beforeEach = [&] {
            const QString number = header().value(0).trimmed();
            if (number.isEmpty() || number == last)
                return;
            last = number;
            const QString look = boardWindow() && boardWindow()->isVisible() ? "board"
                                 : window->isFullScreen()                    ? "full"
                                                                             : "window";
            asked << QStringLiteral("%1 at %2 %3").arg(number).arg(platform->nowMs()).arg(look);
        };
        platform->at(1500, [this] { press(Qt::Key_F11, Qt::ShiftModifier); });
        platform->at(3500, [this] { press(Qt::Key_F11); });
        platform->at(5500, [this] { press(Qt::Key_F11, Qt::ShiftModifier); });
        platform->at(7500, [this] { press(Qt::Key_F11, Qt::ShiftModifier); });
        run(Role::StartButton);
        QCOMPARE(asked,
                 QStringList({"No. 1 at 0 window", "No. 2 at 1000 window", "No. 3 at 2000 board",
                              "No. 4 at 3000 board", "No. 5 at 4000 full", "No. 6 at 5000 full",
                              "No. 7 at 6000 board", "No. 8 at 7000 board", "No. 9 at 8000 window",
                              "No. 10 at 9000 window"}));
        QCOMPARE(platform->nowMs(), 10000);
    }

    // What the teacher's view shows in each phase of a run of three
    // questions of one second each, with answers on and off: the state, the
    // class's board with its answer (grey while the class does not see it,
    // blue once it does), the next question with its answer, and the time
    // left. Paused during question 2's wait, resumed at 3000 ms.
    void teacherViewInEachPhase_data() {
        QTest::addColumn<bool>("answers");
        QTest::addColumn<qint64>("at");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("onBoard");
        QTest::addColumn<QString>("answerOnBoard");
        QTest::addColumn<QColor>("ink");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("bar");
        // With answers: question k's wait from 2000 (k - 1) ms, its answer's
        // from 1000 ms later; paused at 2200, in question 2's wait, the
        // answer's wait held from 3000 past its deadline at 4000 until the
        // resume at 4500, when question 3 comes. The bar moves in tenths of
        // a second: at 250 ms it shows what it showed at 200; paused, it
        // stands and says so.
        QTest::newRow("answers on, before the run")
            << true << qint64(-1) << "出題前"
            << "たし算"
            << "１年生" << QColor(0, 0, 0) << question(1) << "";
        QTest::newRow("answers on, the question's wait")
            << true << qint64(250) << "出題中" << question(1) << answer(1) << kUnseen << question(2)
            << "あと 0.8 秒";
        QTest::newRow("answers on, the answer's wait")
            << true << qint64(1450) << "出題中" << question(1) << answer(1) << kBlue << question(2)
            << "あと 0.6 秒";
        QTest::newRow("answers on, paused in the question's wait")
            << true << qint64(2550) << "停止中　第 3問から" << question(2) << answer(2) << kUnseen
            << question(3) << "停止中　第 3問から";
        QTest::newRow("answers on, held in the answer's wait")
            << true << qint64(3250) << "停止中　第 3問から" << question(2) << answer(2) << kBlue
            << question(3) << "停止中　第 3問から";
        QTest::newRow("answers on, held past the answer's deadline")
            << true << qint64(4250) << "停止中　第 3問から" << question(2) << answer(2) << kBlue
            << question(3) << "停止中　第 3問から";
        QTest::newRow("answers on, the last question")
            << true << qint64(4750) << "出題中" << question(3) << answer(3) << kUnseen << ""
            << "あと 0.8 秒";
        QTest::newRow("answers on, over") << true << qint64(-2) << "終わり　3問" << question(3)
                                          << answer(3) << kBlue << question(1) << "";
        // Without answers: question k from 1000 (k - 1) ms; paused at 1200,
        // held where question 2's answer would have come, at 2000, until
        // the resume at 4500.
        QTest::newRow("answers off, the question's wait")
            << false << qint64(250) << "出題中" << question(1) << answer(1) << kUnseen
            << question(2) << "あと 0.8 秒";
        QTest::newRow("answers off, paused in the question's wait")
            << false << qint64(1950) << "停止中　第 3問から" << question(2) << answer(2) << kUnseen
            << question(3) << "停止中　第 3問から";
        QTest::newRow("answers off, held where the answer would have come")
            << false << qint64(3050) << "停止中　第 3問から" << question(2) << answer(2) << kUnseen
            << question(3) << "停止中　第 3問から";
        QTest::newRow("answers off, over") << false << qint64(-2) << "終わり　3問" << question(3)
                                           << answer(3) << kUnseen << question(1) << "";
    }
    void teacherViewInEachPhase() {
        QFETCH(bool, answers);
        QFETCH(qint64, at);
        QFETCH(QString, state);
        QFETCH(QString, onBoard);
        QFETCH(QString, answerOnBoard);
        QFETCH(QColor, ink);
        QFETCH(QString, next);
        QFETCH(QString, bar);
        open("2 laptop");
        load("tashizan.txt");
        speed("0.25");
        count("3");
        answersOn(answers);
        boardAlone();
        const BoardView* copy = teacherBoard("Teacher.Board");
        const BoardView* card = teacherBoard("Teacher.Next");
        const auto look = [&] {
            QCOMPARE(inTeacher<QLabel>("Teacher.State")->text(), state);
            QCOMPARE(rowOf(copy, Role::QuestionMain)->text(), onBoard);
            QCOMPARE(rowOf(copy, Role::AnswerMain)->text(), answerOnBoard);
            QVERIFY(rowOf(copy, Role::AnswerMain)->isVisibleTo(copy));
            QCOMPARE(rowOf(copy, Role::AnswerMain)->palette().color(QPalette::WindowText), ink);
            QCOMPARE(rowOf(card, Role::QuestionMain)->isVisibleTo(card), !next.isEmpty());
            if (!next.isEmpty()) {
                QCOMPARE(rowOf(card, Role::QuestionMain)->text(), next);
                QCOMPARE(rowOf(card, Role::AnswerMain)->text(), answer(next == question(1)   ? 1
                                                                       : next == question(2) ? 2
                                                                                             : 3));
            }
            QCOMPARE(inTeacher<QProgressBar>("Teacher.Bar")->text(), bar);
            // The class sees its own board only: the answer at its time.
            const RowLabel* alone = rowOf(boardWindow(), Role::AnswerMain);
            if (ink == kUnseen)
                QVERIFY(!alone->isVisibleTo(boardWindow()) || alone->text() != answerOnBoard);
        };
        platform->at(answers ? 2200 : 1200, [this] { press(Qt::Key_B); });
        platform->at(4500, [this] { press(Qt::Key_B); });
        if (at == -1)
            look();
        else if (at > 0)
            platform->at(at, look);
        run(Role::StartButton);
        if (at == -2)
            look();
    }

    // After the last question the class sees おわり over the whole board,
    // and the teacher's copy too, until the next start or load; the
    // window's own board keeps the last card. Esc shows no end: it stops.
    void endScreen() {
        open("2 laptop");
        load("tashizan.txt");
        speed("0.25");
        count("2");
        boardAlone();
        const auto endShown = [](const QWidget* view) {
            const auto* sign = view->findChild<QLabel*>("EndSign");
            return sign && sign->isVisibleTo(view);
        };
        const BoardView* copy = teacherBoard("Teacher.Board");
        press(Qt::Key_F5);
        QVERIFY(!endShown(boardWindow()));
        finishRun();
        QVERIFY(endShown(boardWindow()));
        QVERIFY(endShown(copy));
        const auto* sign = boardWindow()->findChild<QLabel*>("EndSign");
        QCOMPARE(sign->text(), QString("おわり"));
        QCOMPARE(sign->geometry(), boardWindow()->boardView().boardArea()->rect());
        QVERIFY(!window->findChild<QLabel*>("EndSign"));
        QCOMPARE(questionRow(0), question(2));
        QCOMPARE(inTeacher<QLabel>("Teacher.State")->text(), QString("終わり　2問"));

        // F5 from the end starts again.
        press(Qt::Key_F5);
        QVERIFY(window->runState().isRunning());
        QVERIFY(!endShown(boardWindow()));
        QVERIFY(!endShown(copy));
        QCOMPARE(header().value(0), QString("No. 1 "));
        press(Qt::Key_Escape);
        QVERIFY(!window->runState().isRunning());
        QVERIFY(!endShown(boardWindow()));

        // A load after an end.
        press(Qt::Key_F5);
        finishRun();
        QVERIFY(endShown(boardWindow()));
        load("other.txt");
        QVERIFY(!endShown(boardWindow()));
        QVERIFY(!endShown(copy));
    }

    // Paused, the teacher's bar stands where it was and says what comes
    // next, through the question's wait, the held answer and past its
    // deadline; resumed, it counts down again.
    void pausedBarStands() {
        open("2 laptop");
        load("tashizan.txt");
        speed("0.25");
        count("3");
        answersOn(true);
        boardAlone();
        const TimeBar* bar = inTeacher<TimeBar>("Teacher.Bar");
        int pausedAt = -1;
        platform->at(2200, [&] {
            press(Qt::Key_B);
            pausedAt = bar->shownValue();
            QVERIFY(pausedAt > 0);
        });
        for (const qint64 ms : {2550, 2990, 3250, 3990, 4250, 4490}) {
            platform->at(ms, [&, ms] {
                QVERIFY2(window->runState().isPaused(), qPrintable(QString::number(ms)));
                QCOMPARE(bar->text(), QString("停止中　第 3問から"));
                QCOMPARE(bar->shownValue(), pausedAt);
            });
        }
        platform->at(4500, [this] { press(Qt::Key_B); });
        platform->at(4750, [bar] { QCOMPARE(bar->text(), QString("あと 0.8 秒")); });
        run(Role::StartButton);
    }

    // The teacher's view holds every control of the window, working as the
    // window's: the boxes and check boxes hold the same, either way; the file
    // list's selection is the window's; the buttons act and are enabled and
    // shown as the window's; keys typed into its boxes stay text.
    void teacherControlsWorkAsTheWindows() {
        open("1 projector");
        press(Qt::Key_T, Qt::ControlModifier);
        QVERIFY(teacher() && teacher()->isVisible());
        QVERIFY(window->isVisible());
        activate(teacher());

        auto* speedTwin = inTeacher<QComboBox>("Teacher.Combo1");
        speedTwin->setFocus();
        speedTwin->lineEdit()->selectAll();
        QTest::keyClicks(speedTwin->lineEdit(), "0.25"); // "." stays a decimal point
        QCOMPARE(control<QComboBox>(Role::SpeedBox)->currentText(), QString("0.25"));
        control<QComboBox>(Role::CountBox)->setEditText("3");
        QCOMPARE(inTeacher<QComboBox>("Teacher.Combo2")->currentText(), QString("3"));
        auto* countTwin = inTeacher<QComboBox>("Teacher.Combo2");
        countTwin->setFocus();
        countTwin->lineEdit()->selectAll();
        QTest::keyClicks(countTwin->lineEdit(), "mb"); // M and B stay letters
        QCOMPARE(control<QComboBox>(Role::CountBox)->currentText(), QString("mb"));
        countTwin->lineEdit()->selectAll();
        QTest::keyClicks(countTwin->lineEdit(), "3");
        QTest::mouseClick(inTeacher<QCheckBox>("Teacher.Check1"), Qt::LeftButton);
        QVERIFY(control<QCheckBox>(Role::AnswersCheck)->isChecked());
        control<QCheckBox>(Role::MuteCheck)->setChecked(true);
        QVERIFY(inTeacher<QCheckBox>("Teacher.Check2")->isChecked());

        auto* list = inTeacher<QListView>("Teacher.File1");
        const QModelIndex tashizan =
            list->model()->index(control<QListWidget>(Role::FileList)
                                     ->row(control<QListWidget>(Role::FileList)
                                               ->findItems("tashizan.txt", Qt::MatchExactly)[0]),
                                 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualRect(tashizan).center());
        QCOMPARE(control<QListWidget>(Role::FileList)->selectedItems().value(0)->text(),
                 QString("tashizan.txt"));
        QVERIFY(!teacherTwin(Role::StartButton)->isEnabled());
        QTest::mouseClick(teacherTwin(Role::LoadButton), Qt::LeftButton);
        platform->runDue();
        QCOMPARE(questionRow(0), QString("たし算"));
        QVERIFY(teacherTwin(Role::StartButton)->isEnabled());
        QVERIFY(!teacherTwin(Role::BackButton)->isVisible());

        QTest::mouseClick(teacherTwin(Role::StartButton), Qt::LeftButton);
        QVERIFY(window->runState().isRunning());
        QVERIFY(!teacherTwin(Role::LoadButton)->isEnabled());
        platform->runUntil(1500);
        QTest::mouseClick(teacherTwin(Role::PauseButton), Qt::LeftButton);
        QVERIFY(window->runState().isPaused());
        platform->runUntil(2500); // held past the answer's time
        QVERIFY(teacherTwin(Role::ForwardButton)->isVisible());
        QTest::mouseClick(teacherTwin(Role::ForwardButton), Qt::LeftButton);
        QCOMPARE(caption(Role::ResumeLabel), QString("第 3問から"));
        QTest::mouseClick(teacherButton("Teacher.NextButton"), Qt::LeftButton); // paused: a step
        QCOMPARE(caption(Role::ResumeLabel), QString("第 3問から")); // held at the last - 1
        QTest::mouseClick(teacherTwin(Role::PauseButton), Qt::LeftButton);
        QCOMPARE(questionRow(0), question(3));
        QTest::mouseClick(teacherButton("Teacher.NextButton"), Qt::LeftButton); // the answer now
        QCOMPARE(answerRow(0), answer(3));
        finishRun();
        QVERIFY(teacherTwin(Role::LoadButton)->isEnabled());

        // In a box of the view that holds the focus but is not typed in, the
        // remote's B pauses, as in the window's boxes.
        QTest::mouseClick(teacherTwin(Role::StartButton), Qt::LeftButton);
        speedTwin->setFocus();
        press(Qt::Key_B);
        QVERIFY(window->runState().isPaused());
        QCOMPARE(speedTwin->currentText(), QString("0.25"));
        press(Qt::Key_Escape);
        QVERIFY(!window->runState().isRunning());

        // A notice of the window shows in the teacher's view too.
        count("abc");
        QTest::mouseClick(teacherTwin(Role::StartButton), Qt::LeftButton);
        QVERIFY(inTeacher<QLabel>("Teacher.Notice")->isVisible());
        QCOMPARE(inTeacher<QLabel>("Teacher.Notice")->text(), caption(Role::Notice));

        QTest::mouseClick(teacherTwin(Role::ExitButton), Qt::LeftButton);
        QCOMPARE(platform->endCalls, 1);
        QVERIFY(!window->isVisible());
        QVERIFY(!teacher()->isVisible());
    }

    // A refused start puts the focus in the box to correct, in the window
    // the teacher works in: the teacher's view when it is active, and
    // always while the board alone has taken the window's place.
    void refusalFocusesTheBoxWhereTheTeacherWorks_data() {
        QTest::addColumn<bool>("boardAloneShown");
        QTest::newRow("teacher's view beside the window") << false;
        QTest::newRow("board alone on the projector") << true;
    }
    void refusalFocusesTheBoxWhereTheTeacherWorks() {
        QFETCH(bool, boardAloneShown);
        open("2 laptop");
        load("tashizan.txt");
        if (boardAloneShown) {
            boardAlone();
            QVERIFY(window->isHidden());
        } else {
            press(Qt::Key_T, Qt::ControlModifier);
            activate(teacher());
        }
        count("0");
        press(Qt::Key_F5);
        QVERIFY(!window->runState().isRunning());
        QCOMPARE(inTeacher<QLabel>("Teacher.Notice")->text(), caption(Role::Notice));
        auto* countTwin = inTeacher<QComboBox>("Teacher.Combo2");
        QCOMPARE(QApplication::activeWindow(), teacher());
        QVERIFY(countTwin->hasFocus());
        QCOMPARE(countTwin->lineEdit()->selectedText(), QString("0"));
        // Typed over, as a box a refusal focuses is, and Enter ends the
        // typing.
        QTest::keyClicks(QApplication::focusWidget(), "3");
        QCOMPARE(control<QComboBox>(Role::CountBox)->currentText(), QString("3"));
        press(Qt::Key_Return);
        press(Qt::Key_F5);
        QVERIFY(window->runState().isRunning());
    }

    // The teacher types a speed into the teacher's view, Enter, F5 and M,
    // as in the window: the keys are commands once the typing has ended,
    // whichever window is active, the one window hidden behind the board
    // alone or shown beside the view. The speed stays as typed, the question
    // is marked, and a start after the run is not refused.
    void typedSpeedThenStartAndMarkInTheTeacherView_data() {
        QTest::addColumn<bool>("twoScreens");
        QTest::addColumn<bool>("byKey");
        QTest::newRow("the board alone on the projector, Enter and F5") << true << true;
        QTest::newRow("the board alone on the projector, スタート clicked") << true << false;
        QTest::newRow("one screen, the view beside the window, Enter and F5") << false << true;
        QTest::newRow("one screen, the view beside the window, スタート clicked") << false << false;
    }
    void typedSpeedThenStartAndMarkInTheTeacherView() {
        QFETCH(bool, twoScreens);
        QFETCH(bool, byKey);
        if (!twoScreens) {
            SetOffscreenConfiguration(WithoutScreen(screens, "1 projector"));
            QCoreApplication::processEvents();
        }
        open("2 laptop");
        load("tashizan.txt");
        if (twoScreens) {
            boardAlone();
            QVERIFY(window->isHidden());
        } else {
            press(Qt::Key_T, Qt::ControlModifier);
            activate(teacher());
        }
        QCOMPARE(QApplication::activeWindow(), teacher());
        auto* speedBox = inTeacher<QComboBox>("Teacher.Combo1");
        QTest::mouseClick(speedBox->lineEdit(), Qt::LeftButton);
        QVERIFY(speedBox->hasFocus());
        speedBox->lineEdit()->selectAll();
        for (const Qt::Key key : {Qt::Key_0, Qt::Key_Period, Qt::Key_5})
            press(key);
        // While typing, F5 is no start.
        press(Qt::Key_F5);
        QVERIFY(!window->runState().isRunning());
        QCOMPARE(speedBox->currentText(), QString("0.5"));
        if (byKey) {
            press(Qt::Key_Return);
            press(Qt::Key_F5);
        } else {
            QTest::mouseClick(teacherTwin(Role::StartButton), Qt::LeftButton);
        }
        QVERIFY(window->runState().isRunning());
        press(Qt::Key_M);
        QCOMPARE(speedBox->currentText(), QString("0.5"));
        QCOMPARE(control<QComboBox>(Role::SpeedBox)->currentText(), QString("0.5"));
        QCOMPARE(window->runState().markedPairs().size(), std::size_t(1));
        QVERIFY(teacherButton("Teacher.MarkButton")->isChecked());
        finishRun();
        press(Qt::Key_F5);
        QVERIFY(window->runState().isRunning());
        QVERIFY(window->questionBank().lineCount() > 0);
    }

    // M, or もう一度 in the teacher's view, marks the question on the board,
    // and M again takes the mark off; the marks show in the teacher's view
    // only. Shift+M, or 「もう一度」の問題だけ, runs the marked questions in
    // file order when no drill runs; a load forgets them.
    void marksFromTheTeacherView() {
        open("2 laptop");
        load("tashizan.txt");
        speed("0.25");
        boardAlone();
        QPushButton* markButton = teacherButton("Teacher.MarkButton");
        QPushButton* rerun = teacherButton("Teacher.MarkedRunButton");
        auto* marks = inTeacher<QListWidget>("Teacher.Marks");
        QVERIFY(!markButton->isEnabled());
        QVERIFY(!rerun->isEnabled());
        platform->at(1500, [&] { QTest::mouseClick(markButton, Qt::LeftButton); }); // question 2
        platform->at(1600, [&] {
            QVERIFY(markButton->isChecked());
            QVERIFY(!rerun->isEnabled());
        });
        platform->at(3500, [&] {
            activate(boardWindow());
            press(Qt::Key_M); // question 4, from the board alone
        });
        platform->at(3700, [&] { QTest::mouseClick(markButton, Qt::LeftButton); }); // off again
        platform->at(5500, [&] { press(Qt::Key_M); });                              // question 6
        platform->at(6500, [&] { QVERIFY(!markButton->isChecked()); });
        run(Role::StartButton);
        QStringList listed;
        for (int i = 0; i < marks->count(); ++i)
            listed << marks->item(i)->text();
        QCOMPARE(listed, QStringList({"第 2問　2+2", "第 6問　6+6"}));
        QVERIFY(rerun->isEnabled());
        for (QLabel* label : boardWindow()->findChildren<QLabel*>())
            QVERIFY(!label->text().contains("第 2問"));

        QStringList asked;
        platform->beforeEach = [&] {
            if (asked.isEmpty() || asked.last() != questionRow(0))
                asked << questionRow(0);
        };
        // The marked question on the board is the bold one of the list, and
        // the bold follows the board from question to question.
        const auto bold = [&] {
            QList<bool> shown;
            for (int i = 0; i < marks->count(); ++i)
                shown << marks->item(i)->font().bold();
            return shown;
        };
        platform->at(platform->nowMs() + 500, [&] {
            press(Qt::Key_M, Qt::ShiftModifier); // during the re-run: nothing
            // The header says that the run is a re-run, on the board alone.
            QCOMPARE(header().value(1), QString("もう一度 1/2"));
            QCOMPARE(questionRow(0), question(2));
            QCOMPARE(bold(), QList<bool>({true, false}));
        });
        platform->at(platform->nowMs() + 1500, [&] {
            QCOMPARE(questionRow(0), question(6));
            QCOMPARE(bold(), QList<bool>({false, true}));
        });
        QTest::mouseClick(rerun, Qt::LeftButton);
        finishRun();
        QCOMPARE(asked, QStringList({question(2), question(6)}));
        QCOMPARE(header(), QStringList({"No. 2 ", "もう一度 2/2"}));

        // Shift+M from the window's keys, with a count beyond the marks.
        asked.clear();
        count("3");
        press(Qt::Key_M, Qt::ShiftModifier);
        finishRun();
        QCOMPARE(asked, QStringList({question(2), question(6), question(2)}));

        load("other.txt");
        QCOMPARE(marks->count(), 0);
        QVERIFY(!rerun->isEnabled());
        press(Qt::Key_M, Qt::ShiftModifier);
        QCOMPARE(caption(Role::Notice), StartProblemText(DrillView::StartProblem::NoMarkedPair));
        QVERIFY(!window->runState().isRunning());
    }

    // At speed 0 nothing moves until the teacher does: M shows its mark in
    // the teacher's view at once, and M again takes it off, with no wait
    // ending to redraw the view.
    void markAtSpeedZeroShowsAtOnce() {
        open("2 laptop");
        load("tashizan.txt");
        speed("0");
        boardAlone();
        QPushButton* markButton = teacherButton("Teacher.MarkButton");
        auto* marks = inTeacher<QListWidget>("Teacher.Marks");
        teacherTwin(Role::StartButton)->click();
        QVERIFY(window->runState().isRunning());
        QVERIFY(!markButton->isChecked());
        press(Qt::Key_M);
        QVERIFY(markButton->isChecked());
        QCOMPARE(marks->count(), 1);
        QCOMPARE(marks->item(0)->text(), QString("第 1問　1+1"));
        press(Qt::Key_M);
        QVERIFY(!markButton->isChecked());
        QCOMPARE(marks->count(), 0);
    }

    // 画面を入れかえる swaps the board alone and the teacher's view between
    // the two screens, and back; it is closed where there is nothing to swap.
    void swapButtonSwapsTheScreens() {
        open("2 laptop");
        load("tashizan.txt");
        boardAlone();
        QPushButton* swap = teacherButton("Teacher.SwapButton");
        QVERIFY(swap->isEnabled());
        QScreen* projector = ScreenNamed("1 projector");
        QScreen* laptop = ScreenNamed("2 laptop");
        QTest::mouseClick(swap, Qt::LeftButton);
        QCOMPARE(boardWindow()->screen(), laptop);
        QCOMPARE(boardWindow()->geometry(), laptop->geometry());
        QVERIFY(
            near(boardWindow()->boardView().scale(), std::min(1093 / 977.0, 614 / 505.0), 0.0005));
        QCOMPARE(teacher()->screen(), projector);
        QVERIFY(projector->availableGeometry().contains(teacher()->frameGeometry()));
        QTest::mouseClick(swap, Qt::LeftButton);
        QCOMPARE(boardWindow()->screen(), projector);
        QCOMPARE(teacher()->screen(), laptop);
        QVERIFY(laptop->availableGeometry().contains(teacher()->frameGeometry()));

        // Beside the window, with no board alone, there is nothing to swap.
        boardAlone();
        press(Qt::Key_T, Qt::ControlModifier);
        QVERIFY(teacher()->isVisible());
        QVERIFY(!swap->isEnabled());
    }

    // Closing the teacher's view, or the board alone from the window
    // manager, returns to the one window; the program goes on.
    void closingEitherReturnsToTheWindow_data() {
        QTest::addColumn<bool>("closeTheTeacher");
        QTest::newRow("the teacher's view") << true;
        QTest::newRow("the board alone") << false;
    }
    void closingEitherReturnsToTheWindow() {
        QFETCH(bool, closeTheTeacher);
        open("2 laptop");
        load("tashizan.txt");
        const QRect place = window->geometry();
        boardAlone();
        if (closeTheTeacher)
            QVERIFY(teacher()->close());
        else
            QVERIFY(boardWindow()->close());
        QCoreApplication::processEvents();
        QVERIFY(window->isVisible());
        QCOMPARE(window->geometry(), place);
        QVERIFY(!boardWindow()->isVisible());
        QVERIFY(!teacher()->isVisible());
        QCOMPARE(platform->endCalls, 0);
        // And again.
        boardAlone();
        QVERIFY(boardWindow()->isVisible());
        QVERIFY(teacher()->isVisible());
    }

    // With one screen, Shift+F11 fills it with the board alone, which then
    // takes the remote's keys; Ctrl+T opens the teacher's view beside the
    // window, wholly on the screen: on the projector beside the window
    // centred there, which moves over as little as the two need, on the
    // laptop at 125 % at an edge, and every part of it fits.
    void oneScreen_data() {
        QTest::addColumn<QString>("left");
        QTest::newRow("the projector") << "1 projector";
        QTest::newRow("the laptop") << "2 laptop";
    }
    void oneScreen() {
        QFETCH(QString, left);
        SetOffscreenConfiguration(
            WithoutScreen(screens, left == "1 projector" ? "2 laptop" : "1 projector"));
        QCoreApplication::processEvents();
        open(left);
        load("tashizan.txt");
        speed("0.25");
        press(Qt::Key_F11, Qt::ShiftModifier);
        QVERIFY(boardWindow()->isVisible());
        QCOMPARE(boardWindow()->geometry(), screen->geometry());
        QVERIFY(!teacher() || !teacher()->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(boardWindow()));
        press(Qt::Key_F5);
        QVERIFY(window->runState().isRunning());
        press(Qt::Key_PageDown);
        QCOMPARE(header().value(0), QString("No. 2 "));
        press(Qt::Key_Escape); // ends the drill
        QVERIFY(!window->runState().isRunning());
        QVERIFY(boardWindow()->isVisible());

        press(Qt::Key_T, Qt::ControlModifier); // the board alone gives way
        QVERIFY(!boardWindow()->isVisible());
        QVERIFY(window->isVisible());
        QVERIFY(teacher()->isVisible());
        if (left == "1 projector") {
            press(Qt::Key_T, Qt::ControlModifier);
            QVERIFY(!teacher()->isVisible());
            activate(window.get());
            const QRect centred((1920 - 1008) / 2, 190, 1008, 700);
            window->setGeometry(centred);
            activate(window.get());
            press(Qt::Key_T, Qt::ControlModifier);
            const QRect frame(teacher()->pos(), teacher()->size() + QSize(8, 44));
            QVERIFY2(!frame.intersects(window->frameGeometry()),
                     qPrintable(geometryText(frame) + " " + geometryText(window->frameGeometry())));
            QVERIFY(screen->availableGeometry().contains(window->frameGeometry()));
            QCOMPARE(window->geometry().y(), centred.y());
            QVERIFY(window->geometry().x() < centred.x());
        }
        const QRect available = screen->availableGeometry();
        // The window manager's frame at the view's place, which the
        // offscreen platform leaves out, as the window assumes it.
        const QRect framed(teacher()->pos(), teacher()->size() + QSize(8, 44));
        QVERIFY2(available.contains(framed), qPrintable(geometryText(framed)));
        // Beside the window, or where the screen has no room for both, at
        // one of its edges.
        const QRect beside = window->frameGeometry();
        QVERIFY(framed.left() > beside.right() || framed.right() < beside.left() ||
                framed.left() == available.left() || framed.right() == available.right());
        QVERIFY(teacher()->minimumSizeHint().width() <= available.width() - 8);
        QVERIFY(teacher()->minimumSizeHint().height() <= available.height() - 44);
        for (const QWidget* child : teacher()->findChildren<QWidget*>()) {
            if (!child->isVisibleTo(teacher()) || child->parentWidget() != teacher())
                continue;
            const QRect inside(child->mapTo(teacher(), QPoint()), child->size());
            QVERIFY2(teacher()->rect().contains(inside),
                     qPrintable(child->objectName() + " " + geometryText(inside)));
        }
        QVERIFY(teacherBoard("Teacher.Board")->scale() > 0.4);
        press(Qt::Key_T, Qt::ControlModifier);
        QVERIFY(!teacher()->isVisible());
    }

    // A screen unplugged while the board alone shows, the board's or the
    // teacher's: the one window comes back, wholly on the screen that is
    // left.
    void screenUnpluggedWhileBoardAlone_data() {
        QTest::addColumn<QString>("unplugged");
        QTest::newRow("the projector, with the board") << "1 projector";
        QTest::newRow("the laptop, with the teacher's view") << "2 laptop";
    }
    void screenUnpluggedWhileBoardAlone() {
        QFETCH(QString, unplugged);
        open("2 laptop");
        load("tashizan.txt");
        boardAlone();
        QCOMPARE(boardWindow()->screen(), ScreenNamed("1 projector"));
        SetOffscreenConfiguration(WithoutScreen(screens, unplugged));
        QTRY_VERIFY(window->isVisible());
        QVERIFY(!boardWindow()->isVisible());
        QVERIFY(!teacher()->isVisible());
        QTRY_VERIFY(window->screen()->availableGeometry().contains(window->frameGeometry()));
        QVERIFY(window->screen()->name() != unplugged);
    }

    // The teacher's view beside the window, and its screen unplugged: it
    // lands wholly on the screen that is left.
    void teacherScreenUnplugged() {
        open("2 laptop");
        press(Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(teacher()->screen(), ScreenNamed("2 laptop"));
        SetOffscreenConfiguration(WithoutScreen(screens, "2 laptop"));
        QScreen* left = ScreenNamed("1 projector");
        QTRY_VERIFY2(left->availableGeometry().contains(teacher()->frameGeometry()),
                     qPrintable(geometryText(teacher()->frameGeometry())));
        QVERIFY(teacher()->isVisible());
    }

    // Speed 0: each question and each answer waits until the teacher moves
    // on, by PageDown, a click on the board alone or 次へ; the notice says
    // so when such a drill starts, and the bar.
    void manualAdvance() {
        open("2 laptop");
        load("tashizan.txt");
        speed("0");
        count("2");
        answersOn(true);
        boardAlone();
        QTest::mouseClick(teacherTwin(Role::StartButton), Qt::LeftButton);
        QCOMPARE(caption(Role::Notice), QString("Speed 0：PageDown で次へ進みます"));
        QCOMPARE(inTeacher<QLabel>("Teacher.Notice")->text(), caption(Role::Notice));
        QCOMPARE(inTeacher<QProgressBar>("Teacher.Bar")->text(), QString("PageDown で次へ"));
        platform->runUntil(60'000);
        QCOMPARE(questionRow(0), question(1));
        QCOMPARE(platform->pending(), 0);
        press(Qt::Key_PageDown);
        QCOMPARE(answerRow(0), answer(1));
        QTest::mouseClick(boardWindow()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(100, 100));
        QCOMPARE(questionRow(0), question(2));
        QTest::mouseClick(teacherButton("Teacher.NextButton"), Qt::LeftButton);
        QCOMPARE(answerRow(0), answer(2));
        QCOMPARE(platform->beeps, 4);
        QVERIFY(window->runState().isRunning());
        QTest::mouseClick(teacherButton("Teacher.NextButton"), Qt::LeftButton);
        QVERIFY(!window->runState().isRunning());
        QCOMPARE(inTeacher<QLabel>("Teacher.State")->text(), QString("終わり　2問"));
    }
};

int main(int argc, char* argv[]) {
    // A projector and a laptop, whatever platform the test was started with.
    qputenv("QT_QPA_PLATFORM",
            QByteArray("offscreen:configfile=") + KARINAM_SUPPORT_DIR "/projector-and-laptop.json");
    QApplication app(argc, argv);
    TestClassroom test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_classroom.moc"
