// A randomized model test of runs: the real window on the fake platform,
// driven by random question files, counts, speeds and check boxes, and by
// random clicks and keys (pause, steps, Start, Random, Esc, PageDown, Load
// while enabled, the boxes, M and Shift+M) at random moments of random runs,
// Start and Random during a run included, some of them at speed 0, which
// waits for PageDown. After every action the test checks what must always
// hold, against a small model of what the window should show:
//
// - there is at most one run: a Start or Random returns at once, its run
//   going on from the event loop, and during a run begins again from
//   question 1; a run that the pause does not hold always has its deadline
//   in the event loop's queue;
// - the rows show the question of the header's number, and the answer rows
//   exactly that question's own answer, or nothing;
// - a pause holds, with answers on or off: while it is on, no new question
//   comes; at speed 0 no question or answer comes but after PageDown (or a
//   start);
// - the marks are pairs of the bank, none after a load; the re-run of the
//   marks (Shift+M) asks them in file order, and only when no run goes on;
// - the pause display (Label6, Label7, Command5(0), Command5(1)) is shown
//   exactly while paused; the question number is a whole number;
// - Command6 is disabled exactly while a run goes on; Command1 and Command4
//   are enabled after a load and stay so; after a load Pause is disabled and
//   off, the banners hidden; a load that fails changes nothing but the
//   notice; while a load reads (for a few random milliseconds) Start,
//   Random and Load do nothing;
// - questionTotal is the total of the run started last;
// - nothing is read or written outside the tables, and the current line is
//   always one of the lines the files held (or empty). The sanitizer build
//   catches any stray access as well.
//
// The random sequence is fixed, so a failure repeats; the message names the
// run. KARINAM_MODEL_SECONDS sets how long the test goes on (3 s by default).

#include "bank/QuestionFile.h"
#include "layout/Layout.h"
#include "support/Files.h"
#include "support/WindowDriver.h"
#include "text/TextHelpers.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QStringEncoder>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>

namespace {

// The names the file list shows. The first three get new contents before
// every load through the fake platform's files; the last is removed after
// the listing, so loading it fails.
const QStringList kNames = {"m0.txt", "m1.txt", "m2.txt", "missing.txt"};
const QString kMissing = QStringLiteral("missing.txt");

// Question lines are drawn from a fixed pool, so that every text the window
// may hand to the layout is known.
constexpr int kPoolSize = 1500;

// Speeds that keep the waits short: whole milliseconds from 0 to 8, and
// texts that start nothing: negative ones, and ones that are no number.
const QStringList kSpeeds = {"0",  "0.00025", "0.0005", "0.001",     "0.002",
                             "-1", "abc",     "",       "0.0000001", "０．００１"};
const QStringList kJunkCounts = {"",    "abc", "-3",  "7.5",  "0", "1e2", "すべて ",
                                 "101", "102", "150", " 2.5", ".", "-0",  "１２"};

} // namespace

class TestModel : public QObject, WindowDriver {
    Q_OBJECT

    std::mt19937 random{20240607};

    QStringList pool;

    // The model: what the window should show.
    bool loaded = false;             // a load has worked
    bool justLoaded = false;         // no run has started since the last load
    std::optional<double> lastTotal; // questionTotal of the run started last
    // The header while a pause holds the run: it may not change.
    QStringList heldHeader;
    // The rows while a wait at speed 0 runs, and whether the last action
    // moved the run on (PageDown, a start, Esc), which alone may change them.
    std::optional<QStringList> manualRows;
    bool movedOn = false;

    // Counters for the summary line.
    int runs = 0;
    int clicks = 0;
    int restarts = 0;
    int markedRuns = 0;
    int exits = 0;
    int iteration = 0;
    bool failed = false;

    QPushButton* Command1 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command6 = nullptr;
    std::array<QPushButton*, 2> Command5{};
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QListWidget* File1 = nullptr;
    std::array<QWidget*, 4> pauseDisplay{};
    std::array<QWidget*, 2> banners{};
    QWidget* mon0 = nullptr;
    QWidget* kota0 = nullptr;

    const Drill& drill() const { return window->runState(); }
    const QuestionBank& bank() const { return window->questionBank(); }

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    bool chance(double p) { return std::bernoulli_distribution(p)(random); }
    template <typename T> const T& any(const QList<T>& list) {
        return list[pick(0, int(list.size()) - 1)];
    }

    // A line of markup: digits, letters, operators, fractions, exponents,
    // roots, blanks, wide and half-width katakana characters, as people
    // write them; some are wide text lines, some marked with "&".
    QString randomLine() {
        static const QString markup = QStringLiteral("0123456789abxyRr^[]//+-*().  ｶ１＋あ漢　");
        static const QString wide = QStringLiteral("あいう漢字１２＋　ー");
        const int length = pick(0, 18);
        const int kind = pick(0, 5);
        QString line;
        if (kind == 0) {
            for (int k = 0; k < length; ++k)
                line += wide[pick(0, int(wide.size()) - 1)];
            return line;
        }
        if (kind == 1)
            line += u'&';
        if (kind == 2)
            line += QStringLiteral("[%1/%2]").arg(pick(0, 999)).arg(pick(0, 99999));
        for (int k = 0; k < length; ++k)
            line += markup[pick(0, int(markup.size()) - 1)];
        return line;
    }

    // A file of 0 to 250 pool lines, mostly short, with one kind of line end
    // throughout; `lineCount` is what a load of it must read.
    QByteArray randomFile(int& lineCount) {
        const int lines = chance(0.7) ? pick(0, 14) : pick(0, 250);
        static const char* ends[] = {"\r\n", "\n", "\r"};
        const char* end = ends[pick(0, 2)];
        QByteArray bytes;
        QStringList texts;
        for (int k = 0; k < lines; ++k) {
            const QString& line = pool[pick(0, kPoolSize - 1)];
            bytes += ShiftJis(line);
            // The last line without a line end: an empty one is then no line.
            if (k + 1 == lines && !chance(0.5)) {
                if (!line.isEmpty())
                    texts << line;
                break;
            }
            bytes += end;
            texts << line;
        }
        lineCount = linesLoaded(texts);
        return bytes;
    }

    // How many of the lines `texts` a load keeps: at most 201, and, where
    // nothing but blank lines follows the 201st, none of the blank lines at
    // the end but for the answer line of the last question. After the 201st
    // a line of ideographic spaces is no blank line: those lines are only
    // counted, by their bytes.
    static int linesLoaded(const QStringList& texts) {
        const auto blank = [&](int k) {
            return k < kMaxLines ? Trim(texts[k]).isEmpty()
                                 : texts[k].count(u' ') == texts[k].size();
        };
        int kept = int(texts.size());
        while (kept > 0 && blank(kept - 1))
            --kept;
        if (kept > kMaxLines)
            return kMaxLines;
        const int read = std::min(int(texts.size()), kMaxLines);
        return kept >= 3 && kept % 2 == 1 && kept < read ? kept + 1 : kept;
    }

    QString randomCount() {
        const int kind = pick(0, 9);
        if (kind < 3)
            return QStringLiteral("すべて");
        if (kind < 8)
            return QString::number(pick(0, 12));
        return any(kJunkCounts);
    }

    // The total of a run that Start would begin now, or none when the boxes
    // or the bank start nothing.
    std::optional<double> expectedTotal() const {
        const std::optional<double> speed = TypedNumber(Combo1->currentText());
        if (!speed || *speed < 0)
            return std::nullopt;
        const int pairs = bank().pairCount();
        if (pairs == 0)
            return std::nullopt;
        const QString count = Combo2->currentText();
        if (Trim(count) == QStringLiteral("すべて"))
            return pairs;
        const std::optional<double> number = TypedNumber(count);
        if (!number || *number < 1 || *number != std::floor(*number))
            return std::nullopt;
        return number;
    }

    // The window and its controls, on a new fake platform. It lists all the
    // names; then missing.txt is removed.
    void openModelWindow() {
        openWindow([](FakePlatform& fake) {
            for (const QString& name : kNames)
                fake.files[name] = QByteArray();
        });
        platform->files.remove(kMissing);
        Command1 = button(Role::StartButton);
        Command3 = button(Role::PauseButton);
        Command4 = button(Role::RandomButton);
        Command6 = button(Role::LoadButton);
        Command5 = {button(Role::BackButton), button(Role::ForwardButton)};
        Combo1 = control<QComboBox>(Role::SpeedBox);
        Combo2 = control<QComboBox>(Role::CountBox);
        Check1 = control<QCheckBox>(Role::AnswersCheck);
        Check2 = control<QCheckBox>(Role::MuteCheck);
        File1 = control<QListWidget>(Role::FileList);
        pauseDisplay = {control<QWidget>(Role::PausedLabel), control<QWidget>(Role::ResumeLabel),
                        Command5[0], Command5[1]};
        banners = {control<QWidget>(Role::WelcomeBanner), control<QWidget>(Role::StartBanner)};
        mon0 = control<QWidget>(Role::QuestionMain);
        kota0 = control<QWidget>(Role::AnswerMain);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        platform->beforeEach = [this] { checkLoadDone(); };
        loaded = false;
        justLoaded = false;
        lastTotal.reset();
        heldHeader.clear();
        manualRows.reset();
        movedOn = false;
        lastRunPairs.clear();
        pendingLoad.reset();
    }

    // Fails the whole test with the run and the invariant that broke; the
    // first failure ends the test.
    void verify(bool condition, const char* what) {
        if (condition || failed)
            return;
        failed = true;
        QFAIL(qPrintable(QStringLiteral("run %1, question %2: %3")
                             .arg(iteration)
                             .arg(drill().questionNumber())
                             .arg(QString::fromLatin1(what))));
    }

    QStringList rowCaptions(const std::array<Role, 4>& set) const {
        QStringList rows;
        for (Role role : set)
            rows << caption(role);
        return rows;
    }

    // The question that the header names, laid out as the window lays it
    // out: the question rows must show it, and the answer rows its blanking
    // or its own answer.
    void checkRowsMatchTheHeader() {
        const QStringList lines = header();
        if (lines.isEmpty() || !mon0->isVisible())
            return;
        const double questionNo = lines.first().mid(3).trimmed().toDouble();
        const int pairs = bank().pairCount();
        verify(pairs > 0, "a header is drawn only for a bank with a complete pair");
        if (pairs == 0)
            return;
        if (!rowsFromThisBank)
            return;
        const int pair =
            lastRunPairs.empty()
                ? bank().pairAsked(questionNo, lastOrderRandom ? Order::Random : Order::File)
                : bank().pairAsked(questionNo, lastRunPairs);
        const RowSet questions = LayoutQuestion(bank().question(pair));
        const RowSet blanked = BlankAnswer();
        const RowSet answers = LayoutAnswer(bank().answer(pair));
        verify(rowCaptions(kQuestionRows) ==
                   QStringList(questions.row.begin(), questions.row.end()),
               "the question rows show the question of the header");
        if (!kota0->isVisible())
            return;
        const QStringList shown = rowCaptions(kAnswerRows);
        verify(shown == QStringList(answers.row.begin(), answers.row.end()) ||
                   shown == QStringList(blanked.row.begin(), blanked.row.end()),
               "the answer rows show that question's own answer, or nothing");
    }

    void checkInvariants() {
        if (platform->endCalls > 0)
            return;
        checkLoadDone();
        const double questionNo = drill().questionNumber();
        verify(std::isfinite(questionNo) && questionNo == std::floor(questionNo) && questionNo >= 0,
               "questionNo is a whole number, 0 or more");
        for (QWidget* widget : pauseDisplay)
            verify(widget->isVisible() == drill().isPaused(),
                   "the pause display is shown exactly while paused");
        verify(Command6->isEnabled() == !drill().isRunning(),
               "the load button is disabled exactly while a run goes on");
        verify(Command1->isEnabled() == loaded && Command4->isEnabled() == loaded,
               "Start and Random are enabled after a load, through runs");
        verify(banners[0]->isVisible() == !loaded && banners[1]->isVisible() == !loaded,
               "the banners are hidden after a load");
        verify(mon0->isVisible() == loaded, "the question rows are shown after a load");
        if (justLoaded)
            verify(!Command3->isEnabled() && !drill().isPaused(),
                   "after a load Pause is disabled and off");
        if (lastTotal)
            verify(drill().questionCount() == *lastTotal,
                   "questionTotal is the total of the run started last");

        // A pause in a run holds it: the header stays while the pause is on.
        if (drill().isPaused() && drill().isRunning()) {
            if (heldHeader.isEmpty())
                heldHeader = header();
            verify(header() == heldHeader, "no new question comes while paused");
        } else {
            heldHeader.clear();
        }
        // At speed 0 what the board shows changes only when the teacher
        // moves the run on.
        const QStringList rows = header() + rowCaptions(kQuestionRows) + rowCaptions(kAnswerRows);
        if (manualRows && !movedOn)
            verify(rows == *manualRows, "a wait at speed 0 lasts until the teacher moves on");
        movedOn = false;
        const std::optional<DrillWait>& wait = drill().currentWait();
        manualRows.reset();
        if (drill().isRunning() && wait && wait->isManual())
            manualRows = rows;

        for (const int pair : drill().markedPairs())
            verify(pair >= 1 && pair <= bank().pairCount(), "the marks are pairs of the bank");
        checkRowsMatchTheHeader();

        verify(bank().lineCount() >= 0 && bank().lineCount() <= kMaxLines,
               "the bank holds 0 to 201 lines");
        verify(rowCaptions(kQuestionRows) == QStringList(window->questionRowSet().row.begin(),
                                                         window->questionRowSet().row.end()) &&
                   rowCaptions(kAnswerRows) == QStringList(window->answerRowSet().row.begin(),
                                                           window->answerRowSet().row.end()),
               "the rows show the row sets that the window holds");
        for (const QString& line : header())
            verify(!line.contains(u'∞') && !line.contains(QStringLiteral("nan")),
                   "the header shows finite numbers");
    }

    // A click that a user can make: on a button that is enabled and shown.
    bool clickable(QPushButton* button) { return button->isEnabled() && button->isVisible(); }

    // A pause with nothing scheduled would hold a run for ever (the fake pump
    // then throws), and so would a wait at speed 0. So whenever the pause is
    // on in a run, or about to meet one, or a run waits for the teacher, and
    // no click is due, a rescue is scheduled: the pause button, which a
    // paused run always keeps open, PageDown, or Esc.
    void ensureProgress() {
        if (drill().isRunning() && !platform->pending() && platform->endCalls == 0)
            platform->after(quint32(pick(0, 5)), [this] { act([this] { rescue(); }); });
    }
    void rescue() {
        if (!drill().isPaused()) {
            if (!drill().isRunning())
                return;
            if (chance(0.9)) {
                movedOn = true;
                key(Qt::Key_PageDown);
            } else {
                pressEsc();
            }
            return;
        }
        verify(!drill().isRunning() || clickable(Command3),
               "a paused run can always be resumed with the pause button");
        if (clickable(Command3) && chance(0.8)) {
            Command3->click();
            return;
        }
        pressEsc();
    }

    // The order of the run whose question the rows show, the pairs of a
    // re-run of the marks, and whether the rows come from the bank as it is
    // (a random start that asks nothing reshuffles it under them).
    bool lastOrderRandom = false;
    std::vector<int> lastRunPairs;
    bool rowsFromThisBank = true;

    // Esc ends the drill in progress.
    void pressEsc() {
        heldHeader.clear();
        movedOn = true;
        key(Qt::Key_Escape);
    }

    // The re-run of the marks (Shift+M): when no run goes on, a run over the
    // marked pairs in file order; else nothing.
    void startMarkedRun() {
        const bool wasRunning = drill().isRunning() || window->isLoading();
        const std::vector<int> marked = bank().pairsHeld(drill().markedPairs());
        std::optional<double> total = wasRunning || marked.empty() ? std::nullopt : expectedTotal();
        if (total && Trim(Combo2->currentText()) == QStringLiteral("すべて"))
            total = double(marked.size());
        const QStringList headerBefore = header();
        if (total) {
            ++runs;
            ++markedRuns;
            justLoaded = false;
            heldHeader.clear();
            lastTotal = total;
            if (*total >= 1) {
                lastOrderRandom = false;
                lastRunPairs = marked;
                rowsFromThisBank = true;
            }
        }
        movedOn = true;
        key(Qt::Key_M, Qt::ShiftModifier);
        if (wasRunning)
            verify(header() == headerBefore, "the re-run of the marks waits for the run's end");
        ensureProgress();
    }

    // Start or Random, by button or by key. The click returns at once, the
    // run going on from the event loop; during a run it begins again from
    // question 1 with the pause off. During a load it does nothing.
    void startRun(QPushButton* button, bool byKey = false) {
        if (!clickable(button))
            return;
        const bool loading = window->isLoading();
        const std::optional<double> total = loading ? std::nullopt : expectedTotal();
        const bool wasRunning = drill().isRunning();
        const QStringList headerBefore = header();
        if (total) {
            ++runs;
            restarts += wasRunning ? 1 : 0;
            justLoaded = false;
            heldHeader.clear();
            lastTotal = total;
            // A run that asks nothing leaves the rows of the last one; a
            // random one reshuffles the copy those rows may come from.
            if (*total >= 1) {
                lastOrderRandom = button == Command4;
                lastRunPairs.clear();
                rowsFromThisBank = true;
            } else if (button == Command4 && lastOrderRandom) {
                rowsFromThisBank = false;
            }
        }
        const qint64 before = platform->nowMs();
        movedOn = true;
        if (byKey)
            key(Qt::Key_F5, button == Command4 ? Qt::ShiftModifier : Qt::NoModifier);
        else
            button->click();
        verify(platform->nowMs() == before, "a start returns at once");
        if (loading)
            verify(header() == headerBefore && drill().isRunning() == wasRunning,
                   "a start during a load does nothing");
        if (total && *total >= 1 && !wasRunning && !drill().isPaused())
            verify(header().value(0) != QString() || !drill().isRunning(),
                   "a start shows its first question at once");
        ensureProgress();
    }

    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window.get(), k, modifiers);
    }

    // What a load that is reading must bring: the lines of its file, or,
    // when it fails, the window as it was.
    struct ExpectedLoad {
        bool works = false;
        int lineCount = 0;
        QuestionBank before;
        QStringList headerBefore;
    };
    std::optional<ExpectedLoad> pendingLoad;

    void load() {
        if (!clickable(Command6))
            return;
        if (window->isLoading()) {
            const int started = platform->worksStarted;
            Command6->click();
            verify(platform->worksStarted == started, "a load during a load does nothing");
            return;
        }
        const QString name = any(kNames);
        ExpectedLoad expected;
        if (name != kMissing) {
            const QByteArray bytes = randomFile(expected.lineCount);
            platform->files[name] = bytes;
            // Whether it is a question file at all is the reader's to say.
            QBuffer buffer;
            buffer.setData(bytes);
            buffer.open(QIODevice::ReadOnly);
            expected.works = ReadQuestionFileForLoad(buffer).problem == LoadProblem::None;
        }
        select(name);
        expected.before = bank();
        expected.headerBefore = header();
        platform->workMs = pick(0, 3);
        Command6->click();
        verify(window->isLoading(), "a load's result comes from the event loop");
        pendingLoad = expected;
    }

    // Once the load's result is in: it read the lines of the file, at most
    // 201, or it failed and left the window as it was, and the bank.
    void checkLoadDone() {
        if (!pendingLoad || window->isLoading() || platform->endCalls > 0)
            return;
        const ExpectedLoad expected = *std::exchange(pendingLoad, std::nullopt);
        if (expected.works) {
            loaded = true;
            justLoaded = true;
            heldHeader.clear();
            verify(drill().markedPairs().empty(), "a load clears the marks");
            verify(bank().lineCount() == std::min(expected.lineCount, kMaxLines),
                   "a load reads the lines of the file, at most 201");
            return;
        }
        verify(bank() == expected.before, "a failed load keeps the bank");
        verify(header() == expected.headerBefore, "a failed load leaves what the window showed");
        verify(control<QWidget>(Role::Notice)->isVisible(), "a failed load says why");
    }

    void randomClick() {
        switch (pick(0, 17)) {
        case 0:
        case 1:
            if (clickable(Command3))
                Command3->click();
            break;
        case 2:
            if (clickable(Command5[0]))
                Command5[0]->click();
            break;
        case 3:
            if (clickable(Command5[1]))
                Command5[1]->click();
            break;
        case 4:
            startRun(Command1);
            break;
        case 5:
            startRun(Command4);
            break;
        case 6:
            startRun(chance(0.5) ? Command1 : Command4, true);
            break;
        case 7:
            load();
            break;
        case 8:
            Check1->setChecked(chance(0.5));
            Check2->setChecked(chance(0.5));
            break;
        case 9:
            Combo1->setEditText(any(kSpeeds));
            break;
        case 10:
            Combo2->setEditText(randomCount());
            break;
        case 11:
            movedOn = true;
            key(Qt::Key_PageDown);
            break;
        case 12:
            key(Qt::Key_PageUp);
            break;
        case 13:
            key(chance(0.5) ? Qt::Key_B : Qt::Key_Period);
            break;
        case 14:
            pressEsc();
            break;
        case 15:
            key(Qt::Key_M);
            break;
        case 16:
            startMarkedRun();
            break;
        default:
            // Now and then the user quits.
            if (chance(0.02)) {
                ++exits;
                button(Role::ExitButton)->click();
            }
        }
    }

    // Runs one scheduled action as the event pump would, then checks.
    void act(const std::function<void()>& action) {
        // Once the user has quit, the program is over: nothing more is
        // clicked in this window.
        if (failed || platform->endCalls > 0)
            return;
        ++clicks;
        action();
        checkInvariants();
        ensureProgress();
    }

    // Schedules `count` random clicks over the next `horizon` milliseconds,
    // and now and then a burst of Start clicks.
    void scheduleClicks(int count, quint32 horizon) {
        for (int k = 0; k < count; ++k)
            platform->after(quint32(pick(0, int(horizon))),
                            [this] { act([this] { randomClick(); }); });
        if (chance(0.05)) {
            for (int k = 0; k < 40; ++k)
                platform->after(quint32(pick(0, 3)),
                                [this] { act([this] { startRun(Command1); }); });
        }
    }

    // One random run: new box contents, maybe a new load, random clicks,
    // and a Start or Random click at the top; then whatever clicks remain
    // are handled outside the run, as an idle window would.
    void oneRun() {
        Combo1->setEditText(any(kSpeeds));
        Combo2->setEditText(randomCount());
        Check1->setChecked(chance(0.6));
        Check2->setChecked(chance(0.5));
        if (!loaded || chance(0.3)) {
            load();
            platform->runWhile([this] { return window->isLoading(); });
            checkInvariants();
        }
        const std::optional<double> speed = TypedNumber(Combo1->currentText());
        const double ms = std::max<double>(0, DurationMs(speed.value_or(0)));
        const double questions = std::clamp(expectedTotal().value_or(0), 0.0, 120.0);
        scheduleClicks(pick(0, 6), quint32(2 * ms * questions + 2));
        startRun(chance(0.5) ? Command1 : Command4);
        checkInvariants();
        for (;;) {
            platform->runUntilIdle();
            checkLoadDone();
            // Nothing is left to run: a run that goes on is one that the
            // pause holds, its wait's time over, or one that waits for the
            // teacher, who moves it on.
            if (failed || platform->endCalls > 0 || !drill().isRunning() ||
                drill().state() == Drill::State::Held)
                break;
            const std::optional<DrillWait>& wait = drill().currentWait();
            verify(wait && wait->isManual(),
                   "a run that the pause does not hold has its deadline in the queue, or "
                   "waits for the teacher");
            act([this] { rescue(); });
        }
    }

private slots:
    void initTestCase() {
        for (int k = 0; k < kPoolSize; ++k)
            pool << randomLine();
    }
    void cleanupTestCase() { closeWindow(); }

    void randomRunsKeepTheInvariants() {
        openModelWindow();
        bool ok = false;
        const double seconds = qEnvironmentVariableIntValue("KARINAM_MODEL_SECONDS", &ok);
        QElapsedTimer clock;
        clock.start();
        while (!failed && clock.elapsed() < (ok ? seconds : 3.0) * 1000) {
            ++iteration;
            try {
                oneRun();
                // The user quit: start again with a new window.
                if (platform->endCalls > 0) {
                    verify(!drill().isRunning(), "no run goes on after the program ended");
                    openModelWindow();
                }
            } catch (const std::logic_error& error) {
                QFAIL(qPrintable(QStringLiteral("run %1: %2").arg(iteration).arg(error.what())));
            }
        }
        qInfo("%d random runs (%d started, %d of them over a running one, %d of the marks, "
              "%d clicks, %d quits) in %.1f s",
              iteration, runs, restarts, markedRuns, clicks, exits, clock.elapsed() / 1000.0);
        QVERIFY(iteration > 0);
    }
};

QTEST_MAIN(TestModel)
#include "tst_model.moc"
