#pragma once

#include "drill/DrillHost.h"
#include "platform/FakePlatform.h"

#include <QString>
#include <QStringList>

#include <functional>

/// A DrillHost for tests: it keeps the state of the controls that a drill
/// changes, offers the texts and ticks that a drill reads, and logs every
/// call in order, so a test can check both the states of a phase and the
/// order of the steps. It draws nothing and lays nothing out.
///
/// Log entries, one per call: "command3 on", "command6 off", "pause shown",
/// "pause hidden", "label7 第 5問から", "hide answers", "show answers blue",
/// "clear", "draw 55 50 5 No. 1 ", "question L2 2" (text and class),
/// "answer L3 0"; reads of the boxes are logged as "read speed", "read count",
/// "read answers", "read sound". attach() adds "beep" and "pump 4000" (the
/// limit) from a FakePlatform, and stamps every entry with its fake time.
class RecordingHost : public DrillHost {
public:
    // What the boxes and check boxes hold; a test may change them mid-run.
    QString speed = QStringLiteral("1");
    QString count = QStringLiteral("すべて");
    bool answers = false;
    bool silent = false;

    // The controls as the drill left them; the starting values are those
    // after a load.
    bool command3Enabled = false;
    bool command6Enabled = true;
    bool pauseDisplayShown = false;
    QString label7 = QStringLiteral("第　　問から");
    bool answerRowsShown = true;
    bool answerRowsBlue = false;
    QStringList picture;
    QString questionText;
    QString answerText;

    /// Every call in order, and the fake time of each when attached. The
    /// reads are const calls of the interface and are logged too.
    mutable QStringList log;
    mutable QList<quint32> times;
    /// Called after every logged entry, with it: lets a test act at a step
    /// ("click Start when question 3 is laid out").
    std::function<void(const QString& entry)> onEntry;

    /// Logs the fake's beeps and pump calls too and stamps entries with its
    /// clock.
    void attach(FakePlatform& fake) {
        clock = &fake;
        fake.onBeep = [this] { record(QStringLiteral("beep")); };
        fake.onPump = [this](qint64 limit) { record(QStringLiteral("pump %1").arg(limit)); };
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
        return at < 0 || at >= times.size() ? -1 : qint64(times[at]);
    }

    void setCommand3Enabled(bool enabled) override {
        command3Enabled = enabled;
        record(enabled ? QStringLiteral("command3 on") : QStringLiteral("command3 off"));
    }
    void setCommand6Enabled(bool enabled) override {
        command6Enabled = enabled;
        record(enabled ? QStringLiteral("command6 on") : QStringLiteral("command6 off"));
    }
    void setPauseDisplayShown(bool shown) override {
        pauseDisplayShown = shown;
        record(shown ? QStringLiteral("pause shown") : QStringLiteral("pause hidden"));
    }
    void setLabel7Caption(const QString& caption) override {
        label7 = caption;
        record(QStringLiteral("label7 ") + caption);
    }
    void hideAnswerRows() override {
        answerRowsShown = false;
        record(QStringLiteral("hide answers"));
    }
    void showAnswerRowsBlue() override {
        answerRowsShown = true;
        answerRowsBlue = true;
        record(QStringLiteral("show answers blue"));
    }
    void clearPicture() override {
        picture.clear();
        record(QStringLiteral("clear"));
    }
    void drawPictureLine(int pointSize, int x, int y, const QString& line) override {
        picture << line;
        record(QStringLiteral("draw %1 %2 %3 ").arg(pointSize).arg(x).arg(y) + line);
    }
    QString speedText() const override {
        record(QStringLiteral("read speed"));
        return speed;
    }
    QString countText() const override {
        record(QStringLiteral("read count"));
        return count;
    }
    bool answersOn() const override {
        record(QStringLiteral("read answers"));
        return answers;
    }
    bool soundOff() const override {
        record(QStringLiteral("read sound"));
        return silent;
    }
    void layoutQuestion(const QString& text, qint16 lineClass) override {
        questionText = text;
        // The question layout blanks the answer rows as well.
        answerText.clear();
        record(QStringLiteral("question %1 %2").arg(text).arg(lineClass));
    }
    void layoutAnswer(const QString& text, qint16 lineClass) override {
        answerText = text;
        record(QStringLiteral("answer %1 %2").arg(text).arg(lineClass));
    }

private:
    FakePlatform* clock = nullptr;

    void record(const QString& entry) const {
        log << entry;
        if (clock)
            times << clock->now;
        if (onEntry)
            onEntry(entry);
    }
};
