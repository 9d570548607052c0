#pragma once

#include "drill/DrillView.h"
#include "platform/Platform.h"

#include <QHash>
#include <QPixmap>
#include <QProgressBar>
#include <QStaticText>

#include <optional>

/// The time left in the wait in progress, for the teacher: a bar that
/// empties towards the wait's deadline, with a few words on it ("あと 2.4
/// 秒", "停止中　第 3問から", "PageDown で次へ"). It moves on the platform's
/// clock, a step each time the time left crosses a whole tenth of a second
/// (when its words change) while the wait has time left and the bar is
/// shown, and schedules nothing otherwise: not while the run is paused, not
/// for a wait that lasts until the teacher moves on, nor once the deadline
/// has passed.
///
/// It paints itself from two pictures of the style's bar, empty and full,
/// made once for its size and colours, and its words laid out once for each
/// text and kept, with pictures of them drawn over each of the two: a step
/// repaints, at once, only the one rectangle around the columns that the
/// bar's end crossed and the words, and nothing behind the bar (it is
/// opaque); only where the end crosses the words are they drawn anew. The
/// progress bar's own value follows the wait as it is shown, not each step,
/// which would repaint it whole; what it draws and says (text()) follows
/// each step. It does not show a busy bar nor stand upright.
class TimeBar : public QProgressBar {
    Q_OBJECT
public:
    /// The bar's steps: its value runs from kFull at the wait's start to 0
    /// at its deadline.
    static constexpr int kFull = 1000;

    TimeBar(Platform& platform, QWidget* parent);
    ~TimeBar() override;

    /// Shows `wait`; none empties the bar.
    void showWait(const std::optional<DrillWait>& wait);
    /// While the run is paused, the question it goes on from: the bar stands
    /// where it was and reads 停止中 with that question, whatever the wait
    /// does meanwhile; none lets it follow the wait again.
    void showPaused(std::optional<qint64> resumeFrom);

    /// The words on the bar now.
    QString text() const override { return words.text(); }
    /// Where the bar is now, from kFull down to 0.
    int shownValue() const { return shown; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    Platform& platform;
    std::optional<DrillWait> wait;
    std::optional<qint64> pausedFrom;
    Platform::TimerId nextStep = 0;

    // The style's bar, empty and full, and what they were made for.
    QPixmap empty;
    QPixmap full;
    QSize madeFor;
    qreal madeAtRatio = 0;
    // The line at the end of the filled part, in the style's colour.
    QColor edge;
    // What the bar shows, and its words as laid out.
    int shown = 0;
    QStaticText words;
    // The words of every text shown so far, laid out in the bar's face.
    static constexpr qsizetype kKeptTexts = 1024;
    QHash<QString, QStaticText> kept;
    // The words drawn over the full bar and over the empty one, cut to the
    // pixels that they may touch, for the pictures as they are made: the
    // texts of waits of up to about ten seconds, each repeated at every
    // wait, a few kilobytes each.
    struct Drawn {
        QPixmap overFull;
        QPixmap overEmpty;
    };
    static constexpr qsizetype kDrawnTexts = 100;
    QHash<QString, Drawn> drawn;

    // Whether a change paints at once or with the rest of the window.
    enum class Paint { Now, Later };
    void step(Paint paint = Paint::Later);
    void show(int value, const QString& text, Paint paint);
    void makePictures();
    const Drawn& drawnWords(const QRect& where);
    QStaticText laidOut(const QString& text);
    int filledWidth(int value) const;
    QPointF wordsAt() const;
    QRect wordsRect() const;
};
