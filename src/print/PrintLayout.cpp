#include "print/PrintLayout.h"

#include "layout/Layout.h"
#include "layout/Ruby.h"
#include "paint/CardBlock.h"
#include "paint/Design.h"
#include "paint/Fonts.h"
#include "paint/Picture.h"
#include "paint/RowPainter.h"
#include "text/TextHelpers.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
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

// The worksheet, in millimetres of A4: 20 questions a page (or 10 or 30),
// half in each of two columns, each with its number, its question and a box
// for the answer.
constexpr int kSheetColumns = 2;
constexpr qreal kSheetSideMargin = 15;
constexpr qreal kSheetTitleTop = 12;
constexpr qreal kSheetTitleHeight = 14;
constexpr qreal kSheetSubtitleHeight = 9;
constexpr qreal kSheetHeaderTop = 41;
constexpr qreal kSheetHeaderHeight = 10;
constexpr qreal kSheetRuleAt = 56;
constexpr qreal kSheetItemsTop = 60;
constexpr qreal kSheetBottomMargin = 12;
constexpr qreal kSheetNumberWidth = 11;
constexpr qreal kSheetColumnGap = 4;
constexpr qreal kSheetAnswerGap = 3;
constexpr qreal kSheetItemPadding = 1.5;
// A question's characters are 14 points high (a main row's character of the
// board), never less than 12: a child reads them from arm's length.
constexpr qreal kSheetCharMm = 14 * 25.4 / 72;
constexpr qreal kSheetFloorMm = 12 * 25.4 / 72;
constexpr qreal kSheetLineGap = 1.2;
constexpr int kSheetMaxLines = 3;
constexpr qreal kSheetMinQuestionWidth = 30;
// An answer box takes a child's hand: 8 mm a character of the answer, and
// room at the ends; 「やまさきせんせい」 gets 68 mm, and so a line of its own
// below the question.
constexpr qreal kSheetBoxCharMm = 8;
constexpr qreal kSheetBoxPadding = 4;
constexpr qreal kSheetMinBoxWidth = 22;
constexpr qreal kSheetBoxHeight = 11;
constexpr qreal kSheetLabelPoints = 12;
constexpr qreal kSheetHeadingPoints = 16;

const QColor kInk(0, 0, 0);

void paintScaled(QPainter& painter, const QRectF& target, const QRectF& source, const RowSet& rows,
                 bool question, qreal scale, Qt::Alignment alignment);

// Pixels of the design for one quarter of a full-width character of `role`'s
// row: 16 at 48 points, 8 in the exponent row.
qreal quarterPixels(const ControlDesign& design) {
    return design.points * 96 / 72 / 4;
}

// The place of `design`'s row in pixels of the design, as high as a line
// of the row face at least: a face whose glyphs stand lower than the
// brush face's (the textbook face's) would otherwise reach below the row's
// place and be cut off at the bottom of its part of the page.
QRectF rowPlace(const ControlDesign& design) {
    static QHash<QPair<QString, qreal>, qreal> heights;
    const QPair<QString, qreal> key{RowFamily(), design.points};
    auto found = heights.find(key);
    if (found == heights.end()) {
        QFont font(RowFamily());
        font.setPixelSize(qRound(design.points * 96 / 72));
        found = heights.insert(key, QFontMetricsF(font).height());
    }
    QRectF place(design.place);
    place.setHeight(std::max(place.height(), *found));
    return place;
}

// The band of the board's question or answer rows: from the top of the
// highest row to the bottom of the lowest, in pixels of the design.
QRectF rowsBand(bool question) {
    const std::array<Role, 4>& roles = question ? kQuestionRows : kAnswerRows;
    QRectF band;
    for (const Role role : roles)
        band |= rowPlace(DesignOf(role));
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
// The height of a line of readings over the em of its type: the face's line
// height, with room to spare.
constexpr qreal kReadingLine = 1.4;

QRectF rowsExtent(const RowSet& rows, bool question, bool tight = false) {
    // A picture line's part of the card is its picture's.
    if (rows.picture)
        return PictureExtent(rows, !question);
    // A brush stroke may reach a little past its cell.
    constexpr qreal kOverhang = 4;
    QRectF band = tight ? QRectF() : rowsBand(question);
    // Rows that would run past the board's edge are wrapped or shrunk as
    // PaintCard draws them (DesignRows): their part is where they stand.
    if (const DesignRowSet fitted = DesignRows(rows, !question); !fitted.asDesigned()) {
        const QRectF extent = DesignExtent(fitted, !question);
        if (extent.isEmpty())
            return {};
        const qreal overhang = kOverhang * fitted.factor;
        QRectF part = extent.adjusted(-overhang, 0, overhang, 0);
        if (!band.isEmpty()) {
            part.setTop(std::min(part.top(), fitted.map(band.topLeft()).y()));
            part.setBottom(std::max(part.bottom(), fitted.map(band.bottomRight()).y()));
        }
        return part;
    }
    const std::array<Role, 4>& roles = question ? kQuestionRows : kAnswerRows;
    const qreal boardWidth = DesignOf(Role::Board).place.width();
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
                if (tight)
                    band |= rowPlace(design);
                left = std::min(left, design.place.left() + std::min(x, reach));
                right = std::max(right, design.place.left() + std::min(x + width, reach));
            }
            x += width;
        }
    }
    if (left >= right)
        return {};
    // The readings of furigana stand above their row, in a line of half its
    // size.
    for (int i = 0; i < 4; ++i) {
        if (rows.ruby[std::size_t(i)].isEmpty())
            continue;
        const ControlDesign& design = DesignOf(roles[std::size_t(i)]);
        const qreal reading = design.points * 96 / 72 / 2 * kReadingLine;
        // A lower row moves down by them instead (PaintCard).
        if (i == RowSet::Lower)
            band |= QRectF(design.place).adjusted(0, 0, 0, reading);
        else
            band |= QRectF(design.place).adjusted(0, -reading, 0, 0);
    }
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

// `rows` without their readings where `readings` is false.
RowSet readingsIf(RowSet rows, bool readings) {
    if (!readings) {
        for (QList<RowSet::Ruby>& ruby : rows.ruby)
            ruby.clear();
    }
    return rows;
}

void paintCardPage(QPainter& painter, const PageUnits& units, const QSizeF& paper, RubyShown ruby,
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
            back ? LayoutShownAnswer(bank.answer(pair), ruby)
                 : LayoutShownQuestion(bank.question(pair),
                                       ruby == RubyShown::Always ? ruby : RubyShown::Never);
        PaintRowsInto(painter, units.rect(inside), rows, !back, std::numeric_limits<qreal>::max(),
                      Qt::AlignCenter);
    }
}

void paintSheetHead(QPainter& painter, const PageUnits& units, const QSizeF& paper,
                    const QuestionBank& bank, bool answers, RubyShown ruby) {
    const qreal width = paper.width() - 2 * kSheetSideMargin;
    const RowSet title = LayoutShownQuestion(bank.title(), ruby);
    const RowSet subtitle = LayoutShownAnswer(bank.subtitle(), ruby);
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
                  QCoreApplication::translate("PrintLayout", "解答"), kSheetHeadingPoints,
                  Qt::AlignLeft | Qt::AlignVCenter, kInk, true);
    } else {
        // 名前 on a long line, 日付 on a shorter one, 点数 in a box.
        struct Field {
            const char* label;
            qreal at;
            qreal length;
            bool box;
        };
        const Field fields[] = {
            {QT_TRANSLATE_NOOP("PrintLayout", "名前"), kSheetSideMargin, 70, false},
            {QT_TRANSLATE_NOOP("PrintLayout", "日付"), kSheetSideMargin + 88, 33, false},
            {QT_TRANSLATE_NOOP("PrintLayout", "点数"), kSheetSideMargin + 139, 29, true}};
        constexpr qreal kLabelWidth = 12;
        for (const Field& field : fields) {
            drawLabel(painter, units.rect(QRectF(field.at, y, kLabelWidth, h)),
                      QCoreApplication::translate("PrintLayout", field.label), kSheetLabelPoints,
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

// The height of a picture on the worksheet, in lines of its characters.
constexpr qreal kSheetPictureLines = 4;

// One line of a question or an answer on the worksheet: its rows, drawn
// at `scale` millimetres to a pixel of the design, from the part of the
// board that they fill.
struct SheetLine {
    RowSet rows;
    QRectF source;
    qreal scale = 0;
    QSizeF size() const { return source.size() * scale; }
};

// A question or an answer laid out into a width, line under line.
struct SheetBlock {
    QList<SheetLine> lines;
    qreal width = 0;
    qreal height = 0;
    /// Whether a line is smaller than the floor.
    bool small = false;
};

// The scale at which a main row's full-width character is `mm` high.
qreal charScale(qreal mm) {
    return mm / (4 * quarterPixels(DesignOf(Role::QuestionMain)));
}

SheetLine sheetLine(const RowSet& rows, qreal scale) {
    return {rows, rowsExtent(rows, true, true), scale};
}

RowSet mainRow(const QString& text) {
    RowSet rows;
    rows[RowSet::Main] = text;
    return rows;
}

// The lines of a text of `clusters` no wider than `quarters` quarters of a
// character: wrapped where the layout's wrap rules allow it, as the board
// wraps a long line, and only where none does (one long word) at the width.
// The lines of wrapText as ranges of code units of `text`; no line begins
// before a cluster of `joined` (ascending indexes into the clusters of
// `text`: those inside a base of furigana).
QList<std::pair<qsizetype, qsizetype>> wrapRanges(const QString& text, int quarters,
                                                  const QList<qsizetype>& joined) {
    QList<std::pair<qsizetype, qsizetype>> lines;
    const QList<QStringView> all = Clusters(text);
    qsizetype begin = 0;
    while (begin < all.size()) {
        while (begin < all.size() && IsBlankCluster(all[begin]))
            ++begin;
        if (begin >= all.size())
            break;
        const QList<QStringView> rest = all.mid(begin);
        const auto widthOf = [&](qsizetype count) {
            int sum = 0;
            for (qsizetype i = 0; i < count; ++i)
                sum += ClusterQuarters(rest[i]);
            return sum;
        };
        qsizetype fits = 0;
        while (fits < rest.size() && widthOf(fits + 1) <= quarters)
            ++fits;
        fits = std::max<qsizetype>(fits, 1);
        qsizetype take = rest.size();
        if (fits < rest.size()) {
            // TextLineWrap ends the upper row after limit - 1 characters
            // where the rules allow, else earlier; a first word longer
            // than the line is cut at the width.
            QList<qsizetype> within;
            for (const qsizetype at : joined) {
                if (at > begin)
                    within << at - begin;
            }
            take = TextLineWrap(rest, fits + 1, within);
            if (take > fits || take < 1)
                take = fits;
        }
        qsizetype end = take;
        while (end > 0 && IsBlankCluster(rest[end - 1]))
            --end;
        const qsizetype from = rest.first().data() - text.data();
        const qsizetype to =
            end > 0 ? rest[end - 1].data() + rest[end - 1].size() - text.data() : from;
        lines.append({from, to});
        begin += take;
    }
    return lines;
}

QStringList wrapText(const QString& text, int quarters) {
    QStringList lines;
    for (const auto& [from, to] : wrapRanges(text, quarters, {}))
        lines << text.mid(from, to - from);
    return lines;
}

// The code units `from` to `to` of `parsed` with the readings of the bases
// that begin there, a base that runs past `to` kept to its part there, as
// the board keeps a base across the split of a line to the row of its
// start.
RubyText rubyPart(const RubyText& parsed, qsizetype from, qsizetype to) {
    RubyText part;
    part.plain = parsed.plain.mid(from, to - from);
    for (const RubyAnnotation& base : parsed.annotations) {
        if (base.baseStart < from || base.baseStart >= to)
            continue;
        part.annotations.append({base.baseStart - from,
                                 std::min(base.baseStart + base.baseLength, to) - base.baseStart,
                                 base.reading});
    }
    return part;
}

// The main rows of a text part with furigana, `parsed`, wrapped into
// `quarters` as wrapText wraps, a base never parted from its reading: each
// line laid out as the board lays a short line out, its wide readings
// widening their bases.
QList<RowSet> wrapRubyText(const RubyText& parsed, int quarters) {
    const QString& plain = parsed.plain;
    const QList<QStringView> clusters = Clusters(plain);
    QList<qsizetype> joined;
    for (const RubyAnnotation& base : parsed.annotations) {
        for (qsizetype c = 0; c < clusters.size(); ++c) {
            const qsizetype at = clusters[c].data() - plain.data();
            if (at > base.baseStart && at < base.baseStart + base.baseLength)
                joined << c;
        }
    }
    QList<RowSet> lines;
    for (const auto& [from, to] : wrapRanges(plain, quarters, joined)) {
        // The line again with the marks of its bases, laid out whole.
        QString marked;
        qsizetype at = from;
        for (const RubyAnnotation& base : parsed.annotations) {
            if (base.baseStart < from || base.baseStart + base.baseLength > to)
                continue;
            marked += plain.mid(at, base.baseStart - at) + u'｜' +
                      plain.mid(base.baseStart, base.baseLength) + u'《' + base.reading + u'》';
            at = base.baseStart + base.baseLength;
        }
        marked += plain.mid(at, to - at);
        const QString text = plain.mid(from, to - from);
        // A marked line of fewer characters than its limit stays in the
        // main row; one with another ideographic space is drawn plain.
        const Line line{marked, LineClass::MarkedText};
        if (!text.contains(QChar(0x3000)) &&
            Clusters(text).size() < WrapLimit(LineClass::MarkedText))
            lines << LayoutRubyQuestion(line);
        else
            lines << mainRow(text);
    }
    return lines;
}

// `line` laid out into `width` millimetres with its characters `charMm`
// high: a text line wraps into as many lines as it needs (and splits at its
// first ideographic space, as on the board: 「漢字」 over 「かんじ」); an
// expression, which never wraps, is made smaller down to `floorMm` to fit,
// and below that only when it is wider than `width` even then.
SheetBlock layoutBlock(const Line& line, qreal width, qreal charMm, qreal floorMm) {
    SheetBlock block;
    const qreal scale = charScale(charMm);
    const auto add = [&](const SheetLine& one) {
        if (one.source.isEmpty())
            return;
        if (!block.lines.isEmpty())
            block.height += kSheetLineGap;
        block.lines << one;
        block.width = std::max(block.width, one.size().width());
        block.height += one.size().height();
    };
    if (line.lineClass == LineClass::Picture) {
        // A picture as high as a few lines of characters, narrower where
        // the width asks it.
        SheetLine one = sheetLine(LayoutRubyQuestion(line), scale);
        if (!one.source.isEmpty())
            one.scale = std::min(kSheetPictureLines * charMm / one.source.height(),
                                 width / one.source.width());
        add(one);
        return block;
    }
    if (line.lineClass == LineClass::Expression) {
        SheetLine one = sheetLine(LayoutRubyQuestion(line), scale);
        if (one.size().width() > width && !one.source.isEmpty())
            one.scale = width / one.source.width();
        block.small = one.scale < charScale(floorMm) - 1e-9;
        add(one);
        return block;
    }
    // The overhang of the strokes, 8 pixels of the design, takes its part
    // of the width; no line is wider than the board's main row allows.
    const int quarters =
        std::clamp(int((width / scale - 8) / quarterPixels(DesignOf(Role::QuestionMain))), 2,
                   4 * int(WrapLimit(LineClass::WideText) - 1));
    const QString text = Trim(line.text);
    // With furigana, the text without its marks is split and wrapped, each
    // part with the readings of its bases.
    const RubyText parsed = ParseRuby(Line{text, line.lineClass});
    if (parsed.error == RubyError::None && !parsed.annotations.isEmpty()) {
        const qsizetype split = parsed.plain.indexOf(QChar(0x3000));
        const qsizetype end = parsed.plain.size();
        QList<RubyText> parts{rubyPart(parsed, 0, split >= 0 ? split : end)};
        if (split >= 0)
            parts << rubyPart(parsed, split + 1, end);
        for (const RubyText& part : parts) {
            for (const RowSet& rows : wrapRubyText(part, quarters))
                add(sheetLine(rows, scale));
        }
        return block;
    }
    const qsizetype split = text.indexOf(QChar(0x3000));
    const QStringList parts =
        split >= 0 ? QStringList{text.left(split), text.mid(split + 1)} : QStringList{text};
    for (const QString& part : parts) {
        for (const QString& piece : wrapText(part, quarters))
            add(sheetLine(mainRow(piece), scale));
    }
    return block;
}

// The width of an answer in characters of the main row, as the board lays
// it out: 「やまさきせんせい」 is 8, 「[5/6]」 1.
qreal answerCharacters(const Line& answer) {
    const QRectF ink = rowsExtent(LayoutRubyQuestion(answer), true, true);
    return ink.isEmpty() ? 0
                         : (ink.width() - 8) / (4 * quarterPixels(DesignOf(Role::QuestionMain)));
}

// One numbered item of a worksheet page, in millimetres.
struct SheetItem {
    int pair = 0;
    QRectF cell;
    SheetBlock question;
    QPointF questionAt;
    QRectF box;
    SheetBlock answer;
};

// The pairs of each worksheet page, placed: down the left column, then down
// the right, each item at least a slot high (the column's height shared by
// half of `perPage`), higher where its question or its answer needs it, so
// that a page then holds fewer.
QList<QList<SheetItem>> sheetPlan(const QuestionBank& bank, const QSizeF& paper, int perPage) {
    const qreal columnWidth = (paper.width() - 2 * kSheetSideMargin) / kSheetColumns;
    const qreal columnHeight = paper.height() - kSheetItemsTop - kSheetBottomMargin;
    const int rows = std::max(1, perPage / kSheetColumns);
    const qreal slot = columnHeight / rows;
    const qreal inner = columnWidth - kSheetNumberWidth - kSheetColumnGap;

    QList<QList<SheetItem>> pages;
    QList<SheetItem> page;
    int column = 0;
    qreal y = kSheetItemsTop;
    for (int pair = 1; pair <= bank.pairCount(); ++pair) {
        SheetItem item;
        item.pair = pair;
        const qreal boxWidth =
            std::clamp(answerCharacters(bank.answer(pair)) * kSheetBoxCharMm + kSheetBoxPadding,
                       kSheetMinBoxWidth, inner);
        const qreal besideWidth = inner - kSheetAnswerGap - boxWidth;
        // The box beside the question when the question keeps room for a
        // few characters and at most three lines, else below it.
        bool beside = besideWidth >= kSheetMinQuestionWidth;
        if (beside) {
            item.question =
                layoutBlock(bank.question(pair), besideWidth, kSheetCharMm, kSheetFloorMm);
            beside = item.question.lines.size() <= kSheetMaxLines && !item.question.small;
        }
        if (!beside)
            item.question = layoutBlock(bank.question(pair), inner, kSheetCharMm, kSheetFloorMm);
        item.answer = layoutBlock(bank.answer(pair), inner, kSheetCharMm, kSheetFloorMm);
        const qreal questionPart = beside
                                       ? std::max(item.question.height, kSheetBoxHeight)
                                       : item.question.height + kSheetAnswerGap + kSheetBoxHeight;
        const qreal height = std::max({slot, questionPart + 2 * kSheetItemPadding,
                                       item.answer.height + 2 * kSheetItemPadding});
        if (y + height > kSheetItemsTop + columnHeight + 0.01 && y > kSheetItemsTop) {
            if (++column >= kSheetColumns) {
                pages << page;
                page.clear();
                column = 0;
            }
            y = kSheetItemsTop;
        }
        item.cell = QRectF(kSheetSideMargin + column * columnWidth, y, columnWidth, height);
        const qreal left = item.cell.left() + kSheetNumberWidth;
        const qreal top = item.cell.center().y() - questionPart / 2;
        if (beside) {
            item.questionAt = QPointF(left, item.cell.center().y() - item.question.height / 2);
            item.box =
                QRectF(left + besideWidth + kSheetAnswerGap,
                       item.cell.center().y() - kSheetBoxHeight / 2, boxWidth, kSheetBoxHeight);
        } else {
            item.questionAt = QPointF(left, top);
            item.box = QRectF(left, top + item.question.height + kSheetAnswerGap, boxWidth,
                              kSheetBoxHeight);
        }
        page << item;
        y += height;
    }
    if (!page.isEmpty())
        pages << page;
    return pages;
}

void paintBlock(QPainter& painter, const PageUnits& units, const SheetBlock& block, QPointF at,
                bool readings) {
    for (const SheetLine& line : block.lines) {
        const QSizeF size = line.size();
        PaintRowsAt(painter, units.rect(QRectF(at, size)), line.source,
                    readingsIf(line.rows, readings), units.length(line.scale));
        at.ry() += size.height() + kSheetLineGap;
    }
}

void paintSheetPage(QPainter& painter, const PageUnits& units, const QSizeF& paper,
                    const QuestionBank& bank, const QList<SheetItem>& items, bool answers,
                    RubyShown ruby) {
    paintSheetHead(painter, units, paper, bank, answers, ruby);
    // The cells are the same on both pages, planned with the readings.
    const bool readings = ruby == RubyShown::Always || (answers && ruby == RubyShown::WithAnswer);
    for (const SheetItem& item : items) {
        const qreal top =
            answers ? item.cell.center().y() - item.answer.height / 2 : item.questionAt.y();
        const qreal firstLine =
            answers
                ? (item.answer.lines.isEmpty() ? 0 : item.answer.lines.first().size().height())
                : (item.question.lines.isEmpty() ? 0 : item.question.lines.first().size().height());
        drawLabel(painter,
                  units.rect(QRectF(item.cell.left(), top, kSheetNumberWidth,
                                    std::max<qreal>(firstLine, kSheetLabelPoints * 25.4 / 72))),
                  QStringLiteral("%1.").arg(item.pair), kSheetLabelPoints,
                  Qt::AlignLeft | Qt::AlignVCenter);
        const qreal left = item.cell.left() + kSheetNumberWidth;
        if (answers) {
            paintBlock(painter, units, item.answer, QPointF(left, top), readings);
            continue;
        }
        paintBlock(painter, units, item.question, item.questionAt, readings);
        painter.save();
        QPen pen(kCutLineGrey);
        pen.setWidthF(units.length(0.25));
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(units.rect(item.box));
        painter.restore();
    }
}

// The pages of the worksheet that `options` asks for: each page of
// questions with its page of answers after all of them.
struct SheetPageRef {
    int index;
    bool answers;
};

QList<SheetPageRef> sheetPages(int planned, const SheetOptions& options) {
    QList<SheetPageRef> pages;
    if (options.pages != SheetPages::Answers) {
        for (int k = 0; k < planned; ++k)
            pages << SheetPageRef{k, false};
    }
    if (options.pages != SheetPages::Questions) {
        for (int k = 0; k < planned; ++k)
            pages << SheetPageRef{k, true};
    }
    return pages;
}

} // namespace

void SetPrintPage(QPagedPaintDevice& device) {
    QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Millimeter, QMarginsF());
    layout.setMode(QPageLayout::FullPageMode);
    device.setPageLayout(layout);
}

int PrintPageCount(const QuestionBank& bank, PrintKind kind, const SheetOptions& options) {
    const int pairs = bank.pairCount();
    if (kind == PrintKind::Cards)
        return 2 * ((pairs + kCardsPerPage - 1) / kCardsPerPage);
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    return int(sheetPages(int(sheetPlan(bank, a4, options.perPage).size()), options).size());
}

void PaintPages(QPainter& painter, QPagedPaintDevice& device, const QuestionBank& bank,
                PrintKind kind, const SheetOptions& options) {
    RegisterFontSubstitutes();
    const QSizeF paper = paperMm(device);
    const PageUnits units{device.logicalDpiX() / 25.4};
    if (kind == PrintKind::Cards) {
        const int pages = PrintPageCount(bank, kind);
        for (int page = 0; page < pages; ++page) {
            if (page > 0)
                device.newPage();
            // A front page, then its back.
            paintCardPage(painter, units, paper, options.ruby, bank, page / 2 * kCardsPerPage,
                          page % 2 == 1);
        }
        return;
    }
    const QList<QList<SheetItem>> plan = sheetPlan(bank, paper, options.perPage);
    bool first = true;
    for (const SheetPageRef& page : sheetPages(int(plan.size()), options)) {
        if (!first)
            device.newPage();
        first = false;
        paintSheetPage(painter, units, paper, bank, plan[page.index], page.answers, options.ruby);
    }
}

QList<QList<SheetPlace>> SheetPlaces(const QuestionBank& bank, int perPage) {
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    QList<QList<SheetPlace>> places;
    for (const QList<SheetItem>& page : sheetPlan(bank, a4, perPage)) {
        QList<SheetPlace>& onPage = places.emplace_back();
        for (const SheetItem& item : page)
            onPage << SheetPlace{item.pair, item.cell, item.box};
    }
    return places;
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
    paintScaled(painter, target, source, rows, question, scale, alignment);
}

void PaintRowsAt(QPainter& painter, const QRectF& target, const QRectF& source, const RowSet& rows,
                 qreal scale) {
    if (source.isEmpty())
        return;
    paintScaled(painter, target, source, rows, true, scale, Qt::AlignLeft);
}

namespace {

void paintScaled(QPainter& painter, const QRectF& target, const QRectF& source, const RowSet& rows,
                 bool question, qreal scale, Qt::Alignment alignment) {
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
    // Printed as on the screen: a number's digits together, the signs of a
    // sum and the exponents as the board draws them. The text of the PDF
    // keeps the rows' characters, the digits drawn narrow being the
    // narrow digits of the number face.
    const CardStyle style{kInk, kInk, QColor(), true};
    if (question)
        PaintCard(painter, card, rows, RowSet{}, style, target);
    else
        PaintCard(painter, card, RowSet{}, rows, style, target);
}

} // namespace
