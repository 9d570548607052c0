#pragma once

#include "board/Board.h"
#include "drill/DrillView.h"
#include "layout/Layout.h"
#include "layout/RowSet.h"

#include <QColor>
#include <QVector>

#include <array>
#include <optional>

class QWidget;
class RowLabel;

// A board's frames on time: what comes after the wait in progress rendered
// ahead during the wait, and what a deadline changes painted at once, so
// that the wait that follows counts from when it was shown.

/// What a board shows next, each part as it comes first after the wait in
/// progress, for the board to render ahead: the header and the question rows
/// of the next question, and the answer rows of what comes first, the
/// question's own answer or the next question's blank rows. A part that is
/// none stays as it is.
struct BoardAhead {
    std::optional<QVector<Board::Line>> header;
    std::optional<RowSet> question;
    /// Whether the question rows show their readings, and in what ink
    /// (invalid for the rows' own).
    bool questionReadings = true;
    QColor questionReadingInk;
    std::optional<RowSet> answer;
    /// The ink of the answer rows; invalid for the ink they have.
    QColor answerInk;
    bool operator==(const BoardAhead&) const = default;
};

/// The header's number of question `questionNo`: "No. 7 ".
Board::Line NumberLine(qint64 questionNo);
/// The header of question `questionNo` of `total`: "No. 7 " and "全 10 問";
/// in a re-run of the marked questions (`again`) "No. 7 " and "もう一度 7/10",
/// so that the class sees that the run is one.
QVector<Board::Line> HeaderLines(qint64 questionNo, qint64 total, bool again = false);

/// What the class's board shows after the wait in progress, when `coming`
/// comes in a run of `total` questions: the answer in blue during the
/// question's wait with answers on, and in every wait the next question,
/// with the header of a re-run when `again`, laid out as `shown` says.
/// Under RubyShown::WithAnswer the question on the board, `onBoard`, takes
/// its readings with its answer: during the question's wait its rows render
/// that, and the next question's rows are rendered in the answer's wait.
BoardAhead ClassBoardAhead(const ComingLines& coming, qint64 total, bool again = false,
                           RubyShown shown = RubyShown::Always, const RowSet& onBoard = {});

/// Renders `ahead` into `board` and its rows, at their present scale.
void PrepareBoard(Board& board, const std::array<RowLabel*, 4>& questionRows,
                  const std::array<RowLabel*, 4>& answerRows, const BoardAhead& ahead);

/// Paints what has changed in the window `window`, if it is shown, and
/// hands it to the window system now, instead of when the event loop gets
/// to it.
void PaintNow(QWidget& window);
