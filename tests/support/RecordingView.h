#pragma once

#include "drill/DrillView.h"
#include "platform/FakePlatform.h"
#include "text/TextHelpers.h"

#include <QString>
#include <QStringList>

#include <optional>

/// A DrillView for tests: it keeps what a drill has shown, offers the
/// settings that a drill reads, and logs every call in order, so a test can
/// check both the state of a phase and the order of the steps. It draws
/// nothing and lays nothing out.
///
/// Log entries, one per call: "pause open", "pause closed", "load open",
/// "load closed", "paused", "running", "resume 5" (the question to resume
/// from), "hide answer", "header 1/10", "question L2 2" and "answer L3 0"
/// (text and class), "present", "wait question 0-4000" and "wait answer 4000-8000 held"
/// (start and deadline in ms of the fake clock; "wait question 0-teacher" for
/// a wait that lasts until the teacher moves on; or "wait none"), "coming
/// answer L3, 2 L4 L5" (the question's own answer, then the next question's
/// number, question and answer; either may be missing) and "coming none",
/// "refused speed", "refused negative speed", "refused count", "refused
/// count below 1 or not whole", "refused pairs", "refused marks"; reads of
/// the settings are logged as "read speed", "read count",
/// "read answers", "read sound". attach() adds "beep" from a FakePlatform,
/// and stamps every entry with its fake time. The moment of showing that
/// present() returns is the platform's clock.
class RecordingView : public DrillView {
public:
    // The settings; a test may change them mid-run. None is what a box that
    // holds no number gives.
    std::optional<double> chosenSpeed = 1;
    std::optional<QuestionCount> chosenCount = QuestionCount::all();
    bool answers = false;
    bool silent = false;

    // What the drill has shown; the starting values are those after a load.
    bool pauseAvailable = false;
    bool loadAvailable = true;
    bool pausedShown = false;
    qint64 resumeFrom = 0;
    bool answerShown = true;
    bool answerInColour = false;
    QString header;
    QString questionText;
    QString answerText;
    std::optional<DrillWait> wait;
    ComingLines coming;
    QList<StartProblem> refusals;

    /// Every call in order, and the fake time of each when attached.
    mutable QStringList log;
    mutable QList<qint64> times;

    /// The clock of `platform` for the moments of showing.
    explicit RecordingView(Platform& platform) : clock(&platform) {}

    /// Logs the fake's beeps too and stamps entries with its clock.
    void attach(FakePlatform& fake) {
        clock = &fake;
        stamps = &fake;
        fake.onBeep = [this] { record(QStringLiteral("beep")); };
    }

    /// The entries that begin with one of `prefixes`, in order.
    QStringList only(const QStringList& prefixes) const {
        QStringList kept;
        for (const QString& entry : log) {
            for (const QString& prefix : prefixes) {
                if (entry.startsWith(prefix)) {
                    kept << entry;
                    break;
                }
            }
        }
        return kept;
    }
    /// The entries with `prefix` taken off, of those that begin with it.
    QStringList strip(const QString& prefix) const {
        QStringList kept;
        for (const QString& entry : log) {
            if (entry.startsWith(prefix))
                kept << entry.mid(prefix.size());
        }
        return kept;
    }
    /// The fake time of the first entry equal to `entry`, or -1.
    qint64 timeOf(const QString& entry) const {
        const qsizetype at = log.indexOf(entry);
        return at < 0 || at >= times.size() ? -1 : times[at];
    }

    void showHeader(qint64 questionNo, qint64 total) override {
        header = Trim(NumberText(questionNo)) + u'/' + Trim(NumberText(total));
        record(QStringLiteral("header ") + header);
    }
    void showQuestion(const Line& line) override {
        questionText = line.text;
        // Laying out a question blanks the answer rows as well.
        answerText.clear();
        record(QStringLiteral("question %1 %2").arg(line.text).arg(int(line.lineClass)));
    }
    void showAnswer(const Line& line) override {
        answerShown = true;
        answerInColour = true;
        answerText = line.text;
        record(QStringLiteral("answer %1 %2").arg(line.text).arg(int(line.lineClass)));
    }
    void hideAnswer() override {
        answerShown = false;
        record(QStringLiteral("hide answer"));
    }
    qint64 present() override {
        record(QStringLiteral("present"));
        return clock->monotonicNs();
    }
    void showWait(const std::optional<DrillWait>& shown) override {
        wait = shown;
        if (!wait) {
            record(QStringLiteral("wait none"));
            return;
        }
        record(QStringLiteral("wait %1 %2-%3%4")
                   .arg(wait->of == DrillWait::Of::Question ? "question" : "answer")
                   .arg(wait->startNs / 1'000'000)
                   .arg(wait->deadlineNs ? QString::number(*wait->deadlineNs / 1'000'000)
                                         : QStringLiteral("teacher"))
                   .arg(wait->held ? " held" : ""));
    }
    void showComing(const ComingLines& shown) override {
        coming = shown;
        QStringList parts;
        if (coming.answer)
            parts << QStringLiteral("answer ") + coming.answer->text;
        if (coming.next)
            parts << QStringLiteral("%1 %2 %3")
                         .arg(Trim(NumberText(coming.next->number)), coming.next->question.text,
                              coming.next->answer.text);
        record(QStringLiteral("coming ") +
               (parts.isEmpty() ? QStringLiteral("none") : parts.join(QStringLiteral(", "))));
    }
    void setPauseAvailable(bool available) override {
        pauseAvailable = available;
        record(available ? QStringLiteral("pause open") : QStringLiteral("pause closed"));
    }
    void setLoadAvailable(bool available) override {
        loadAvailable = available;
        record(available ? QStringLiteral("load open") : QStringLiteral("load closed"));
    }
    void showPaused(bool paused) override {
        pausedShown = paused;
        record(paused ? QStringLiteral("paused") : QStringLiteral("running"));
    }
    void showResumeFrom(qint64 questionNo) override {
        resumeFrom = questionNo;
        record(QStringLiteral("resume ") + Trim(NumberText(questionNo)));
    }
    void refuseStart(StartProblem problem) override {
        refusals << problem;
        switch (problem) {
        case StartProblem::SpeedIsNoNumber:
            record(QStringLiteral("refused speed"));
            break;
        case StartProblem::SpeedIsNegative:
            record(QStringLiteral("refused negative speed"));
            break;
        case StartProblem::CountIsNoNumber:
            record(QStringLiteral("refused count"));
            break;
        case StartProblem::CountIsNotPositiveWhole:
            record(QStringLiteral("refused count below 1 or not whole"));
            break;
        case StartProblem::CountIsTooLarge:
            record(QStringLiteral("refused count too large"));
            break;
        case StartProblem::NoCompletePair:
            record(QStringLiteral("refused pairs"));
            break;
        case StartProblem::NoMarkedPair:
            record(QStringLiteral("refused marks"));
            break;
        }
    }
    std::optional<double> speed() const override {
        record(QStringLiteral("read speed"));
        return chosenSpeed;
    }
    std::optional<QuestionCount> count() const override {
        record(QStringLiteral("read count"));
        return chosenCount;
    }
    bool answersOn() const override {
        record(QStringLiteral("read answers"));
        return answers;
    }
    bool soundOff() const override {
        record(QStringLiteral("read sound"));
        return silent;
    }

private:
    Platform* clock;
    FakePlatform* stamps = nullptr;

    void record(const QString& entry) const {
        log << entry;
        if (stamps)
            times << stamps->nowMs();
    }
};
