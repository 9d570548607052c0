#include "board/TimeBar.h"

#include "board/TeacherPhase.h"
#include "messages/Messages.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionProgressBar>

#include <algorithm>
#include <utility>

TimeBar::TimeBar(Platform& platform, QWidget* parent) : QProgressBar(parent), platform(platform) {
    setRange(0, kFull);
    setValue(0);
    setTextVisible(true);
    setAlignment(Qt::AlignCenter);
    setFormat(QString());
}

TimeBar::~TimeBar() {
    platform.cancel(nextStep);
}

void TimeBar::showWait(const std::optional<DrillWait>& next) {
    if (next == wait)
        return;
    wait = next;
    step();
    // The progress bar's value, for what reads it (accessibility), once
    // for each wait: each of its changes repaints the whole bar.
    QProgressBar::setValue(shown);
}

void TimeBar::showPaused(std::optional<qint64> resumeFrom) {
    if (resumeFrom == pausedFrom)
        return;
    pausedFrom = resumeFrom;
    step();
}

void TimeBar::showEvent(QShowEvent* event) {
    // Every pixel is the bar's own: its corners are painted in the colour
    // behind it, so nothing behind it is painted at each step. Set here,
    // after the style's polish, which clears it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QProgressBar::showEvent(event);
    step();
}

void TimeBar::hideEvent(QHideEvent* event) {
    QProgressBar::hideEvent(event);
    platform.cancel(std::exchange(nextStep, 0));
}

void TimeBar::step() {
    platform.cancel(std::exchange(nextStep, 0));
    if (!wait) {
        show(0, QString());
        return;
    }
    // A paused run looks paused: the time left of a wait that the pause
    // does not hold would count down as if the drill went on.
    if (pausedFrom) {
        show(shown, TeacherPhaseText(TeacherPhase::Paused, *pausedFrom));
        return;
    }
    if (wait->isManual()) {
        show(kFull, TimeLeftText(*wait, 0));
        return;
    }
    const qint64 now = platform.monotonicNs();
    const qint64 length = *wait->deadlineNs - wait->startNs;
    const qint64 left = std::max<qint64>(*wait->deadlineNs - now, 0);
    show(length > 0 ? int(left * kFull / length) : 0, TimeLeftText(*wait, left));
    // Nothing moves once the deadline has passed, nor in a bar not shown.
    if (left == 0 || !isVisible())
        return;
    // The next step, or when it comes sooner the deadline itself, just after
    // the drill's own call then: that tells a new wait, the question's or
    // the answer's, which makes this step moot, and it is shown first. A
    // wait that the pause holds past its deadline is told nothing new, and
    // the bar empties then.
    // The steps before it need no precision, and are not worth the
    // processor time that the drill's deadlines take to be met exactly.
    const qint64 stepAt = now + kStepMs * 1'000'000;
    const auto next = [this] {
        nextStep = 0;
        step();
    };
    nextStep = stepAt <= *wait->deadlineNs ? platform.scheduleRelaxed(stepAt, next)
                                           : platform.schedule(*wait->deadlineNs + 1, next);
}

void TimeBar::show(int value, const QString& text) {
    if (value == shown && text == words.text())
        return;
    QRegion dirty;
    if (value != shown) {
        // The end of the filled part moved: the columns between, with the
        // style's lines at the end.
        const int from = filledWidth(shown);
        const int to = filledWidth(value);
        dirty += QRect(std::min(from, to) - 3, 0, std::abs(from - to) + 6, height());
        shown = value;
    }
    if (text != words.text()) {
        dirty += wordsRect();
        words = QStaticText(text);
        words.setTextFormat(Qt::PlainText);
        words.prepare(QTransform(), font());
        dirty += wordsRect();
    } else if (!text.isEmpty()) {
        // Their colours change where the end crosses them.
        dirty += wordsRect() & dirty.boundingRect();
    }
    update(dirty);
}

int TimeBar::filledWidth(int value) const {
    return int(qint64(std::clamp(value, 0, kFull)) * width() / kFull);
}

// Where the words begin, centred as the style centres them.
QPointF TimeBar::wordsAt() const {
    const QSizeF size = words.size();
    return {(width() - size.width()) / 2, (height() - size.height()) / 2};
}

// The pixels that the words may touch.
QRect TimeBar::wordsRect() const {
    if (words.text().isEmpty())
        return {};
    return QRectF(wordsAt(), words.size()).toAlignedRect().adjusted(-1, -1, 1, 1);
}

void TimeBar::changeEvent(QEvent* event) {
    QProgressBar::changeEvent(event);
    // New colours, face or style make new pictures and words.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange ||
        event->type() == QEvent::StyleChange) {
        madeFor = QSize();
        words = QStaticText(words.text());
        words.setTextFormat(Qt::PlainText);
        words.prepare(QTransform(), font());
        update();
    }
    if (event->type() == QEvent::StyleChange)
        setAttribute(Qt::WA_OpaquePaintEvent);
}

// The style's bar without its words, empty and full, on the colour behind
// the bar.
void TimeBar::makePictures() {
    const qreal ratio = devicePixelRatioF();
    if (madeFor == size() && madeAtRatio == ratio)
        return;
    madeFor = size();
    madeAtRatio = ratio;
    for (QPixmap* picture : {&empty, &full}) {
        QStyleOptionProgressBar option;
        initStyleOption(&option);
        option.minimum = 0;
        option.maximum = kFull;
        option.textVisible = false;
        option.text.clear();
        option.progress = picture == &full ? kFull : 0;
        *picture = QPixmap(size() * ratio);
        picture->setDevicePixelRatio(ratio);
        picture->fill(palette().color(QPalette::Window));
        QPainter painter(picture);
        style()->drawControl(QStyle::CE_ProgressBar, &option, &painter, this);
    }
}

void TimeBar::paintEvent(QPaintEvent* event) {
    makePictures();
    QPainter painter(this);
    painter.setClipRegion(event->region());
    const QRect whole = rect();
    const int filled = filledWidth(shown);
    // The empty bar, and over it as much of the full one as the time left,
    // ended as the style ends a bar that is not full: its edge and a faint
    // shadow.
    painter.drawPixmap(0, 0, empty);
    if (filled > 0) {
        painter.drawPixmap(QRectF(0, 0, filled, whole.height()), full,
                           QRectF(0, 0, filled * madeAtRatio, whole.height() * madeAtRatio));
        if (shown < kFull) {
            painter.setPen(palette().color(QPalette::Highlight).darker(140));
            painter.drawLine(filled - 1, 1, filled - 1, whole.height() - 2);
            QColor shadow(Qt::black);
            shadow.setAlpha(35);
            painter.setPen(shadow);
            painter.drawLine(filled, 1, filled, whole.height() - 2);
        }
    }
    if (words.text().isEmpty())
        return;
    // Light over the filled part and dark over the rest, as the style has
    // them.
    const QPointF at = wordsAt();
    const QRegion& region = event->region();
    painter.setFont(font());
    painter.setClipRegion(region & QRect(0, 0, filled, whole.height()));
    painter.setPen(palette().color(QPalette::HighlightedText));
    painter.drawStaticText(at, words);
    painter.setClipRegion(region & QRect(filled, 0, whole.width() - filled, whole.height()));
    painter.setPen(palette().color(QPalette::Text));
    painter.drawStaticText(at, words);
}
