// Furigana on the boards through the real windows on the offscreen platform,
// with a 1920 x 1080 projector and a 1366 x 768 laptop at 125 %
// (support/projector-and-laptop.json), on the fake platform's clock: the
// readings over their bases in the window's board, full screen, the board
// alone and the teacher's copy, each at its own size; the setting ふりがな
// chosen by keys through a run's phases; and a file without readings, whose
// rows stay where the design puts them.

#include "board/BoardView.h"
#include "classroom/BoardWindow.h"
#include "classroom/TeacherView.h"
#include "layout/Layout.h"
#include "paint/RowPainter.h"
#include "support/Screens.h"
#include "support/WindowDriver.h"
#include "window/KeptSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <optional>

Q_DECLARE_METATYPE(RubyShown)

namespace {

const QColor kBlack(0, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kUnseen(140, 140, 140);

// The fixture's lines: a reading over a base, one wider than its base, and
// a long line that wraps with readings on both of its rows.
const QString kBase = QStringLiteral("｜図書館《としょかん》");
const QString kBaseAnswer = QStringLiteral("海《うみ》の水《みず》");
const QString kWide = QStringLiteral("力《ちから》を合わせる");
const QString kWrap = QStringLiteral(
    "昨日《きのう》は雨《あめ》だったので図書館《としょかん》で本《ほん》を読《よ》みました");

// The views that draw the class's board, and the teacher's copy.
enum class View { Window, FullScreen, BoardAlone, Teacher };

// Times in a run at speed 0.25 at which the rows of a pair stand: the
// middle of its question's wait of a second and of its answer's, each
// beginning after its beep.
qint64 questionTime(int pair) {
    return (pair - 1) * 2100 + 500;
}
qint64 answerTime(int pair) {
    return questionTime(pair) + 1100;
}

// Whether `pixel` is ink of `ink`, its antialiased edges included: darker
// than the board's yellow and near the colour.
bool isInkOf(QRgb pixel, const QColor& ink) {
    const QColor c(pixel);
    if (c.blue() < 100 && c.red() > 200)
        return false; // the board's yellow and its blends
    const int distance = std::abs(c.red() - ink.red()) + std::abs(c.green() - ink.green()) +
                         std::abs(c.blue() - ink.blue());
    return distance < 120;
}

// The columns, in logical pixels, of the ink of `ink` in the rows `top` to
// `bottom` of `image` (grabbed at the widget's pixel ratio): first and last,
// or none.
std::optional<std::pair<qreal, qreal>> inkColumns(const QImage& image, const QColor& ink, int top,
                                                  int bottom) {
    const qreal ratio = image.devicePixelRatio();
    int first = -1;
    int last = -1;
    for (int y = int(top * ratio); y < int(bottom * ratio) && y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!isInkOf(image.pixel(x, y), ink))
                continue;
            if (first < 0 || x < first)
                first = x;
            last = std::max(last, x);
        }
    }
    if (first < 0)
        return std::nullopt;
    return std::pair<qreal, qreal>(first / ratio, (last + 1) / ratio);
}

} // namespace

class TestRubyBoard : public QObject, WindowDriver {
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
    static RowLabel* rowOf(const QWidget* view, Role role) {
        auto* row = view->findChild<RowLabel*>(DesignOf(role).objectName);
        if (!row)
            qFatal("no row %s", qPrintable(DesignOf(role).objectName));
        return row;
    }
    // The widget whose rows `view` names.
    QWidget* holder(View view) const {
        switch (view) {
        case View::Window:
        case View::FullScreen:
            return window.get();
        case View::BoardAlone:
            return boardWindow();
        case View::Teacher:
            return inTeacher<BoardView>(QStringLiteral("Teacher.Board"));
        }
        return nullptr;
    }

    // The window on `screenName`; keeping its settings in `settings`, or
    // none when empty.
    void open(const QString& screenName = QStringLiteral("2 laptop"),
              const QString& settings = QString()) {
        screen = ScreenNamed(screenName);
        openWindow([&settings](FakePlatform& fake) { fake.keepSettingsIn(settings); });
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    // A key as the user presses it: to the control that has the focus, in
    // the window that is active.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTRY_VERIFY(QApplication::activeWindow());
        QWidget* target = QApplication::focusWidget();
        if (!target)
            target = QApplication::activeWindow();
        QTest::keyClick(target, key, modifiers);
        QCoreApplication::processEvents();
    }
    // Shift+F11: the board alone on the projector, the teacher's view on the
    // laptop, which the window system activates.
    void boardAlone() {
        press(Qt::Key_F11, Qt::ShiftModifier);
        QVERIFY(teacher());
        QVERIFY(QTest::qWaitForWindowActive(teacher()));
    }
    void speed(const QString& text) { control<QComboBox>(Role::SpeedBox)->setEditText(text); }
    void count(const QString& text) { control<QComboBox>(Role::CountBox)->setEditText(text); }
    void answersOn() { control<QCheckBox>(Role::AnswersCheck)->setChecked(true); }
    QComboBox* rubyBox() const { return window->findChild<QComboBox*>(QStringLiteral("RubyBox")); }
    // ふりがな by keys: the list takes the focus and Down or Up moves its
    // choice, as the teacher's keyboard does.
    void chooseRuby(QComboBox* box, RubyShown shown) {
        box->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), box);
        while (box->currentIndex() < int(shown))
            press(Qt::Key_Down);
        while (box->currentIndex() > int(shown))
            press(Qt::Key_Up);
        QCOMPARE(box->currentIndex(), int(shown));
    }

    // Checks that `row`, which shows `caption`, draws `readings` over it in
    // `ink`: the room above its caption holds their ink, the caption keeps
    // its place on the board (`designTop` scaled), and a single reading is
    // centred over its base, inside the cells that its base's space takes.
    void checkRow(const RowLabel* row, const Role role, const QList<RowSet::Ruby>& readings,
                  const QColor& ink) {
        QCOMPARE(row->readings(), readings);
        const qreal scale =
            row->parentWidget()->width() / qreal(DesignOf(Role::Board).place.width());
        const bool lower =
            role == kQuestionRows[RowSet::Lower] || role == kAnswerRows[RowSet::Lower];
        const int top = qRound(DesignOf(role).place.top() * scale);
        const int room = row->readingRoom();
        // The row's own box where the design puts it; a lower row's caption
        // moves down under its readings.
        QVERIFY2(std::abs(row->y() + (lower ? 0 : room) - top) <= 1,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(row->y()).arg(room).arg(top)));
        if (readings.isEmpty()) {
            QCOMPARE(room, 0);
            return;
        }
        // About a line of half the row's size.
        QVERIFY2(room >= row->cellWidth() / 2 - 1 && room <= row->cellWidth(),
                 qPrintable(QString::number(room)));
        const QImage image = const_cast<RowLabel*>(row)->grab().toImage();
        const auto strip = inkColumns(image, ink, 0, room);
        QVERIFY2(strip, "no reading drawn above the row");
        if (readings.size() != 1)
            return;
        const RowSet::Ruby& one = readings.first();
        const qreal left = row->cellX(int(one.start));
        const qreal right = row->cellX(int(one.start + one.length));
        const qreal centre = (strip->first + strip->second) / 2;
        QVERIFY2(std::abs(centre - (left + right) / 2) <= row->cellWidth() / 4,
                 qPrintable(QStringLiteral("%1 over %2..%3").arg(centre).arg(left).arg(right)));
        // A reading wider than its base stays inside the base's space: the
        // half-width blanks around the base, not the neighbours' cells.
        const QString caption = row->text();
        qsizetype before = one.start;
        while (before > 0 && caption[before - 1] == u' ')
            --before;
        qsizetype after = one.start + one.length;
        while (after < caption.size() && caption[after] == u' ')
            ++after;
        QVERIFY(strip->first >= row->cellX(int(before)) - 2);
        QVERIFY(strip->second <= row->cellX(int(after)) + 2);
    }

private slots:
    void initTestCase() {
        QVERIFY(files.isValid());
        folder = files.path();
        const QString text = QStringLiteral("漢字の読み\r\n３年\r\n") + kBase +
                             QStringLiteral("\r\n") + kBaseAnswer + QStringLiteral("\r\n") + kWide +
                             QStringLiteral("\r\n人々《ひとびと》\r\n") + kWrap +
                             QStringLiteral("\r\n時計《とけい》\r\n");
        QVERIFY(WriteFile(path(QStringLiteral("yomi.txt")), text.toUtf8()));
        QString sums = QStringLiteral("たし算\r\n１年生\r\n");
        for (int k = 1; k <= 3; ++k)
            sums += QStringLiteral("%1+%2\r\n%3\r\n").arg(k).arg(k).arg(2 * k);
        QVERIFY(WriteFile(path(QStringLiteral("tashizan.txt")), ShiftJis(sums)));
        screens = OffscreenConfiguration();
    }
    void cleanup() {
        closeWindow();
        screen = nullptr;
        SetOffscreenConfiguration(screens);
        QCoreApplication::processEvents();
    }

    // The readings over their bases in every view that draws the class's
    // board, at its own size: the window's (1), full screen (1.543), the
    // board alone (1.965) and the teacher's copy (smaller than 1).
    void readingsOverTheirBases_data() {
        QTest::addColumn<View>("view");
        QTest::addColumn<int>("pair");
        QTest::addColumn<bool>("ofAnswer");
        const std::pair<const char*, View> views[] = {{"window", View::Window},
                                                      {"full screen", View::FullScreen},
                                                      {"board alone", View::BoardAlone},
                                                      {"teacher", View::Teacher}};
        for (const auto& [name, view] : views) {
            QTest::newRow(qPrintable(QStringLiteral("%1, over a base").arg(name)))
                << view << 1 << false;
            QTest::newRow(qPrintable(QStringLiteral("%1, in the answer").arg(name)))
                << view << 1 << true;
            QTest::newRow(qPrintable(QStringLiteral("%1, wide").arg(name))) << view << 2 << false;
            QTest::newRow(qPrintable(QStringLiteral("%1, over the wrap").arg(name)))
                << view << 3 << false;
        }
    }
    void readingsOverTheirBases() {
        QFETCH(View, view);
        QFETCH(int, pair);
        QFETCH(bool, ofAnswer);
        // Full screen on the projector, at another size than the window's
        // on the laptop.
        open(view == View::FullScreen ? QStringLiteral("1 projector") : QStringLiteral("2 laptop"));
        load(QStringLiteral("yomi.txt"));
        speed(QStringLiteral("0.25"));
        count(QStringLiteral("3"));
        answersOn();
        if (view == View::FullScreen) {
            press(Qt::Key_F11);
            QTRY_VERIFY(window->isFullScreen());
        }
        if (view == View::BoardAlone || view == View::Teacher)
            boardAlone();
        const QStringList lines{kBase, kBaseAnswer, kWide, QString(), kWrap};
        const Line line{lines[2 * (pair - 1) + (ofAnswer ? 1 : 0)], LineClass::WideText};
        const RowSet rows = ofAnswer ? LayoutRubyAnswer(line) : LayoutRubyQuestion(line);
        bool looked = false;
        const auto look = [&] {
            looked = true;
            const QWidget* board = holder(view);
            const std::array<Role, 4>& roles = ofAnswer ? kAnswerRows : kQuestionRows;
            for (int i = 0; i < 3; ++i) {
                const RowLabel* row = rowOf(board, roles[std::size_t(i)]);
                QCOMPARE(row->text(), rows[i]);
                checkRow(row, roles[std::size_t(i)], rows.ruby[std::size_t(i)],
                         ofAnswer ? kBlue : kBlack);
            }
            // The rows of a wrapped line, its readings between them: the
            // lower row's readings lie below the upper row's caption.
            if (pair == 3) {
                const RowLabel* upper = rowOf(board, roles[RowSet::Upper]);
                const RowLabel* lower = rowOf(board, roles[RowSet::Lower]);
                QVERIFY(!rows.ruby[RowSet::Upper].isEmpty());
                QVERIFY(!rows.ruby[RowSet::Lower].isEmpty());
                const qreal upperCaption = upper->y() + upper->readingRoom();
                QVERIFY(lower->y() >= upperCaption + 0.8 * upper->cellWidth());
            }
        };
        platform->at(ofAnswer ? answerTime(pair) : questionTime(pair), look);
        button(Role::StartButton)->click();
        finishRun();
        QVERIFY(looked);
    }

    // ふりがな through a run, chosen by keys: いつも shows the question's
    // reading from the start, 答えで only with the answer (the teacher sees
    // it before, in grey), なし never, with the question laid out as though
    // it had none. The window's board draws what the board alone draws, and
    // the setting comes back at the next start.
    void settingThroughThePhases_data() {
        QTest::addColumn<RubyShown>("shown");
        QTest::addColumn<bool>("answerPhase");
        QTest::addColumn<bool>("classReads");
        QTest::addColumn<QColor>("teacherInk");
        QTest::newRow("いつも, question") << RubyShown::Always << false << true << kBlack;
        QTest::newRow("いつも, answer") << RubyShown::Always << true << true << kBlack;
        QTest::newRow("答えで, question") << RubyShown::WithAnswer << false << false << kUnseen;
        QTest::newRow("答えで, answer") << RubyShown::WithAnswer << true << true << kBlack;
        QTest::newRow("なし, question") << RubyShown::Never << false << false << QColor();
        QTest::newRow("なし, answer") << RubyShown::Never << true << false << QColor();
    }
    void settingThroughThePhases() {
        QFETCH(RubyShown, shown);
        QFETCH(bool, answerPhase);
        QFETCH(bool, classReads);
        QFETCH(QColor, teacherInk);
        const QString settings = path(QStringLiteral("karinam.ini"));
        QFile::remove(settings);
        open(QStringLiteral("2 laptop"), settings);
        load(QStringLiteral("yomi.txt"));
        speed(QStringLiteral("0.25"));
        count(QStringLiteral("3"));
        answersOn();
        chooseRuby(rubyBox(), shown);
        boardAlone();
        // The teacher's view shows the one setting.
        QCOMPARE(inTeacher<QComboBox>(QStringLiteral("Teacher.RubyBox"))->currentIndex(),
                 int(shown));
        const Line line{kBase, LineClass::WideText};
        const RowSet rows = LayoutShownQuestion(line, shown);
        const QList<RowSet::Ruby> none;
        bool looked = false;
        const auto look = [&] {
            looked = true;
            for (const QWidget* board : {static_cast<const QWidget*>(window.get()),
                                         static_cast<const QWidget*>(boardWindow())}) {
                const RowLabel* main = rowOf(board, Role::QuestionMain);
                QCOMPARE(main->text(),
                         shown == RubyShown::Never ? QStringLiteral("図書館") : rows[RowSet::Main]);
                checkRow(main, Role::QuestionMain, classReads ? rows.ruby[RowSet::Main] : none,
                         kBlack);
            }
            const RowLabel* copy =
                rowOf(inTeacher<BoardView>(QStringLiteral("Teacher.Board")), Role::QuestionMain);
            checkRow(copy, Role::QuestionMain,
                     teacherInk.isValid() ? rows.ruby[RowSet::Main] : none, teacherInk);
            // Under 答えで the answer's own readings show with it.
            if (answerPhase && shown != RubyShown::Never) {
                const RowLabel* answer = rowOf(boardWindow(), Role::AnswerMain);
                QVERIFY(!answer->readings().isEmpty());
            }
        };
        platform->at(answerPhase ? answerTime(1) : questionTime(1), look);
        press(Qt::Key_F5);
        finishRun();
        QVERIFY(looked);

        QCOMPARE(ReadKeptValues(settings).rubyShown, std::optional(shown));
        closeWindow();
        open(QStringLiteral("2 laptop"), settings);
        QCOMPARE(rubyBox()->currentIndex(), int(shown));
    }

    // Changed in the teacher's view during a question's wait under 答えで,
    // いつも shows the reading at once on the class's board, and なし takes
    // it away with its room.
    void settingChangedDuringAWait() {
        open();
        load(QStringLiteral("yomi.txt"));
        speed(QStringLiteral("0.25"));
        count(QStringLiteral("3"));
        answersOn();
        chooseRuby(rubyBox(), RubyShown::WithAnswer);
        boardAlone();
        auto* twin = inTeacher<QComboBox>(QStringLiteral("Teacher.RubyBox"));
        bool looked = false;
        platform->at(questionTime(1) - 200, [&] {
            QVERIFY(rowOf(boardWindow(), Role::QuestionMain)->readings().isEmpty());
            chooseRuby(twin, RubyShown::Always);
            QCOMPARE(rubyBox()->currentIndex(), int(RubyShown::Always));
            QVERIFY(!rowOf(boardWindow(), Role::QuestionMain)->readings().isEmpty());
            // なし lays the question out again as though it had no marks.
            chooseRuby(twin, RubyShown::Never);
            const RowLabel* main = rowOf(boardWindow(), Role::QuestionMain);
            QVERIFY(main->readings().isEmpty());
            QCOMPARE(main->text(), QStringLiteral("図書館"));
            QCOMPARE(main->readingRoom(), 0);
            chooseRuby(twin, RubyShown::Always);
            QVERIFY(!main->readings().isEmpty());
            looked = true;
        });
        press(Qt::Key_F5);
        finishRun();
        QVERIFY(looked);
    }

    // The readings come by a copy of pixels as the rest of a frame does: the
    // question's that come with its answer under 答えで, rendered during the
    // question's wait, and the next question's with it under いつも, in
    // every view of the class's board.
    void readingsComeByACopy_data() {
        QTest::addColumn<View>("view");
        QTest::addColumn<RubyShown>("shown");
        const std::pair<const char*, View> views[] = {{"window", View::Window},
                                                      {"board alone", View::BoardAlone},
                                                      {"teacher", View::Teacher}};
        for (const auto& [name, view] : views) {
            QTest::newRow(qPrintable(QStringLiteral("%1, いつも").arg(name)))
                << view << RubyShown::Always;
            QTest::newRow(qPrintable(QStringLiteral("%1, 答えで").arg(name)))
                << view << RubyShown::WithAnswer;
        }
    }
    void readingsComeByACopy() {
        QFETCH(View, view);
        QFETCH(RubyShown, shown);
        open();
        load(QStringLiteral("yomi.txt"));
        speed(QStringLiteral("0.25"));
        // The reading comes with the last question, or its answer: after it
        // nothing comes to be rendered ahead.
        count(shown == RubyShown::WithAnswer ? QStringLiteral("1") : QStringLiteral("2"));
        answersOn();
        // Without the beeps, each wait takes its 1000 ms.
        control<QCheckBox>(Role::MuteCheck)->setChecked(true);
        chooseRuby(rubyBox(), shown);
        if (view != View::Window)
            boardAlone();
        const qint64 start = platform->nowMs();
        button(Role::StartButton)->click();
        QVERIFY(window->runState().isRunning());
        const RowLabel* main = rowOf(holder(view), Role::QuestionMain);
        // Under 答えで the reading comes at the answer, 1000 ms in; the next
        // question with its readings at 2000 ms.
        const qint64 deadline = shown == RubyShown::WithAnswer ? 1000 : 2000;
        platform->runUntil(start + deadline - 500);
        const int before = main->renderCount();
        platform->runUntil(start + deadline + 500);
        QVERIFY(!main->readings().isEmpty());
        QCOMPARE(main->renderCount(), before);
        button(Role::StartButton)->click();
        finishRun();
    }

    // The keys of a presenter's remote keep their commands while ふりがな
    // has the focus, in the window and in the teacher's view: PageDown goes
    // on at speed 0 and B pauses, and the choice stays.
    void remoteKeysInTheRubyBox_data() {
        QTest::addColumn<bool>("inTeacher");
        QTest::newRow("window") << false;
        QTest::newRow("teacher's view") << true;
    }
    void remoteKeysInTheRubyBox() {
        QFETCH(bool, inTeacher);
        open();
        load(QStringLiteral("yomi.txt"));
        speed(QStringLiteral("0"));
        answersOn();
        if (inTeacher)
            boardAlone();
        QComboBox* box =
            inTeacher ? this->inTeacher<QComboBox>(QStringLiteral("Teacher.RubyBox")) : rubyBox();
        chooseRuby(box, RubyShown::WithAnswer);
        press(Qt::Key_F5);
        QVERIFY(window->runState().isRunning());
        // The focus back in the list, as a click on it puts it.
        box->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), box);
        QVERIFY(rowOf(holder(inTeacher ? View::BoardAlone : View::Window), Role::QuestionMain)
                    ->readings()
                    .isEmpty());
        press(Qt::Key_PageDown);
        QCOMPARE(answerRow(RowSet::Main), QStringLiteral("海の水"));
        press(Qt::Key_PageUp);
        press(Qt::Key_B);
        QVERIFY(window->runState().isPaused());
        QCOMPARE(box->currentIndex(), int(RubyShown::WithAnswer));
        press(Qt::Key_Escape);
    }

    // A file without readings: no row has room for any, and every row keeps
    // the design's place in every view, as before furigana.
    void withoutReadingsNothingMoves_data() {
        QTest::addColumn<View>("view");
        QTest::newRow("window") << View::Window;
        QTest::newRow("full screen") << View::FullScreen;
        QTest::newRow("board alone") << View::BoardAlone;
        QTest::newRow("teacher") << View::Teacher;
    }
    void withoutReadingsNothingMoves() {
        QFETCH(View, view);
        open();
        load(QStringLiteral("tashizan.txt"));
        speed(QStringLiteral("0.25"));
        answersOn();
        if (view == View::FullScreen) {
            press(Qt::Key_F11);
            QTRY_VERIFY(window->isFullScreen());
        }
        if (view == View::BoardAlone || view == View::Teacher)
            boardAlone();
        bool looked = false;
        platform->at(answerTime(2), [&] {
            looked = true;
            const QWidget* board = holder(view);
            for (const std::array<Role, 4>* roles : {&kQuestionRows, &kAnswerRows}) {
                for (const Role role : *roles) {
                    const RowLabel* row = rowOf(board, role);
                    QCOMPARE(row->readingRoom(), 0);
                    checkRow(row, role, {}, kBlack);
                    const qreal scale =
                        row->parentWidget()->width() / qreal(DesignOf(Role::Board).place.width());
                    QVERIFY(std::abs(row->x() - DesignOf(role).place.left() * scale) <= 1);
                }
            }
        });
        button(Role::StartButton)->click();
        finishRun();
        QVERIFY(looked);
    }
};

int main(int argc, char* argv[]) {
    // A projector and a laptop, whatever platform the test was started with.
    qputenv("QT_QPA_PLATFORM",
            QByteArray("offscreen:configfile=") + KARINAM_SUPPORT_DIR "/projector-and-laptop.json");
    QApplication app(argc, argv);
    TestRubyBoard test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ruby_board.moc"
