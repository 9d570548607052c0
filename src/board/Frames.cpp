#include "board/Frames.h"

#include "board/PictureRow.h"
#include "board/RowLabel.h"
#include "layout/Layout.h"
#include "paint/Design.h"
#include "text/TextHelpers.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

Board::Line NumberLine(qint64 questionNo) {
    const HeaderLineDesign& number = BoardHeaderDesign().number;
    return {number.points, number.at.x(), number.at.y(),
            QStringLiteral("No.") + NumberText(questionNo) + QLatin1Char(' ')};
}

QVector<Board::Line> HeaderLines(qint64 questionNo, qint64 total, bool again) {
    const HeaderLineDesign& all = BoardHeaderDesign().total;
    if (again) {
        return {NumberLine(questionNo),
                {all.points, all.at.x(), all.at.y(),
                 QCoreApplication::translate("Board", "もう一度 %1/%2")
                     .arg(NumberText(questionNo).trimmed(), NumberText(total).trimmed())}};
    }
    return {NumberLine(questionNo),
            {all.points, all.at.x(), all.at.y(),
             // The number without the space that leads it for a sign.
             QCoreApplication::translate("Board", "全 %1 問").arg(NumberText(total).trimmed())}};
}

BoardAhead ClassBoardAhead(const ComingLines& coming, qint64 total, bool again, RubyShown shown,
                           const RowSet& onBoard) {
    BoardAhead ahead;
    if (coming.next) {
        ahead.header = HeaderLines(coming.next->number, total, again);
        ahead.question = LayoutShownQuestion(coming.next->question, shown);
        ahead.questionReadings = shown == RubyShown::Always;
        ahead.answer = BlankAnswer();
    }
    // The answer comes first: the next question's blank answer rows are
    // rendered in the answer's own wait.
    if (coming.answer) {
        ahead.answer = LayoutShownAnswer(*coming.answer, shown);
        ahead.answerInk = kAnswerBlue;
        // So does the question's reading that comes with it.
        if (shown == RubyShown::WithAnswer) {
            ahead.question = onBoard;
            ahead.questionReadings = true;
        }
    }
    return ahead;
}

void PrepareBoard(Board& board, const std::array<RowLabel*, 4>& questionRows,
                  const std::array<RowLabel*, 4>& answerRows, const BoardAhead& ahead) {
    if (ahead.header)
        board.prepare(*ahead.header);
    for (std::size_t i = 0; i < 4; ++i) {
        if (ahead.question)
            questionRows[i]->prepare((*ahead.question)[int(i)], QColor(),
                                     ahead.questionReadings ? ahead.question->ruby[i]
                                                            : QList<RowSet::Ruby>(),
                                     ahead.questionReadingInk);
        if (ahead.answer)
            answerRows[i]->prepare((*ahead.answer)[int(i)], ahead.answerInk, ahead.answer->ruby[i]);
    }
    // A picture is scaled ahead too: at the deadline it is a copy of pixels.
    const bool questionPicture = ahead.question && ahead.question->picture;
    const bool answerPicture = ahead.answer && ahead.answer->picture;
    if (PictureRow* pictures = PictureRow::on(board, questionPicture || answerPicture)) {
        if (questionPicture)
            pictures->prepare(*ahead.question, false, QColor());
        if (answerPicture)
            pictures->prepare(*ahead.answer, true, ahead.answerInk);
    }
}

void PaintNow(QWidget& window) {
    if (!window.isVisible())
        return;
    // A widget that has just been shown (the answer rows at a run's first
    // answer) asks for its paint with an event to itself; its update then
    // joins the others.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    // Every change of a widget posts one update request to its window, which
    // paints the changed regions of all its widgets and flushes them.
    QCoreApplication::sendPostedEvents(&window, QEvent::UpdateRequest);
}
