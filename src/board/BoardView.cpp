#include "board/BoardView.h"

#include "board/PictureRow.h"
#include "board/RowLabel.h"
#include "board/Scale.h"
#include "board/Stage.h"
#include "board/Styling.h"
#include "paint/Fonts.h"
#include "text/TextHelpers.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QLabel>
#include <QtMath>

#include <algorithm>

namespace {

// Whether a row's caption has no ink.
bool isBlankRow(QStringView caption) {
    const QList<QStringView> clusters = Clusters(caption);
    return std::all_of(clusters.begin(), clusters.end(), IsBlankCluster);
}

// The size of the board in the design: 977 × 505.
QSize boardSize() {
    return DesignOf(Role::Board).place.size();
}

// The paused sign of the board: the window's 停止中 label, yellow on the
// window's green, in the bottom right corner of the board, below the answer
// rows (which end 442 px down) and clear of the header band.
ControlDesign pausedSignDesign() {
    ControlDesign sign = DesignOf(Role::PausedLabel);
    sign.place = QRect(QPoint(856, 468), sign.place.size());
    sign.onBoard = true;
    return sign;
}

// The end of a run on the board for the class: おわり in the question
// rows' face, large and centred over the whole board, header and rows
// included, in the board's yellow.
ControlDesign endSignDesign() {
    ControlDesign sign = DesignOf(kQuestionRows[RowSet::Main]);
    sign.kind = ControlKind::Banner;
    sign.place = QRect(QPoint(), boardSize());
    sign.back = DesignOf(Role::Board).back;
    sign.text = DesignOf(Role::Board).text;
    sign.points = 120;
    sign.sizing = Sizing::Fixed;
    sign.onBoard = true;
    return sign;
}

} // namespace

QWidget* MakeBoardControl(const ControlDesign& design, QWidget* board, BoardParts& parts) {
    QWidget* control = nullptr;
    if (design.kind == ControlKind::Row) {
        auto* row = new RowLabel(design.sizing == Sizing::FitsText, board);
        control = row;
        // A lower row lies close under its upper row: its readings take its
        // own place, its caption moving down.
        row->setRoomInside(design.role == kQuestionRows[RowSet::Lower] ||
                           design.role == kAnswerRows[RowSet::Lower]);
        for (std::size_t i = 0; i < 4; ++i) {
            if (design.role == kQuestionRows[i])
                parts.questionRows[i] = row;
            if (design.role == kAnswerRows[i])
                parts.answerRows[i] = row;
        }
    } else {
        Q_ASSERT_X(design.kind == ControlKind::Banner, "MakeBoardControl", "no part of a board");
        auto* banner = new QLabel(design.caption, board);
        StyleLabel(banner, design.sizing);
        control = banner;
        (design.role == Role::WelcomeBanner ? parts.welcomeBanner : parts.startBanner) = banner;
    }
    control->setObjectName(design.objectName);
    SetColours(control, design.back, design.text);
    // The bar over a root's argument, in the upper row, joins the "√" of the
    // main row below it.
    if (parts.questionRows[RowSet::Upper] && parts.questionRows[RowSet::Main])
        parts.questionRows[RowSet::Upper]->setRootRow(parts.questionRows[RowSet::Main]);
    if (parts.answerRows[RowSet::Upper] && parts.answerRows[RowSet::Main])
        parts.answerRows[RowSet::Upper]->setRootRow(parts.answerRows[RowSet::Main]);
    // The exponents stand by their bases in the main row.
    if (parts.questionRows[RowSet::Exponent] && parts.questionRows[RowSet::Main])
        parts.questionRows[RowSet::Exponent]->setBaseRow(parts.questionRows[RowSet::Main]);
    if (parts.answerRows[RowSet::Exponent] && parts.answerRows[RowSet::Main])
        parts.answerRows[RowSet::Exponent]->setBaseRow(parts.answerRows[RowSet::Main]);
    return control;
}

void DrawPicture(const BoardParts& parts, const BoardPicture& picture, const BoardPicture& before) {
    parts.board->setLines(picture.header);
    parts.welcomeBanner->setVisible(picture.bannersShown);
    parts.startBanner->setVisible(picture.bannersShown);
    for (std::size_t i = 0; i < 4; ++i) {
        parts.questionRows[i]->setCaption(picture.question.row[i],
                                          picture.questionReadings ? picture.question.ruby[i]
                                                                   : QList<RowSet::Ruby>(),
                                          picture.questionReadingInk);
        parts.questionRows[i]->setVisible(picture.questionShown);
        // The ink before the caption: an answer prepared in blue is shown
        // only by a row that is blue.
        if (picture.answerInk != before.answerInk)
            SetColours(parts.answerRows[i], QColor(), picture.answerInk);
        parts.answerRows[i]->setCaption(picture.answer.row[i], picture.answer.ruby[i]);
        parts.answerRows[i]->setVisible(picture.answerShown);
    }
    // The pictures of picture lines, on a layer that a board gets with its
    // first picture.
    const RowSet none;
    const RowSet& question = picture.questionShown ? picture.question : none;
    const RowSet& answer = picture.answerShown ? picture.answer : none;
    if (PictureRow* pictures = PictureRow::on(*parts.board, question.picture || answer.picture))
        pictures->showPictures(question, answer, picture.answerInk);
    if (parts.pausedSign)
        parts.pausedSign->setVisible(picture.paused);
    if (parts.endSign)
        parts.endSign->setVisible(picture.ended);
}

namespace {

// The place of the rows of `set` on the design's board at `scale`.
BlockPlace fittedPlace(const DesignRowSet& set, qreal scale) {
    const QPointF shift = set.anchor * scale * (1 - set.factor);
    const QPoint offset(qRound(shift.x()), qRound(shift.y()));
    return {scale * set.factor, offset, offset};
}

// The place that ApplyDesign gives row `index` of a set at `scale`.
RowLabel::Place designedPlace(bool answer, std::size_t index, qreal scale, const QWidget& widget) {
    const std::array<Role, 4>& roles = answer ? kAnswerRows : kQuestionRows;
    const ControlDesign& design = DesignOf(roles[index]);
    RowLabel::Place row;
    row.font = ScaledFont(DesignFont(design, widget.font()), design.points, scale);
    row.geometry = ScaledRect(design.place, scale);
    row.fitsText = design.sizing == Sizing::FitsText;
    if (index == RowSet::Upper || index == RowSet::Exponent) {
        const int main = ScaledRect(DesignOf(roles[RowSet::Main]).place, scale).y();
        (index == RowSet::Upper ? row.rootRowBelow : row.baseRowBelow) = main - row.geometry.y();
    }
    return row;
}

} // namespace

void DesignCard::draw(const BoardParts& parts, const BoardPicture& picture,
                      const BoardPicture& before, qreal scale, const QWidget& widget) {
    BoardPicture fitted = picture;
    BoardPicture fittedBefore = before;
    fittedBefore.question = sets[0].rows;
    fittedBefore.answer = sets[1].rows;
    sets = {DesignRows(picture.question, false), DesignRows(picture.answer, true)};
    fitted.question = sets[0].rows;
    fitted.answer = sets[1].rows;
    place(parts, scale, widget);
    DrawPicture(parts, fitted, fittedBefore);
}

void DesignCard::designApplied(const BoardParts& parts, qreal scale, const QWidget& widget) {
    moved = {};
    place(parts, scale, widget);
}

void DesignCard::place(const BoardParts& parts, qreal scale, const QWidget& widget) {
    if (!(scale > 0))
        return;
    for (const bool answer : {false, true}) {
        const DesignRowSet& set = sets[answer ? 1 : 0];
        bool& away = moved[answer ? 1 : 0];
        const std::array<RowLabel*, 4>& rows = answer ? parts.answerRows : parts.questionRows;
        const std::array<Role, 4>& roles = answer ? kAnswerRows : kQuestionRows;
        if (set.asDesigned()) {
            if (away) {
                for (std::size_t i = 0; i < 4; ++i) {
                    const ControlDesign& design = DesignOf(roles[i]);
                    rows[i]->setFitsText(design.sizing == Sizing::FitsText);
                    ApplyDesign(*rows[i], design, scale, widget.font());
                }
            }
            away = false;
            continue;
        }
        const BlockPlace at = fittedPlace(set, scale);
        for (std::size_t i = 0; i < 4; ++i) {
            const RowLabel::Place row =
                CardRowPlace(answer, i, set.rows, at, set.upperWrap, widget);
            if (rows[i]->font() != row.font)
                rows[i]->setFont(row.font);
            rows[i]->setFitsText(
                row.fitsText.value_or(DesignOf(roles[i]).sizing == Sizing::FitsText));
            rows[i]->setRowGeometry(row.geometry);
        }
        away = true;
    }
}

void DesignCard::prepare(const BoardParts& parts, const BoardAhead& ahead, qreal scale,
                         const QWidget& widget) const {
    if (ahead.header)
        parts.board->prepare(*ahead.header);
    for (const bool answer : {false, true}) {
        const std::optional<RowSet>& rows = answer ? ahead.answer : ahead.question;
        if (!rows)
            continue;
        const DesignRowSet set = DesignRows(*rows, answer);
        const std::array<RowLabel*, 4>& labels = answer ? parts.answerRows : parts.questionRows;
        const BlockPlace at = fittedPlace(set, scale);
        for (std::size_t i = 0; i < 4; ++i) {
            const QString& caption = set.rows[int(i)];
            const QList<RowSet::Ruby> readings =
                answer || ahead.questionReadings ? set.rows.ruby[i] : QList<RowSet::Ruby>();
            const QColor ink = answer ? ahead.answerInk : QColor();
            const QColor readingInk = answer ? QColor() : ahead.questionReadingInk;
            // Rows that stand where the design puts them, and will, are
            // rendered for the place they have.
            if (set.asDesigned() && !moved[answer ? 1 : 0]) {
                labels[i]->prepare(caption, ink, readings, readingInk);
                continue;
            }
            labels[i]->prepare(caption, ink, readings, readingInk,
                               set.asDesigned()
                                   ? designedPlace(answer, i, scale, widget)
                                   : CardRowPlace(answer, i, set.rows, at, set.upperWrap, widget));
        }
    }
    PrepareBoardPictures(*parts.board, ahead);
}

BoardView::BoardView(qreal preferredScale, QWidget* parent, Fit fit)
    : QWidget(parent), preferredScale(preferredScale), fit(fit) {
    const ControlDesign& boardDesign = DesignOf(Role::Board);
    SetColours(this, boardDesign.back, QColor());
    Board* board = new Board(this);
    parts.board = board;
    board->setObjectName(boardDesign.objectName);
    SetColours(board, boardDesign.back, boardDesign.text);
    placed.emplace_back(board, boardDesign);

    // The rows and banners in the window's order, back to front; the
    // notice is the window's, not the board's.
    for (const ControlDesign& design : WindowDesign()) {
        if (design.onBoard && design.role != Role::Notice)
            placed.emplace_back(MakeBoardControl(design, board, parts), design);
    }
    const ControlDesign sign = pausedSignDesign();
    QLabel* pausedSign = new QLabel(sign.caption, board);
    parts.pausedSign = pausedSign;
    pausedSign->setObjectName(QStringLiteral("PausedSign"));
    StyleLabel(pausedSign, sign.sizing);
    SetColours(pausedSign, sign.back, sign.text);
    pausedSign->hide();
    placed.emplace_back(pausedSign, sign);
    const ControlDesign end = endSignDesign();
    QLabel* endSign = new QLabel(tr("おわり"), board);
    parts.endSign = endSign;
    endSign->setObjectName(QStringLiteral("EndSign"));
    endSign->setAlignment(Qt::AlignCenter);
    endSign->setAutoFillBackground(true);
    SetColours(endSign, end.back, end.text);
    endSign->hide();
    placed.emplace_back(endSign, end);

    for (auto& [control, design] : placed) {
        control->setAttribute(Qt::WA_TransparentForMouseEvents);
        control->setFocusPolicy(Qt::NoFocus);
    }
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    showPicture(BoardPicture{});
    layOut();
}

QWidget* BoardView::boardArea() const {
    return parts.board;
}

QSize BoardView::sizeHint() const {
    return ScaledSize(boardSize(), preferredScale);
}

QSize BoardView::minimumSizeHint() const {
    return ScaledSize(boardSize(), preferredScale / 2);
}

int BoardView::heightForWidth(int width) const {
    return qRound(width * qreal(boardSize().height()) / boardSize().width());
}

void BoardView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void BoardView::layOut() {
    if (fit == Fit::Screen) {
        layOutScreen();
        return;
    }
    const qreal s = FillScale(size(), boardSize());
    const QSize area = ScaledSize(boardSize(), s);
    const QRect centred(QPoint((width() - area.width()) / 2, (height() - area.height()) / 2), area);
    const bool rescaled = s != factor && s > 0;
    if (rescaled) {
        factor = s;
        for (auto& [control, design] : placed)
            ApplyDesign(*control, design, s, font());
        designCard.designApplied(parts, s, *this);
    }
    parts.board->setGeometry(centred);
    // What was rendered ahead at the old scale would never be shown.
    if (rescaled)
        designCard.prepare(parts, coming, factor, *this);
}

void BoardView::applyFace() {
    if (fit == Fit::Screen) {
        // Every control takes the face anew, the rows where their card goes.
        factor = 0;
        layOutScreen();
        return;
    }
    for (auto& [control, design] : placed) {
        if (design.face == Face::Brush)
            ApplyDesign(*control, design, factor, font());
    }
    designCard.designApplied(parts, factor, *this);
    designCard.prepare(parts, coming, factor, *this);
}

void BoardView::layOutScreen() {
    if (size().isEmpty())
        return;
    // The banners, おわり and the header as the design's board filling the
    // widget would have them; the rows where their card goes.
    const qreal s = FillScale(size(), boardSize());
    const QSize area = ScaledSize(boardSize(), s);
    const QPoint centred((width() - area.width()) / 2, (height() - area.height()) / 2);
    screenBoard = ScreenBoardOf(QSizeF(size()));
    const qreal header = screenBoard.headerScale;
    const bool rescaled = s != factor;
    factor = s;
    for (auto& [control, design] : placed) {
        const bool row = design.kind == ControlKind::Row;
        if (row)
            continue;
        if (control == parts.board) {
            ApplyDesign(*control, design, header, font());
            parts.board->setScale(header, screenBoard.headerAcross);
            control->setGeometry(rect());
        } else if (control == parts.pausedSign) {
            ApplyDesign(*control, design, header, font());
            const int margin = qRound(screenBoard.room.left());
            control->move(width() - control->width() - margin,
                          height() - control->height() - margin);
        } else if (control == parts.endSign) {
            if (rescaled)
                ApplyDesign(*control, design, s, font());
            control->setGeometry(rect());
        } else if (rescaled) {
            ApplyDesign(*control, design, s, font());
            control->move(control->pos() + centred);
        } else {
            control->setGeometry(ScaledRect(design.place, s).translated(centred));
        }
    }
    measureFile();
    cardPlace = shownPictures ? designPlace(cardExtent) : placeOf(cardExtent);
    if (cardPlace.factor > 0) {
        placeRows(cardPlace, shown);
    } else {
        // No card yet: the rows take their face at the design's place, so
        // that what is prepared for them starts from it.
        for (auto& [control, design] : placed) {
            if (design.kind == ControlKind::Row)
                control->setFont(ScaledFont(DesignFont(design, font()), design.points, s));
        }
    }
    // What was rendered ahead for the old size would never be shown.
    prepare(coming);
}

namespace {

// How much lower than the brush face's a face draws its glyphs in a row, in
// pixels of the design: a row's glyphs stand on the face's ascent below the
// row's top, and a face with a taller ascent (the textbook face's) draws
// them that much below the em lines that a block is measured in. None for
// the brush face, for which the blocks are measured.
qreal faceDrop() {
    const auto ascent = [](const QString& family) {
        QFont font(family);
        font.setPixelSize(DesignOf(Role::QuestionMain).place.height());
        return QFontMetricsF(font).ascent();
    };
    static QHash<QString, qreal> drops;
    const QString family = RowFamily();
    auto found = drops.find(family);
    if (found == drops.end())
        found = drops.insert(family, std::max(0.0, ascent(family) - ascent(kRowFace)));
    return *found;
}

// `extent` where the face draws it: so lower, and the block is centred on
// its glyphs and none is cut at the board's foot.
QRectF dropped(const QRectF& extent) {
    return extent.isEmpty() ? extent : extent.translated(0, faceDrop());
}

} // namespace

void BoardView::measureFile() {
    // A long answer's lines are as long as lets its card stand largest in
    // this room.
    factorWithAnswers =
        blocks ? FileFactor(CardBlocksIn(*blocks, screenBoard.room.size()), screenBoard.room.size())
               : 0;
    factorAlone = blocks ? FileFactor(blocks->questions, screenBoard.room.size()) : 0;
}

BlockPlace BoardView::placeOf(const CardExtent& card) const {
    return PlaceBlock({dropped(card.question), dropped(card.answer)}, screenBoard.room,
                      card.answer.isEmpty() ? factorAlone : factorWithAnswers);
}

BlockPlace BoardView::designPlace(const CardExtent& card) const {
    // The rows at the height where the design's board as wide as this one
    // puts them, as the pictures' slots are (PictureRow); a half of the card
    // in text centred across the board as a card without a picture is (the
    // answer 「25 度」 under a thermometer).
    BlockPlace place{width() / qreal(boardSize().width()), QPoint(), QPoint()};
    const auto across = [this, &place](const QRectF& extent) {
        if (extent.isEmpty())
            return 0;
        return qRound((width() - extent.width() * place.factor) / 2 - extent.left() * place.factor);
    };
    place.question.setX(across(card.question));
    place.answer.setX(across(card.answer));
    return place;
}

BlockPlace BoardView::placeOf(const RowSet& question, const std::optional<RowSet>& answer,
                              int upperWrap, int answerWrap) const {
    const CardExtent card = CardExtentOf(question, answer, upperWrap, answerWrap);
    if (question.picture || (answer && answer->picture))
        return designPlace(card);
    return placeOf(card);
}

RowLabel::Place CardRowPlace(bool answer, std::size_t index, const RowSet& captions,
                             const BlockPlace& place, int upperWrap, const QWidget& widget) {
    const std::array<Role, 4>& roles = answer ? kAnswerRows : kQuestionRows;
    const ControlDesign& design = DesignOf(roles[index]);
    const QString& caption = captions[int(index)];
    const QPoint offset = answer ? place.answer : place.question;
    RowLabel::Place row;
    row.font = ScaledFont(DesignFont(design, widget.font()), design.points, place.factor);
    QRect geometry = ScaledRect(design.place, place.factor).translated(offset);
    const qreal cell = row.font.pointSizeF() * widget.logicalDpiY() / 72.0;
    if (index == RowSet::Upper && upperWrap > 0) {
        // The lines of a long text line, wrapped at their own width, as
        // many as there are.
        const int lines = (Quarters(caption, false) + upperWrap - 1) / upperWrap;
        geometry.setWidth(qCeil(upperWrap * cell / 4.0));
        geometry.setHeight(std::max(1, lines) * QFontMetrics(row.font, &widget).height());
        // An answer's upper row, which the design sizes to its text, wraps.
        if (design.sizing == Sizing::FitsText)
            row.fitsText = false;
    } else if (design.sizing != Sizing::FitsText) {
        // A fixed row no wider than its caption, where that is narrower
        // than its place: it wraps where the design's row wraps, and a move
        // repaints no more of the board than its ink.
        const int needs = qCeil(Quarters(caption, false) * cell / 4.0);
        geometry.setWidth(std::clamp(needs, 1, std::max(1, geometry.width())));
    }
    // A row without ink stands above the board: its box, a blank column
    // of the answer say, would lie over the other set's rows, which would
    // then be repainted with it.
    if (isBlankRow(caption))
        geometry.moveTop(-4 * geometry.height());
    row.geometry = geometry;
    if (index == RowSet::Upper || index == RowSet::Exponent) {
        const RowLabel::Place main =
            CardRowPlace(answer, RowSet::Main, captions, place, upperWrap, widget);
        (index == RowSet::Upper ? row.rootRowBelow : row.baseRowBelow) =
            main.geometry.y() - geometry.y();
    }
    return row;
}

RowLabel::Place BoardView::rowPlace(bool answer, std::size_t index, const RowSet& captions,
                                    const BlockPlace& place, int upperWrap) const {
    RowLabel::Place row = CardRowPlace(answer, index, captions, place, upperWrap, *this);
    // An answer's upper row wraps for one card and fits its text for the
    // next.
    if (!row.fitsText) {
        const ControlDesign& design = DesignOf((answer ? kAnswerRows : kQuestionRows)[index]);
        row.fitsText = design.sizing == Sizing::FitsText;
    }
    return row;
}

ScreenRowSet BoardView::screenAnswer(const ScreenRowSet& question, const RowSet& answer) const {
    // The wrap that the prepare found is found again when the card is
    // shown: kept, so that the deadline does not search for it anew.
    const QSizeF room = screenBoard.room.size();
    for (const WrappedAnswer& kept : wrappedAnswers) {
        if (kept.room == room && kept.fileFactor == factorWithAnswers && kept.answer == answer &&
            kept.question == question)
            return kept.wrapped;
    }
    ScreenRowSet wrapped = ScreenAnswer(question, answer, room, factorWithAnswers);
    std::rotate(wrappedAnswers.rbegin(), wrappedAnswers.rbegin() + 1, wrappedAnswers.rend());
    wrappedAnswers.front() = {question, answer, room, factorWithAnswers, wrapped};
    return wrapped;
}

void BoardView::placeRows(const BlockPlace& place, const BoardPicture& picture) {
    for (const bool answer : {false, true}) {
        const std::array<RowLabel*, 4>& rows = answer ? parts.answerRows : parts.questionRows;
        const RowSet& captions = answer ? picture.answer : picture.question;
        for (std::size_t i = 0; i < 4; ++i) {
            RowLabel& row = *rows[i];
            const RowLabel::Place at =
                rowPlace(answer, i, captions, place, answer ? shownAnswerWrap : shownWrap);
            if (row.font() != at.font)
                row.setFont(at.font);
            row.setFitsText(at.fitsText.value_or(row.fitsItsText()));
            // The row's own box: the label takes the room of its readings
            // besides.
            row.setRowGeometry(at.geometry);
        }
    }
}

namespace {

// The card of `picture` on a board for a screen, its question's rows
// `question` (ScreenRows): the question, and the answer `answer` it makes
// room for or shows (ScreenAnswer).
CardExtent pictureCard(const BoardPicture& picture, const ScreenRowSet& question,
                       const std::optional<ScreenRowSet>& answer) {
    if (!picture.questionShown)
        return {};
    if (!answer)
        return CardExtentOf(question.rows, std::nullopt, question.upperWrap);
    return CardExtentOf(question.rows, answer->rows, question.upperWrap, answer->upperWrap);
}

} // namespace

void BoardView::prepare(const BoardAhead& ahead) {
    coming = ahead;
    if (fit == Fit::Design) {
        designCard.prepare(parts, coming, factor, *this);
        return;
    }
    if (ahead.header)
        parts.board->prepare(*ahead.header);
    // Each part where it will stand: the next question at the next card's
    // place, the answer at its own card's.
    std::optional<BlockPlace> next;
    std::optional<ScreenRowSet> nextQuestion;
    if (ahead.question) {
        nextQuestion = ScreenRows(*ahead.question);
        std::optional<RowSet> room = ahead.answerRoom;
        if (!room && ahead.answerOfNext && ahead.answer &&
            !RowSetExtent(*ahead.answer, kAnswerRows).isEmpty())
            room = ahead.answer;
        if (room) {
            const ScreenRowSet wrapped = screenAnswer(*nextQuestion, *room);
            next = placeOf(nextQuestion->rows, wrapped.rows, nextQuestion->upperWrap,
                           wrapped.upperWrap);
        } else {
            next = placeOf(nextQuestion->rows, std::nullopt, nextQuestion->upperWrap);
        }
    }
    // The answer wrapped as the card it stands in has it.
    std::optional<ScreenRowSet> answer;
    if (ahead.answer) {
        answer = ahead.answerOfNext && nextQuestion
                     ? screenAnswer(*nextQuestion, *ahead.answer)
                     : screenAnswer(ScreenRowSet{shown.question, shownWrap}, *ahead.answer);
    }
    // The answer of the card in hand, where its card had no room for it
    // (answers switched on during its question): the card takes its place
    // with the answer when that comes, its question first of all.
    std::optional<BlockPlace> moved;
    if (answer && !ahead.answerOfNext && shown.questionShown) {
        const CardExtent card =
            CardExtentOf(shown.question, answer->rows, shownWrap, answer->upperWrap);
        if (card != cardExtent && !card.answer.isEmpty())
            moved = placeOf(shown.question, answer->rows, shownWrap, answer->upperWrap);
    }
    if (moved && moved->factor > 0) {
        next.reset();
        for (std::size_t i = 0; i < 4; ++i) {
            parts.questionRows[i]->prepare(
                shown.question[int(i)], QColor(),
                shown.questionReadings ? shown.question.ruby[i] : QList<RowSet::Ruby>(),
                shown.questionReadingInk, rowPlace(false, i, shown.question, *moved, shownWrap));
        }
    }
    for (std::size_t i = 0; i < 4; ++i) {
        if (next && next->factor > 0) {
            parts.questionRows[i]->prepare(
                nextQuestion->rows[int(i)], QColor(),
                ahead.questionReadings ? nextQuestion->rows.ruby[i] : QList<RowSet::Ruby>(),
                ahead.questionReadingInk,
                rowPlace(false, i, nextQuestion->rows, *next, nextQuestion->upperWrap));
        }
        if (!answer)
            continue;
        const BlockPlace& at = ahead.answerOfNext ? (next ? *next : cardPlace)
                               : moved            ? *moved
                                                  : cardPlace;
        if (at.factor > 0) {
            parts.answerRows[i]->prepare(answer->rows[int(i)], ahead.answerInk,
                                         answer->rows.ruby[i], QColor(),
                                         rowPlace(true, i, answer->rows, at, answer->upperWrap));
        }
    }
    PrepareBoardPictures(*parts.board, coming);
}

void BoardView::showPicture(const BoardPicture& picture) {
    if (fit == Fit::Design) {
        designCard.draw(parts, picture, shown, factor, *this);
        shown = picture;
        return;
    }
    if (picture.fileBlocks != blocks) {
        blocks = picture.fileBlocks;
        measureFile();
    }
    // The question and the answer as this board lays them out: a long text
    // line wrapped on.
    BoardPicture drawn = picture;
    const ScreenRowSet question = ScreenRows(picture.question);
    drawn.question = question.rows;
    const ScreenRowSet answerDrawn = screenAnswer(question, picture.answer);
    drawn.answer = answerDrawn.rows;
    // A card with a picture stands as the design's board puts it, the
    // picture in its slot.
    const std::optional<RowSet> answer =
        picture.answerRoom ? picture.answerRoom
                           : (picture.answerShown ? std::optional(picture.answer) : std::nullopt);
    cardExtent = pictureCard(
        picture, question, answer ? std::optional(screenAnswer(question, *answer)) : std::nullopt);
    shownPictures = picture.questionShown && (question.rows.picture || (answer && answer->picture));
    const BlockPlace place = shownPictures ? designPlace(cardExtent) : placeOf(cardExtent);
    if (place.factor > 0) {
        cardPlace = place;
        shownWrap = question.upperWrap;
        shownAnswerWrap = answerDrawn.upperWrap;
        placeRows(place, drawn);
    }
    DrawPicture(parts, drawn, shown);
    shown = drawn;
}
