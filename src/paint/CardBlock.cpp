#include "paint/CardBlock.h"

#include "bank/QuestionBank.h"
#include "layout/Layout.h"
#include "paint/Design.h"
#include "text/TextHelpers.h"

#include <QtMath>

#include <QStringList>

#include <algorithm>
#include <limits>

namespace {

// A quarter of a full-width cell on the design's board (the em of 48 pt
// rows is 64 px).
constexpr qreal kQuarter = 16;
// The design's board, whose proportions the header keeps.
constexpr qreal kBoardWidth = 977;
// The header's band on the design's board: its two lines end above the
// rows' first line, at 116 px.
constexpr qreal kHeaderBand = 110;

// The extent of one row, from the top left of its design place: a fixed
// row continues on its next line where a cell would pass its right edge,
// as the row painter wraps it.
QRectF rowExtent(const QString& text, const ControlDesign& design, bool exponentRow,
                 int wrapQuarters) {
    const qreal em = design.points * 4 / 3;
    const bool wraps = design.sizing != Sizing::FitsText || wrapQuarters > 0;
    const qreal boxWidth = wrapQuarters > 0 ? wrapQuarters * kQuarter : design.place.width();
    qreal x = 0;
    int line = 0;
    qreal left = -1;
    qreal right = 0;
    int lastLine = 0;
    for (const QStringView cluster : Clusters(text)) {
        const qreal width = ClusterQuarters(cluster) * kQuarter / (exponentRow ? 2 : 1);
        if (wraps && x > 0 && x + width > boxWidth) {
            x = 0;
            ++line;
        }
        if (!IsBlankCluster(cluster)) {
            // The first line's leading blanks are the answer's column, no
            // ink; a wrapped line's ink begins at its edge.
            const qreal start = line == 0 ? x : 0;
            left = left < 0 ? start : std::min(left, start);
            right = std::max(right, x + width);
            lastLine = line;
        }
        x += width;
    }
    if (left < 0)
        return {};
    return {left, 0, right - left, (lastLine + 1) * em};
}

} // namespace

QRectF RowSetExtent(const RowSet& rows, const std::array<Role, 4>& roles, int upperWrap) {
    QRectF extent;
    for (int i = 0; i < 4; ++i) {
        const ControlDesign& design = DesignOf(roles[std::size_t(i)]);
        QRectF row =
            rowExtent(rows[i], design, i == RowSet::Exponent, i == RowSet::Upper ? upperWrap : 0);
        if (row.isEmpty())
            continue;
        row.translate(design.place.topLeft());
        // A reading stands over its base in the half line above the row.
        if (!rows.ruby[std::size_t(i)].isEmpty())
            row.setTop(row.top() - design.points * 2 / 3);
        extent = extent.isEmpty() ? row : extent.united(row);
    }
    return extent;
}

namespace {

// A text line that the layout wrapped once into its upper and lower rows,
// as characters; empty for any other rows (an expression, a line with
// readings, a line split at an ideographic space).
struct WrappedLine {
    QString upper;
    QString rest;          // the lower row without its opening blank
    qsizetype perLine = 0; // characters of the upper row
};

std::optional<WrappedLine> wrappedLine(const RowSet& rows) {
    const QString& upper = rows[RowSet::Upper];
    const QString& lower = rows[RowSet::Lower];
    // An answer's main and exponent rows hold the blank column before it.
    const bool textLine = !upper.isEmpty() && lower.startsWith(u' ') &&
                          Trim(rows[RowSet::Main]).isEmpty() &&
                          Trim(rows[RowSet::Exponent]).isEmpty();
    const bool readings =
        std::any_of(rows.ruby.begin(), rows.ruby.end(),
                    [](const QList<RowSet::Ruby>& ruby) { return !ruby.isEmpty(); });
    if (!textLine || readings)
        return std::nullopt;
    WrappedLine line{upper, lower.mid(1), Clusters(upper).size()};
    if (line.rest.contains(QChar(0x3000)) || Clusters(line.rest).size() <= line.perLine)
        return std::nullopt;
    return line;
}

bool halfWidthInk(QStringView cluster) {
    return !cluster.isEmpty() && IsHalfWidth(cluster.front()) && !IsBlankCluster(cluster);
}

// `lines` and then `clusters` wrapped by the rules after at most `perLine`
// characters, each line after the first opening with a half-width blank as
// the layout's lower row does, joined into the upper row of `rows` and
// filled out with blanks to the widest line, at whose width it wraps.
ScreenRowSet paragraph(const RowSet& rows, QStringList lines, QList<QStringView> clusters,
                       qsizetype perLine) {
    const auto text = [](const QList<QStringView>& part) {
        QString line;
        for (const QStringView cluster : part)
            line += cluster;
        return Trim(line);
    };
    while (clusters.size() > perLine) {
        const qsizetype at = TextLineWrap(clusters, perLine + 1);
        if (at <= 0 || at >= clusters.size())
            break;
        const QString part = text(clusters.first(at));
        lines.append(lines.isEmpty() ? part : QStringLiteral(" ") + part);
        clusters = clusters.mid(at);
        while (!clusters.isEmpty() && IsBlankCluster(clusters.first()))
            clusters.removeFirst();
    }
    if (!clusters.isEmpty())
        lines.append(lines.isEmpty() ? text(clusters) : QStringLiteral(" ") + text(clusters));
    int widest = 0;
    for (const QString& line : std::as_const(lines))
        widest = std::max(widest, Quarters(line, false));
    QString joined;
    for (const QString& line : std::as_const(lines))
        joined += line + QString((widest - Quarters(line, false)) / 2, u' ');
    ScreenRowSet screen{rows, widest};
    screen.rows[RowSet::Upper] = joined;
    screen.rows[RowSet::Lower].clear();
    return screen;
}

// The paragraph of `line` in lines of at most `perLine` characters, more
// than its upper row holds: the whole line wrapped anew, the blank that the
// layout dropped at its wrap put back between two half-width words.
ScreenRowSet widerParagraph(const RowSet& rows, const WrappedLine& line, qsizetype perLine) {
    QString whole = line.upper;
    const QList<QStringView> restClusters = Clusters(line.rest);
    const QList<QStringView> upperClusters = Clusters(line.upper);
    if (!upperClusters.isEmpty() && !restClusters.isEmpty() && halfWidthInk(upperClusters.last()) &&
        halfWidthInk(restClusters.first()))
        whole += u' ';
    whole += line.rest;
    return paragraph(rows, {}, Clusters(whole), perLine);
}

} // namespace

ScreenRowSet ScreenRows(const RowSet& rows) {
    const std::optional<WrappedLine> line = wrappedLine(rows);
    if (!line)
        return {rows, 0};
    return paragraph(rows, {line->upper}, Clusters(line->rest), line->perLine);
}

DesignRowSet DesignRows(const RowSet& rows, bool answer) {
    DesignRowSet set{rows, 0, 1, {}};
    const std::array<Role, 4>& roles = answer ? kAnswerRows : kQuestionRows;
    const QRectF extent = RowSetExtent(rows, roles);
    if (extent.isEmpty() || rows.picture)
        return set;
    // A fixed row that wraps onto a second line runs out of its box, over
    // the row below it.
    bool fits = extent.right() <= kBoardWidth;
    for (int i = 0; i < 4 && fits; ++i) {
        const ControlDesign& design = DesignOf(roles[std::size_t(i)]);
        if (design.sizing != Sizing::FitsText)
            fits = rowExtent(rows[i], design, i == RowSet::Exponent, 0).height() <=
                   design.points * 4 / 3;
    }
    if (fits)
        return set;
    // A question's band ends where the answer's rows begin, less the gap
    // of a block; an answer's where the design's answer rows end, above the
    // notices and the paused sign in the board's foot.
    const qreal foot = answer ? DesignOf(kAnswerRows[RowSet::Lower]).place.bottom() + 1
                              : DesignOf(kAnswerRows[RowSet::Upper]).place.top() - kBlockGap;
    // A little room at the edge, for the strokes that reach past their
    // cells and the rounding of the rows' places at any scale.
    constexpr qreal kEdge = 4;
    struct Fit {
        DesignRowSet set;
        bool widthBound = false;
    };
    const auto fitted = [&](const ScreenRowSet& wrapped) {
        Fit fit{{wrapped.rows, 0, 1, {}}};
        DesignRowSet& candidate = fit.set;
        // Rows that no wrapping mends stand on one line each, the upper
        // row as long as its caption, and shrink together.
        candidate.upperWrap = wrapped.upperWrap > 0
                                  ? wrapped.upperWrap
                                  : Quarters(candidate.rows[RowSet::Upper], false);
        const QRectF drawn = RowSetExtent(candidate.rows, roles, candidate.upperWrap);
        if (drawn.isEmpty())
            return fit;
        candidate.anchor = drawn.topLeft();
        const qreal across = (kBoardWidth - kEdge - drawn.left()) / drawn.width();
        const qreal down = (foot - drawn.top()) / drawn.height();
        fit.widthBound = across <= down;
        // A line of thousands of characters is no line a class reads: it
        // shrinks no further than to a sixteenth, 3 points at the design's
        // size, and runs on past the edge beyond that.
        candidate.factor = std::max(std::min({1.0, across, down}), kLeastDesignFactor);
        return fit;
    };
    return fitted(LargestParagraph(
                      rows,
                      [&](const ScreenRowSet& wrapped) {
                          const Fit fit = fitted(wrapped);
                          return ParagraphFit{fit.set.factor, fit.widthBound};
                      },
                      1))
        .set;
}

ScreenRowSet LargestParagraph(const RowSet& rows,
                              const std::function<ParagraphFit(const ScreenRowSet&)>& measure,
                              qreal enough) {
    ScreenRowSet best = ScreenRows(rows);
    ParagraphFit bestFit = measure(best);
    const std::optional<WrappedLine> line = wrappedLine(rows);
    if (!line || bestFit.widthBound || bestFit.factor >= enough)
        return best;
    // A paragraph that shrinks for its height reads larger in fewer, longer
    // lines, up to where its width binds: a sentence of 69 characters in
    // lines of 14 shrinks to 0.6, in lines of 17 or 18 only to 0.75. The fewest
    // characters a line that binds by its width holds is found by halves,
    // a dozen wraps even for a line of thousands.
    qsizetype low = line->perLine;
    qsizetype high = Clusters(line->upper).size() + Clusters(line->rest).size();
    const auto tryWrap = [&](qsizetype perLine) {
        ScreenRowSet wrapped = widerParagraph(rows, *line, perLine);
        const ParagraphFit fit = measure(wrapped);
        if (fit.factor > bestFit.factor) {
            best = std::move(wrapped);
            bestFit = fit;
        }
        return fit.widthBound;
    };
    while (high - low > 1) {
        const qsizetype middle = low + (high - low) / 2;
        (tryWrap(middle) ? high : low) = middle;
    }
    tryWrap(high);
    return best;
}

ScreenRowSet ScreenAnswer(const ScreenRowSet& question, const RowSet& answer, QSizeF room,
                          qreal fileFactor) {
    const auto measure = [&](const ScreenRowSet& wrapped) {
        const QSizeF block = BlockSize(
            CardExtentOf(question.rows, wrapped.rows, question.upperWrap, wrapped.upperWrap));
        if (block.isEmpty() || room.isEmpty())
            return ParagraphFit{0, true};
        const qreal across = room.width() / block.width();
        const qreal down = room.height() / block.height();
        const qreal fit = std::min(across, down);
        // No card stands larger than the file's size, so lines longer than
        // those at which it stands there gain nothing.
        return ParagraphFit{fileFactor > 0 ? std::min(fit, fileFactor) : fit, across <= down};
    };
    return LargestParagraph(answer, measure,
                            fileFactor > 0 ? fileFactor : std::numeric_limits<qreal>::infinity());
}

QRectF DesignExtent(const DesignRowSet& set, bool answer) {
    const QRectF extent =
        RowSetExtent(set.rows, answer ? kAnswerRows : kQuestionRows, set.upperWrap);
    if (extent.isEmpty())
        return extent;
    return QRectF(set.map(extent.topLeft()), extent.size() * set.factor);
}

CardExtent CardExtentOf(const RowSet& question, const std::optional<RowSet>& answer, int upperWrap,
                        int answerWrap) {
    CardExtent card;
    card.question = RowSetExtent(question, kQuestionRows, upperWrap);
    if (answer)
        card.answer = RowSetExtent(*answer, kAnswerRows, answerWrap);
    return card;
}

QSizeF BlockSize(const CardExtent& card) {
    const QSizeF question = card.question.size();
    const QSizeF answer = card.answer.size();
    if (card.question.isEmpty())
        return card.answer.isEmpty() ? QSizeF() : answer;
    if (card.answer.isEmpty())
        return question;
    return {std::max(question.width(), answer.width()),
            question.height() + kBlockGap + answer.height()};
}

ScreenBoard ScreenBoardOf(QSizeF board) {
    ScreenBoard screen;
    if (board.isEmpty())
        return screen;
    screen.headerScale =
        std::min(board.width() / kBoardWidth / 2, board.height() * 0.08 / kHeaderBand);
    screen.headerAcross = board.width() / (kBoardWidth * screen.headerScale);
    const qreal margin = std::min(board.width(), board.height()) * 0.04;
    const qreal top = std::max(kHeaderBand * screen.headerScale, margin);
    screen.room = QRectF(margin, top, board.width() - 2 * margin, board.height() - 2 * top);
    return screen;
}

qreal FitFactor(QSizeF block, QSizeF room) {
    if (block.isEmpty() || room.isEmpty())
        return 0;
    return std::min(room.width() / block.width(), room.height() / block.height());
}

qreal FileFactor(const QList<QSizeF>& blocks, QSizeF room) {
    QList<qreal> fits;
    fits.reserve(blocks.size());
    for (const QSizeF& block : blocks) {
        if (const qreal fit = FitFactor(block, room); fit > 0)
            fits.append(fit);
    }
    if (fits.isEmpty())
        return 0;
    // Three quarters fit at the factor of the card that has a quarter of
    // the cards below it.
    const qsizetype n = fits.size();
    const qsizetype at = n - (3 * n + 3) / 4;
    std::nth_element(fits.begin(), fits.begin() + at, fits.end());
    return fits[at];
}

BlockPlace PlaceBlock(const CardExtent& card, const QRectF& room, qreal fileFactor) {
    BlockPlace place;
    const QSizeF block = BlockSize(card);
    const qreal fit = FitFactor(block, room.size());
    if (fit <= 0)
        return place;
    const qreal f = fileFactor > 0 ? std::min(fileFactor, fit) : fit;
    place.factor = f;
    const QPointF centre = room.center();
    const qreal top = centre.y() - block.height() * f / 2;
    const auto offset = [&](const QRectF& extent, qreal y) {
        const QPointF at(centre.x() - extent.width() * f / 2, y);
        const QPointF shift = at - extent.topLeft() * f;
        return QPoint(qRound(shift.x()), qRound(shift.y()));
    };
    if (!card.question.isEmpty())
        place.question = offset(card.question, top);
    if (!card.answer.isEmpty()) {
        const qreal below = card.question.isEmpty() ? 0 : (card.question.height() + kBlockGap) * f;
        place.answer = offset(card.answer, top + below);
    }
    return place;
}

FileBlocks MeasureFile(const QuestionBank& bank) {
    FileBlocks blocks;
    const int pairs = bank.pairCount();
    blocks.questions.reserve(pairs);
    blocks.cards.reserve(pairs);
    for (int pair = 1; pair <= pairs; ++pair) {
        const ScreenRowSet question = ScreenRows(LayoutQuestion(bank.question(pair)));
        // The answer as a paragraph in lines as long as the layout's, as
        // the question: the board's room, which may lengthen them
        // (ScreenAnswer), is not known here.
        const RowSet laidOut = LayoutAnswer(bank.answer(pair));
        const ScreenRowSet answer = ScreenRows(laidOut);
        const CardExtent card =
            CardExtentOf(question.rows, answer.rows, question.upperWrap, answer.upperWrap);
        blocks.questions.append(BlockSize({card.question, {}}));
        if (answer.upperWrap > 0)
            blocks.longAnswers.append({blocks.cards.size(), question, laidOut});
        blocks.cards.append(BlockSize(card));
    }
    return blocks;
}

QList<QSizeF> CardBlocksIn(const FileBlocks& blocks, QSizeF room) {
    QList<QSizeF> cards = blocks.cards;
    for (const FileBlocks::LongAnswer& card : blocks.longAnswers) {
        const ScreenRowSet answer = ScreenAnswer(card.question, card.answer, room, 0);
        cards[card.card] = BlockSize(CardExtentOf(card.question.rows, answer.rows,
                                                  card.question.upperWrap, answer.upperWrap));
    }
    return cards;
}
