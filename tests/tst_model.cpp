// A randomized model test of runs: the real window on the fake platform,
// driven by random question files, counts, speeds and check boxes, and by
// random clicks (pause, steps, Start, Random, Load while enabled, the boxes)
// at random moments of random runs, nested runs included. After every click
// the test checks what must always hold, against a small model of what the
// window should show:
//
// - the question number is a whole number;
// - the pause display (Label6, Label7, Command5(0), Command5(1)) is shown
//   exactly while pauseFlag is 1;
// - Command6 is disabled from the start of a run until a run ends (an inner
//   run that ends enables it while the outer one goes on), and enabled
//   outside runs; Command1 and Command4 are enabled after a load and stay so
//   through runs; after a load Pause is disabled, the banners hidden;
// - questionTotal is the total of the run started last;
// - no more than Drill::kMaxDepth runs are in progress at once;
// - nothing is read or written outside the tables: slots 202 and 203 stay
//   empty, and the current line is always one of the lines the files held
//   (or empty). The sanitizer build catches any stray access as well.
//
// The random sequence is fixed, so a failure repeats; the message names the
// run. KARINAM_MODEL_SECONDS sets how long the test goes on (3 s by default).

#include "support/WindowDriver.h"
#include "text/TextHelpers.h"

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
// texts that read as 0 or less.
const QStringList kSpeeds = {"0",  "0.00025", "0.0005", "0.001",    "0.002",
                             "-1", "abc",     "",       "0.0000001"};
const QStringList kJunkCounts = {"",    "abc", "-3",  "7.5",  "0", "1e2", "すべて ",
                                 "101", "102", "150", " 2.5", ".", "-0"};

} // namespace

class TestModel : public QObject, WindowDriver {
    Q_OBJECT

    std::mt19937 random{20240607};

    QStringList pool;
    QSet<QString> knownTexts;

    // The model: what the window should show.
    bool loaded = false;     // the last load worked
    bool loadEnabled = true; // Command6
    bool justLoaded = false; // no run has started since the last load
    bool totalKnown = false; // a run has started in this window
    double lastTotal = 0;    // questionTotal of the run started last

    // Counters for the summary line.
    int runs = 0;
    int clicks = 0;
    int deepest = 0;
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
    Board* Picture1 = nullptr;
    std::array<QWidget*, 4> pauseDisplay{};
    std::array<QWidget*, 2> banners{};
    QWidget* mon0 = nullptr;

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
        QStringEncoder encoder("Shift_JIS");
        QByteArray bytes;
        lineCount = lines;
        for (int k = 0; k < lines; ++k) {
            const QString& line = pool[pick(0, kPoolSize - 1)];
            bytes += encoder(line);
            if (k + 1 < lines || chance(0.5)) {
                bytes += end;
                continue;
            }
            // The last line has no line end: an empty one is then no line.
            if (line.isEmpty())
                --lineCount;
            return bytes;
        }
        return bytes;
    }

    QString randomCount() {
        const int kind = pick(0, 9);
        if (kind < 3)
            return QStringLiteral("すべて");
        if (kind < 8)
            return QString::number(pick(0, 12));
        return any(kJunkCounts);
    }

    double expectedTotal() {
        const QString count = Combo2->currentText();
        if (Trim(count) == QStringLiteral("すべて"))
            return std::floor(window->questionBank().lineCount / 2.0) - 1;
        return NumberEntry(count);
    }

    // The window and its controls, on a new fake platform. It lists all the
    // names; then missing.txt is removed.
    void openModelWindow() {
        openWindow([](FakePlatform& fake) {
            for (const QString& name : kNames)
                fake.files[name] = QByteArray();
        });
        platform->files.remove(kMissing);
        Command1 = control<QPushButton>("Command1");
        Command3 = control<QPushButton>("Command3");
        Command4 = control<QPushButton>("Command4");
        Command6 = control<QPushButton>("Command6");
        Command5 = {control<QPushButton>("Command5(0)"), control<QPushButton>("Command5(1)")};
        Combo1 = control<QComboBox>("Combo1");
        Combo2 = control<QComboBox>("Combo2");
        Check1 = control<QCheckBox>("Check1");
        Check2 = control<QCheckBox>("Check2");
        File1 = control<QListWidget>("File1");
        Picture1 = control<Board>("Picture1");
        pauseDisplay = {control<QWidget>("Label6"), control<QWidget>("Label7"), Command5[0],
                        Command5[1]};
        banners = {control<QWidget>("Label2(0)"), control<QWidget>("Label2(1)")};
        mon0 = control<QWidget>("mon(0)");
        loaded = false;
        loadEnabled = true;
        justLoaded = false;
        totalKnown = false;
    }

    // Fails the whole test with the run and the invariant that broke; the
    // first failure ends the test.
    void verify(bool condition, const char* what) {
        if (condition || failed)
            return;
        failed = true;
        QFAIL(qPrintable(QStringLiteral("run %1, depth %2: %3")
                             .arg(iteration)
                             .arg(window->runState().runDepth())
                             .arg(QString::fromLatin1(what))));
    }

    // After the quit: no run goes on and nothing waits any more.
    void checkEnded() {
        verify(window->runState().runDepth() == 0, "no run goes on after the program ended");
    }

    void checkInvariants() {
        if (platform->endCalls > 0)
            return;
        const Drill& drill = window->runState();
        const double questionNo = drill.questionNumber();
        verify(std::isfinite(questionNo) && questionNo == std::floor(questionNo) && questionNo >= 0,
               "questionNo is a whole number, 0 or more");
        for (QWidget* widget : pauseDisplay)
            verify(widget->isVisible() == drill.isPaused(),
                   "the pause display is shown exactly while paused");
        verify(drill.runDepth() >= 0 && drill.runDepth() <= Drill::kMaxDepth,
               "no more runs in progress than the nesting bound");
        deepest = std::max(deepest, drill.runDepth());
        verify(Command6->isEnabled() == loadEnabled,
               "Command6 is disabled from a run's start until a run ends");
        if (drill.runDepth() == 0)
            verify(Command6->isEnabled(), "Command6 is enabled outside runs");
        verify(Command1->isEnabled() == loaded && Command4->isEnabled() == loaded,
               "Start and Random are enabled after a load, through runs");
        verify(banners[0]->isVisible() == !loaded && banners[1]->isVisible() == !loaded,
               "the banners are hidden after a load");
        verify(mon0->isVisible() == loaded, "the question rows are shown after a load");
        if (justLoaded)
            verify(!Command3->isEnabled() && !drill.isPaused(),
                   "after a load Pause is disabled and off");
        if (totalKnown)
            verify(drill.questionCount() == lastTotal,
                   "questionTotal is the total of the run started last");

        const QuestionBank& bank = window->questionBank();
        verify(bank.lineCount >= 0 && bank.lineCount <= kMaxLines, "lineCount is 0 to 201");
        for (int slot : {202, 203}) {
            const auto s = std::size_t(slot);
            verify(bank.lineText[s].isEmpty() && bank.mixText[s].isEmpty() &&
                       bank.lineClass[s] == LineClass::Expression &&
                       bank.mixClass[s] == LineClass::Expression,
                   "slots 202 and 203 are never written");
        }
        verify(knownTexts.contains(window->currentLine().text),
               "the current line is one the files held, or empty");
        for (const Board::Line& line : Picture1->lines())
            verify(!line.text.contains(u'∞') && !line.text.contains(QStringLiteral("nan")),
                   "the header shows finite numbers");
    }

    // A click that a user can make: on a button that is enabled and shown.
    bool clickable(QPushButton* button) { return button->isEnabled() && button->isVisible(); }

    // A pause with nothing scheduled would hold a run's pausable wait for
    // ever (the fake pump then throws). So whenever the pause is on in a run
    // and no click is due, a rescue is scheduled: resume, or, when the pause
    // button is disabled (the last question came while paused), start a
    // short run with waits, which enables it, as a user would. Outside runs
    // a pause holds nothing, until a run is about to start.
    void ensureProgress(bool runStarting = false) {
        const Drill& drill = window->runState();
        if (drill.isPaused() && (runStarting || drill.runDepth() > 0) && !platform->pending() &&
            platform->endCalls == 0)
            platform->after(quint32(pick(0, 5)), [this] { act([this] { rescue(); }); });
    }
    void rescue() {
        if (!window->runState().isPaused())
            return;
        if (clickable(Command3)) {
            Command3->click();
            return;
        }
        if (clickable(Command1) && window->runState().runDepth() < Drill::kMaxDepth) {
            Combo1->setEditText(QStringLiteral("0.00025"));
            Combo2->setEditText(QStringLiteral("5"));
            startRun(Command1);
            return;
        }
        // Nothing else can end the pause: the user would have to quit.
        ++exits;
        QPushButton* exit = control<QPushButton>("Command2");
        exit->click();
    }

    // Start or Random: a run begins when the button is enabled and the
    // nesting bound is not reached, and lasts until the click returns.
    void startRun(QPushButton* button) {
        if (!clickable(button))
            return;
        const bool starts = window->runState().runDepth() < Drill::kMaxDepth;
        if (starts) {
            ++runs;
            loadEnabled = false;
            justLoaded = false;
            totalKnown = true;
            lastTotal = expectedTotal();
        }
        ensureProgress(starts);
        button->click();
        if (starts)
            loadEnabled = true;
    }

    void load() {
        if (!clickable(Command6))
            return;
        const QString name = any(kNames);
        int lineCount = 0;
        if (name != kMissing)
            platform->files[name] = randomFile(lineCount);
        File1->findItems(name, Qt::MatchExactly).first()->setSelected(true);
        const QuestionBank before = window->questionBank();
        Command6->click();
        loaded = name != kMissing;
        justLoaded = true;
        if (loaded) {
            verify(window->questionBank().lineCount == std::min(lineCount, kMaxLines),
                   "a load reads the lines of the file, at most 201");
            return;
        }
        const QuestionBank& after = window->questionBank();
        verify(after.lineCount == before.lineCount && after.lineText == before.lineText &&
                   after.mixText == before.mixText,
               "a failed load keeps the bank");
    }

    void randomClick() {
        switch (pick(0, 11)) {
        case 0:
        case 1:
            if (clickable(Command3))
                Command3->click();
            break;
        case 2:
        case 3:
            if (clickable(Command5[0]))
                Command5[0]->click();
            break;
        case 4:
        case 5:
            if (clickable(Command5[1]))
                Command5[1]->click();
            break;
        case 6:
            startRun(Command1);
            break;
        case 7:
            startRun(Command4);
            break;
        case 8:
            load();
            break;
        case 9:
            Check1->setChecked(chance(0.5));
            Check2->setChecked(chance(0.5));
            break;
        case 10:
            Combo1->setEditText(any(kSpeeds));
            break;
        default:
            Combo2->setEditText(randomCount());
        }
    }

    // Runs one scheduled action as the event pump would, then checks.
    void act(const std::function<void()>& action) {
        // Once the rescue has quit, the program is over: nothing more is
        // clicked in this window.
        if (failed || platform->endCalls > 0)
            return;
        ++clicks;
        action();
        checkInvariants();
        ensureProgress();
    }

    // Schedules `count` random clicks over the next `horizon` milliseconds,
    // and now and then a burst of Start clicks that nest runs deeply.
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
            checkInvariants();
        }
        const double ms = std::max<double>(0, DurationMs(NumberEntry(Combo1->currentText())));
        const double questions = std::clamp(expectedTotal(), 0.0, 120.0);
        scheduleClicks(pick(0, 6), quint32(2 * ms * questions + 2));
        startRun(chance(0.5) ? Command1 : Command4);
        checkInvariants();
        while (!failed && platform->endCalls == 0 && platform->pending())
            platform->pumpEvents(-1);
    }

private slots:
    void initTestCase() {
        knownTexts.insert(QString());
        for (int k = 0; k < kPoolSize; ++k) {
            const QString line = randomLine();
            pool << line;
            const Line stored = Classify(line);
            knownTexts.insert(stored.text);
            knownTexts.insert(Trim(stored.text));
        }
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
                // The rescue had to quit: start again with a new window.
                if (platform->endCalls > 0) {
                    checkEnded();
                    openModelWindow();
                }
            } catch (const std::logic_error& error) {
                QFAIL(qPrintable(QStringLiteral("run %1: %2").arg(iteration).arg(error.what())));
            }
        }
        qInfo("%d random runs (%d started, %d clicks, deepest nesting %d, %d quits) in %.1f s",
              iteration, runs, clicks, deepest, exits, clock.elapsed() / 1000.0);
        QVERIFY(iteration > 0);
    }
};

QTEST_MAIN(TestModel)
#include "tst_model.moc"
