#include "board/TimeBar.h"

#include "board/TeacherPhase.h"
#include "messages/Messages.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionProgressBar>

#include <algorithm>
#include <cmath>
#include <tuple>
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

void TimeBar::step(Paint paint) {
    platform.cancel(std::exchange(nextStep, 0));
    if (!wait) {
        show(0, QString(), paint);
        return;
    }
    // A paused run looks paused: the time left of a wait that the pause
    // does not hold would count down as if the drill went on.
    if (pausedFrom) {
        show(shown, TeacherPhaseText(TeacherPhase::Paused, *pausedFrom), paint);
        return;
    }
    if (wait->isManual()) {
        show(kFull, TimeLeftText(*wait, 0), paint);
        return;
    }
    const qint64 now = platform.monotonicNs();
    const qint64 length = *wait->deadlineNs - wait->startNs;
    const qint64 left = std::max<qint64>(*wait->deadlineNs - now, 0);
    show(length > 0 ? int(left * kFull / length) : 0, TimeLeftText(*wait, left), paint);
    // Nothing moves once the deadline has passed, nor in a bar not shown.
    if (left == 0 || !isVisible())
        return;
    // The next step when the words change, as the time left crosses the
    // next whole tenth: the end of the bar moves then too. Before that
    // nothing is worth a wake: at waits of a second the end moves a pixel
    // every few milliseconds, and ten steps a second are as many as the
    // words need. The last, at the deadline itself, comes just after the
    // drill's own call: that tells a new wait, the question's or the
    // answer's, which makes this step moot, and it is shown first. A wait
    // that the pause holds past its deadline is told nothing new, and the
    // bar empties then.
    // The steps before it need no precision, and are not worth the
    // processor time that the drill's deadlines take to be met exactly.
    const qint64 nextTenth = (left - 1) / kTenthNs * kTenthNs;
    // A step within the wait paints at once; the one at the deadline, which
    // comes beside the drill's own paint of what follows, with the window.
    const auto next = [this](Paint paint) {
        return [this, paint] {
            nextStep = 0;
            step(paint);
        };
    };
    nextStep = nextTenth > 0
                   ? platform.scheduleRelaxed(*wait->deadlineNs - nextTenth, next(Paint::Now))
                   : platform.schedule(*wait->deadlineNs + 1, next(Paint::Later));
}

void TimeBar::show(int value, const QString& text, Paint paint) {
    if (value == shown && text == words.text())
        return;
    // One rectangle, however many parts changed: the painter clips a paint
    // of one rectangle far more cheaply than one of a region.
    QRect dirty;
    if (value != shown) {
        // The end of the filled part moved: the columns between, with the
        // style's lines at the end.
        const int from = filledWidth(shown);
        const int to = filledWidth(value);
        dirty |= QRect(std::min(from, to) - 3, 0, std::abs(from - to) + 6, height());
        shown = value;
    }
    if (text != words.text()) {
        dirty |= wordsRect();
        words = laidOut(text);
        dirty |= wordsRect();
    } else if (!text.isEmpty()) {
        // Their colours change where the end crosses them.
        dirty |= wordsRect() & dirty;
    }
    // A step paints at once, in the call that its wake made: a change
    // posted for later would take another turn of the event loop. What the
    // drill shows anew, the board first, is painted with the rest of the
    // window.
    if (paint == Paint::Now)
        repaint(dirty);
    else
        update(dirty);
}

// Laying out the words is most of what a step would cost, and the same
// few texts come back at every wait ("あと 0.9 秒"): each is laid out once,
// up to a bound for the texts of waits of minutes.
QStaticText TimeBar::laidOut(const QString& text) {
    if (const auto found = kept.constFind(text); found != kept.cend())
        return *found;
    if (kept.size() >= kKeptTexts)
        kept.clear();
    QStaticText made(text);
    made.setTextFormat(Qt::PlainText);
    made.prepare(QTransform(), font());
    kept.insert(text, made);
    return made;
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
        kept.clear();
        drawn.clear();
        words = laidOut(words.text());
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
    drawn.clear();
    edge = palette().color(QPalette::Highlight).darker(140);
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
    const QRect area = event->rect();
    const QRect whole = rect();
    const int filled = filledWidth(shown);
    // As much of the full bar as the time left and the empty one after it,
    // each copied only where the area needs it, ended as the style ends a
    // bar that is not full: its edge and a faint shadow.
    const QRect lit = area & QRect(0, 0, filled, whole.height());
    const QRect unlit = area & QRect(filled, 0, whole.width() - filled, whole.height());
    const auto copy = [&](const QPixmap& picture, const QRect& part) {
        painter.drawPixmap(QRectF(part), picture,
                           QRectF(part.x() * madeAtRatio, part.y() * madeAtRatio,
                                  part.width() * madeAtRatio, part.height() * madeAtRatio));
    };
    if (!unlit.isEmpty())
        copy(empty, unlit);
    if (!lit.isEmpty())
        copy(full, lit);
    // Each a column of pixels, filled within the area: no pen, no clip.
    if (filled > 0 && shown < kFull) {
        const auto line = [&](int x, const QColor& colour) {
            if (const QRect column = area & QRect(x, 1, 1, whole.height() - 2); !column.isEmpty())
                painter.fillRect(column, colour);
        };
        line(filled - 1, edge);
        line(filled, QColor(0, 0, 0, 35));
    }
    if (words.text().isEmpty())
        return;
    // Light over the filled part and dark over the rest, as the style has
    // them: copied from the words' pictures, or drawn over the bar where its
    // end is among the words, and on a screen scaled by a fraction, where
    // the glyphs of a picture would fall on other fractions of a pixel than
    // those drawn in place.
    const QRect wordsArea = wordsRect() & whole;
    const bool endAmongWords = filled > 0 && shown < kFull && wordsArea.left() <= filled &&
                               wordsArea.right() >= filled - 1;
    if (wordsArea.isEmpty())
        return;
    if (!endAmongWords && madeAtRatio == std::floor(madeAtRatio)) {
        const Drawn& both = drawnWords(wordsArea);
        const auto copyWords = [&](const QPixmap& picture, const QRect& part) {
            const QRectF from((part.x() - wordsArea.x()) * madeAtRatio,
                              (part.y() - wordsArea.y()) * madeAtRatio, part.width() * madeAtRatio,
                              part.height() * madeAtRatio);
            painter.drawPixmap(QRectF(part), picture, from);
        };
        if (const QRect part = wordsArea & lit; !part.isEmpty())
            copyWords(both.overFull, part);
        if (const QRect part = wordsArea & unlit; !part.isEmpty())
            copyWords(both.overEmpty, part);
        return;
    }
    painter.setFont(font());
    for (const auto& [part, role] : {std::pair(wordsArea & lit, QPalette::HighlightedText),
                                     std::pair(wordsArea & unlit, QPalette::Text)}) {
        if (part.isEmpty())
            continue;
        painter.setClipRect(part);
        painter.setPen(palette().color(role));
        painter.drawStaticText(wordsAt(), words);
    }
}

// The words shown now, drawn once over each picture of the bar in the
// rectangle `where` and kept: what the paint would draw there, copied.
const TimeBar::Drawn& TimeBar::drawnWords(const QRect& where) {
    if (const auto found = drawn.constFind(words.text()); found != drawn.cend())
        return *found;
    if (drawn.size() >= kDrawnTexts)
        drawn.clear();
    Drawn made;
    const QRect pixels(QPointF(where.topLeft() * madeAtRatio).toPoint(),
                       QSizeF(QSizeF(where.size()) * madeAtRatio).toSize());
    for (const auto& [picture, from, role] :
         {std::tuple(&made.overFull, &full, QPalette::HighlightedText),
          std::tuple(&made.overEmpty, &empty, QPalette::Text)}) {
        *picture = from->copy(pixels);
        picture->setDevicePixelRatio(madeAtRatio);
        QPainter painter(picture);
        painter.setFont(font());
        painter.setPen(palette().color(role));
        painter.drawStaticText(wordsAt() - where.topLeft(), words);
    }
    return *drawn.insert(words.text(), made);
}
