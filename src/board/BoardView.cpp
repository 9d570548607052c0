#include "board/BoardView.h"

#include "board/PictureRow.h"
#include "board/RowLabel.h"
#include "board/Scale.h"
#include "board/Stage.h"
#include "board/Styling.h"

#include <QLabel>

namespace {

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

BoardView::BoardView(qreal preferredScale, QWidget* parent)
    : QWidget(parent), preferredScale(preferredScale) {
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
    const qreal s = FillScale(size(), boardSize());
    const QSize area = ScaledSize(boardSize(), s);
    const QRect centred(QPoint((width() - area.width()) / 2, (height() - area.height()) / 2), area);
    const bool rescaled = s != factor && s > 0;
    if (rescaled) {
        factor = s;
        for (auto& [control, design] : placed)
            ApplyDesign(*control, design, s, font());
    }
    parts.board->setGeometry(centred);
    // What was rendered ahead at the old scale would never be shown.
    if (rescaled)
        PrepareBoard(*parts.board, parts.questionRows, parts.answerRows, coming);
}

void BoardView::applyFace() {
    for (auto& [control, design] : placed) {
        if (design.face == Face::Brush)
            ApplyDesign(*control, design, factor, font());
    }
    PrepareBoard(*parts.board, parts.questionRows, parts.answerRows, coming);
}

void BoardView::prepare(const BoardAhead& ahead) {
    coming = ahead;
    PrepareBoard(*parts.board, parts.questionRows, parts.answerRows, coming);
}

void BoardView::showPicture(const BoardPicture& picture) {
    DrawPicture(parts, picture, shown);
    shown = picture;
}
