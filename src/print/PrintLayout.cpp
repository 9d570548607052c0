#include "print/PrintLayout.h"

#include "layout/Layout.h"
#include "paint/Design.h"
#include "paint/Fonts.h"
#include "paint/RowPainter.h"
#include "text/TextHelpers.h"

#include <QFont>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <array>
#include <limits>

namespace {

// The cards: 2 columns and 4 rows inside margins that are the same on the
// left and the right, so that the grid of a back page, flipped on the long
// edge, lies on the grid of its front.
constexpr int kCardColumns = 2;
constexpr int kCardRows = 4;
constexpr int kCardsPerPage = kCardColumns * kCardRows;
constexpr qreal kCardSideMargin = 10;
constexpr qreal kCardTopMargin = 12;
// Inside a card, the room that its rows keep from the cut lines, and the
// corner where its number stands.
constexpr qreal kCardPadding = 7;
constexpr qreal kCardNumberInset = 2.5;
constexpr qreal kCardNumberPoints = 7;
constexpr qreal kCutLineWidth = 0.25;
const QColor kCutLineGrey(160, 160, 160);
const QColor kNumberGrey(90, 90, 90);

// The worksheet, in millimetres of A4: 20 questions a page, 10 in each of
// two columns, each with its number, its question and a box for the answer.
constexpr int kSheetRows = 10;
constexpr int kSheetColumns = 2;
constexpr int kSheetPerPage = kSheetRows * kSheetColumns;
constexpr qreal kSheetSideMargin = 15;
constexpr qreal kSheetTitleTop = 12;
constexpr qreal kSheetTitleHeight = 14;
constexpr qreal kSheetSubtitleHeight = 8;
constexpr qreal kSheetHeaderTop = 41;
constexpr qreal kSheetHeaderHeight = 10;
constexpr qreal kSheetRuleAt = 56;
constexpr qreal kSheetItemsTop = 60;
constexpr qreal kSheetBottomMargin = 12;
constexpr qreal kSheetNumberWidth = 11;
constexpr qreal kSheetQuestionWidth = 50;
constexpr qreal kSheetAnswerGap = 2;
constexpr qreal kSheetAnswerWidth = 25;
constexpr qreal kSheetItemHeight = 15;
// The rows of a question on the worksheet stand at most this high: the
// band of the board's four rows, 126 pixels of the design, becomes 15 mm,
// and a main row's character about 7.6 mm.
constexpr qreal kSheetBandHeight = 15;
constexpr qreal kSheetLabelPoints = 11;
constexpr qreal kSheetHeadingPoints = 16;

const QColor kInk(0, 0, 0);

// Pixels of the design for one quarter of a full-width character of `role`'s
// row: 16 at 48 points, 8 in the exponent row.
qreal quarterPixels(const ControlDesign& design) {
    return design.points * 96 / 72 / 4;
}

// The band of the board's question or answer rows: from the top of the
// highest row to the bottom of the lowest, in pixels of the design.
QRectF rowsBand(bool question) {
    const std::array<Role, 4>& roles = question ? kQuestionRows : kAnswerRows;
    QRectF band;
    for (const Role role : roles)
        band |= QRectF(DesignOf(role).place);
    return band;
}

// The scale at which the band of the rows is `height` long.
qreal bandScale(qreal height, bool question) {
    return height / rowsBand(question).height();
}

// The part of the board that the rows of `rows` fill, in pixels of the
// design: the band of the four rows from the top of the highest to the
// bottom of the lowest, and from the first cell that is not blank to the end
// of the last, in any row. Blanks are the layout's means of keeping columns
// in line, and the answer rows begin with one column of them. Empty when
// every row is blank.
QRectF rowsExtent(const RowSet& rows, bool question) {
    const std::array<Role, 4>& roles = question ? kQuestionRows : kAnswerRows;
    const qreal boardWidth = DesignOf(Role::Board).place.width();
    const QRectF band = rowsBand(question);
    qreal left = std::numeric_limits<qreal>::max();
    qreal right = std::numeric_limits<qreal>::lowest();
    for (int i = 0; i < 4; ++i) {
        const ControlDesign& design = DesignOf(roles[std::size_t(i)]);
        const qreal quarter = quarterPixels(design);
        // A row that wraps goes on below its first line, no wider than its
        // box; every row ends at the board's edge.
        qreal reach = boardWidth - design.place.left();
        if (design.sizing != Sizing::FitsText)
            reach = std::min<qreal>(reach, design.place.width());
        qreal x = 0;
        for (const QStringView cluster : Clusters(rows[i])) {
            const qreal width = ClusterQuarters(cluster) * quarter;
            if (!IsBlankCluster(cluster)) {
                left = std::min(left, design.place.left() + std::min(x, reach));
                right = std::max(right, design.place.left() + std::min(x + width, reach));
            }
            x += width;
        }
    }
    if (left >= right)
        return {};
    // A brush stroke may reach a little past its cell.
    constexpr qreal kOverhang = 4;
    return QRectF(QPointF(left - kOverhang, band.top()), QPointF(right + kOverhang, band.bottom()));
}

// Millimetres on a page, in the device's units.
struct PageUnits {
    qreal perMm = 1;
    QRectF rect(const QRectF& mm) const { return QRectF(mm.topLeft() * perMm, mm.size() * perMm); }
    QPointF point(qreal x, qreal y) const { return QPointF(x, y) * perMm; }
    qreal length(qreal mm) const { return mm * perMm; }
};

QSizeF paperMm(const QPagedPaintDevice& device) {
    return device.pageLayout().fullRect(QPageLayout::Millimeter).size();
}

// The face of the numbers and labels, made once for each size and device:
// a new QFont asks the font database for its face again, a fontconfig match
// each time, and one not made for the device is made again for it by the
// painter.
QFont labelFont(qreal points, bool bold, const QPaintDevice* device) {
    struct Key {
        qreal points;
        bool bold;
        int dpi;
        bool operator==(const Key&) const = default;
    };
    static QList<QPair<Key, QFont>> fonts;
    const Key key{points, bold, device->logicalDpiY()};
    for (const auto& [made, font] : fonts) {
        if (made == key)
            return font;
    }
    if (fonts.size() >= 16)
        fonts.clear();
    QFont font(kGothicFace);
    font.setPointSizeF(points);
    font.setBold(bold);
    fonts.append({key, QFont(font, device)});
    return fonts.last().second;
}

// The font and the pen put back by hand: a save and restore would make a
// PDF state its pen again.
void drawLabel(QPainter& painter, const QRectF& place, const QString& text, qreal points,
               Qt::Alignment alignment, const QColor& ink = kInk, bool bold = false) {
    const QFont font = painter.font();
    const QPen pen = painter.pen();
    painter.setFont(labelFont(points, bold, painter.device()));
    painter.setPen(ink);
    painter.drawText(place, int(alignment) | Qt::TextSingleLine, text);
    painter.setPen(pen);
    painter.setFont(font);
}

void paintCardPage(QPainter& painter, const PageUnits& units, const QSizeF& paper,
                   const QuestionBank& bank, int first, bool back) {
    const int count = std::min(kCardsPerPage, bank.pairCount() - first);
    // The cut lines, on the front only: on the back they would show
    // wherever the printer's two sides do not meet exactly.
    if (!back) {
        painter.save();
        QPen pen(kCutLineGrey);
        pen.setWidthF(units.length(kCutLineWidth));
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        for (int k = 0; k < count; ++k)
            painter.drawRect(units.rect(CardCell(paper, k, false)));
        painter.restore();
    }
    for (int k = 0; k < count; ++k) {
        const int pair = first + k + 1;
        const QRectF cell = CardCell(paper, k, back);
        const QRectF number(cell.left() + kCardNumberInset, cell.top() + kCardNumberInset,
                            cell.width() / 2, kCardPadding);
        drawLabel(painter, units.rect(number), QString::number(pair), kCardNumberPoints,
                  Qt::AlignLeft | Qt::AlignTop, kNumberGrey);
        const QRectF inside =
            cell.adjusted(kCardPadding, kCardPadding, -kCardPadding, -kCardPadding);
        const RowSet rows =
            back ? LayoutAnswer(bank.answer(pair)) : LayoutQuestion(bank.question(pair));
        PaintRowsInto(painter, units.rect(inside), rows, !back, std::numeric_limits<qreal>::max(),
                      Qt::AlignCenter);
    }
}

// The place of item `index` (0 to 19) of a worksheet page: down the left
// column, then down the right.
QRectF sheetItem(const QSizeF& paper, int index) {
    const qreal columnWidth = (paper.width() - 2 * kSheetSideMargin) / kSheetColumns;
    const qreal rowHeight = (paper.height() - kSheetItemsTop - kSheetBottomMargin) / kSheetRows;
    const int column = index / kSheetRows;
    const int row = index % kSheetRows;
    return QRectF(kSheetSideMargin + column * columnWidth, kSheetItemsTop + row * rowHeight,
                  columnWidth, rowHeight);
}

void paintSheetHead(QPainter& painter, const PageUnits& units, const QSizeF& paper,
                    const QuestionBank& bank, bool answers) {
    const qreal width = paper.width() - 2 * kSheetSideMargin;
    const RowSet title = LayoutQuestion(bank.title());
    const RowSet subtitle = LayoutAnswer(bank.subtitle());
    PaintRowsInto(painter,
                  units.rect(QRectF(kSheetSideMargin, kSheetTitleTop, width, kSheetTitleHeight)),
                  title, true, bandScale(units.length(kSheetTitleHeight), true), Qt::AlignCenter);
    PaintRowsInto(painter,
                  units.rect(QRectF(kSheetSideMargin, kSheetTitleTop + kSheetTitleHeight, width,
                                    kSheetSubtitleHeight)),
                  subtitle, false, bandScale(units.length(kSheetSubtitleHeight), false),
                  Qt::AlignCenter);

    painter.save();
    QPen pen(kInk);
    pen.setWidthF(units.length(0.3));
    painter.setPen(pen);
    const qreal y = kSheetHeaderTop;
    const qreal h = kSheetHeaderHeight;
    if (answers) {
        drawLabel(painter, units.rect(QRectF(kSheetSideMargin, y, width, h)),
                  QStringLiteral("解答"), kSheetHeadingPoints, Qt::AlignLeft | Qt::AlignVCenter,
                  kInk, true);
    } else {
        // 名前 on a long line, 日付 on a shorter one, 点数 in a box.
        struct Field {
            const char16_t* label;
            qreal at;
            qreal length;
            bool box;
        };
        const Field fields[] = {{u"名前", kSheetSideMargin, 70, false},
                                {u"日付", kSheetSideMargin + 88, 33, false},
                                {u"点数", kSheetSideMargin + 139, 29, true}};
        constexpr qreal kLabelWidth = 12;
        for (const Field& field : fields) {
            drawLabel(painter, units.rect(QRectF(field.at, y, kLabelWidth, h)),
                      QString::fromUtf16(field.label), kSheetLabelPoints,
                      Qt::AlignLeft | Qt::AlignBottom);
            const qreal start = field.at + kLabelWidth;
            if (field.box) {
                painter.drawRect(units.rect(QRectF(start, y - 1, field.length, h + 1)));
            } else {
                painter.drawLine(units.point(start, y + h),
                                 units.point(start + field.length, y + h));
            }
        }
    }
    pen.setWidthF(units.length(0.2));
    painter.setPen(pen);
    painter.drawLine(units.point(kSheetSideMargin, kSheetRuleAt),
                     units.point(paper.width() - kSheetSideMargin, kSheetRuleAt));
    painter.restore();
}

void paintSheetPage(QPainter& painter, const PageUnits& units, const QSizeF& paper,
                    const QuestionBank& bank, int first, bool answers) {
    paintSheetHead(painter, units, paper, bank, answers);
    const qreal questionScale = bandScale(units.length(kSheetBandHeight), true);
    const qreal answerScale = bandScale(units.length(kSheetBandHeight), false);
    const int count = std::min(kSheetPerPage, bank.pairCount() - first);
    for (int k = 0; k < count; ++k) {
        const int pair = first + k + 1;
        const QRectF item = sheetItem(paper, k);
        const qreal top = item.center().y() - kSheetItemHeight / 2;
        drawLabel(
            painter, units.rect(QRectF(item.left(), top, kSheetNumberWidth, kSheetItemHeight)),
            QStringLiteral("%1.").arg(pair), kSheetLabelPoints, Qt::AlignLeft | Qt::AlignVCenter);
        const qreal rowsLeft = item.left() + kSheetNumberWidth;
        if (answers) {
            const QRectF place(rowsLeft, top,
                               kSheetQuestionWidth + kSheetAnswerGap + kSheetAnswerWidth,
                               kSheetItemHeight);
            PaintRowsInto(painter, units.rect(place), LayoutAnswer(bank.answer(pair)), false,
                          answerScale, Qt::AlignLeft | Qt::AlignVCenter);
            continue;
        }
        PaintRowsInto(painter,
                      units.rect(QRectF(rowsLeft, top, kSheetQuestionWidth, kSheetItemHeight)),
                      LayoutQuestion(bank.question(pair)), true, questionScale,
                      Qt::AlignLeft | Qt::AlignVCenter);
        painter.save();
        QPen pen(kCutLineGrey);
        pen.setWidthF(units.length(0.25));
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(units.rect(QRectF(rowsLeft + kSheetQuestionWidth + kSheetAnswerGap, top,
                                           kSheetAnswerWidth, kSheetItemHeight)));
        painter.restore();
    }
}

} // namespace

void SetPrintPage(QPagedPaintDevice& device) {
    QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Millimeter, QMarginsF());
    layout.setMode(QPageLayout::FullPageMode);
    device.setPageLayout(layout);
}

int PrintPageCount(const QuestionBank& bank, PrintKind kind) {
    const int pairs = bank.pairCount();
    const int perPage = kind == PrintKind::Cards ? kCardsPerPage : kSheetPerPage;
    return 2 * ((pairs + perPage - 1) / perPage);
}

void PaintPages(QPainter& painter, QPagedPaintDevice& device, const QuestionBank& bank,
                PrintKind kind) {
    RegisterFontSubstitutes();
    const QSizeF paper = paperMm(device);
    const PageUnits units{device.logicalDpiX() / 25.4};
    const int pages = PrintPageCount(bank, kind);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            device.newPage();
        if (kind == PrintKind::Cards) {
            // A front page, then its back.
            paintCardPage(painter, units, paper, bank, page / 2 * kCardsPerPage, page % 2 == 1);
            continue;
        }
        // The question pages, then as many pages of their answers.
        const int half = pages / 2;
        paintSheetPage(painter, units, paper, bank, page % half * kSheetPerPage, page >= half);
    }
}

QRectF CardCell(const QSizeF& paper, int index, bool back) {
    const qreal width = (paper.width() - 2 * kCardSideMargin) / kCardColumns;
    const qreal height = (paper.height() - 2 * kCardTopMargin) / kCardRows;
    const int row = index / kCardColumns;
    int column = index % kCardColumns;
    if (back)
        column = kCardColumns - 1 - column;
    return QRectF(kCardSideMargin + column * width, kCardTopMargin + row * height, width, height);
}

void PaintRowsInto(QPainter& painter, const QRectF& target, const RowSet& rows, bool question,
                   qreal maxScale, Qt::Alignment alignment) {
    const QRectF source = rowsExtent(rows, question);
    if (source.isEmpty() || target.isEmpty())
        return;
    const qreal scale =
        std::min({target.width() / source.width(), target.height() / source.height(), maxScale});
    const QSizeF drawn = source.size() * scale;
    qreal x = target.left() + (target.width() - drawn.width()) / 2;
    if (alignment & Qt::AlignLeft)
        x = target.left();
    else if (alignment & Qt::AlignRight)
        x = target.right() - drawn.width();
    const qreal y = target.top() + (target.height() - drawn.height()) / 2;
    // The whole card placed so that the part of it that the rows fill lands
    // at (x, y); PaintCard draws it at `scale` when given a target of the
    // card's own shape.
    const QRectF card(QPointF(x, y) - source.topLeft() * scale, CardSize() * scale);
    const CardStyle style{kInk, kInk, QColor()};
    if (question)
        PaintCard(painter, card, rows, RowSet{}, style, target);
    else
        PaintCard(painter, card, RowSet{}, rows, style, target);
}
