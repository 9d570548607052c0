#pragma once

#include "board/Board.h"
#include "board/TeacherPhase.h"
#include "drill/DrillView.h"
#include "layout/Layout.h"
#include "layout/RowSet.h"
#include "text/Line.h"

#include <QColor>
#include <QObject>
#include <QVector>

#include <optional>
#include <utility>
#include <vector>

class Drill;
class QuestionBank;

/// What a board shows: the header of the question in hand, the welcome
/// banners before the first load, the question rows and the answer rows
/// with the answer's ink, and whether the run is paused.
struct BoardPicture {
    QVector<Board::Line> header;
    bool bannersShown = true;
    bool questionShown = false;
    RowSet question;
    bool answerShown = false;
    RowSet answer;
    QColor answerInk;
    /// How the class sees furigana: the rows hold the readings that it
    /// shows (see LayoutShownQuestion).
    RubyShown rubyShown = RubyShown::Always;
    /// Whether the question rows' readings show: under WithAnswer only once
    /// the answer does.
    bool questionReadings = true;
    /// The ink of the question rows' readings; invalid for the rows' own.
    QColor questionReadingInk;
    bool paused = false;
    /// The run has asked its last question; until the next start or load.
    /// The boards for the class show おわり, the window's keeps its card.
    bool ended = false;
    bool operator==(const BoardPicture&) const = default;
};

/// What the teacher sees besides the class's board, in its own terms: the
/// state of the drill, the question on the board with its answer, the
/// question that comes next with its answer, the wait in progress and the
/// marked questions.
struct TeacherPicture {
    TeacherPhase phase = TeacherPhase::Ready;
    /// While paused, the question the run goes on from.
    qint64 resumeFrom = 0;
    /// Once the run is over, the number of questions it asked.
    qint64 asked = 0;
    /// The answer of the question on the board, shown or not.
    std::optional<Line> answer;
    /// The question asked after the one on the board; between runs, the
    /// first that a start in file order asks.
    std::optional<ComingLines::Question> next;
    std::optional<DrillWait> wait;
    /// The marked pairs in file order, each with its question.
    std::vector<std::pair<int, Line>> marks;
    /// The pair whose question is on the board, and whether it is marked.
    std::optional<int> pairOnBoard;
    bool markedNow = false;
    /// Between runs, the time a start would take (none at speed 0); during
    /// a run, when it began and the time it has left after the wait in
    /// progress (none at speed 0).
    std::optional<qint64> startMs;
    qint64 runStartNs = 0;
    std::optional<qint64> afterWaitMs;
    bool operator==(const TeacherPicture&) const = default;
};

/// The teacher's picture of `drill` over `bank`.
TeacherPicture TeacherPictureOf(const Drill& drill, const QuestionBank& bank);

/// The lesson as its views draw it: the class's board, which the main
/// window's board and the board alone draw and the teacher's view copies,
/// and what the teacher sees besides, which it reads from the drill and the
/// bank. The window tells it what the drill shows, in the board's terms,
/// and each view draws it at its own size; nothing reads a widget back to
/// learn what the board shows.
///
/// It holds no widget and decides nothing of when a view paints: it keeps
/// the picture and signals each change of it at once.
class Lesson : public QObject {
    Q_OBJECT
public:
    Lesson(const Drill& drill, const QuestionBank& bank, QObject* parent = nullptr);

    /// The class's board as it stands.
    const BoardPicture& board() const { return picture; }
    /// What the teacher sees besides, as the drill and the bank stand now.
    TeacherPicture teacher() const { return TeacherPictureOf(drill, bank); }

    /// The welcome banners, before the first load.
    void showWelcome();
    /// A card in black without a header: the loaded file's title over its
    /// subtitle, say.
    void showCard(const RowSet& question, const RowSet& answer);
    /// The header of the question in hand.
    void showHeader(const QVector<Board::Line>& header);
    /// The header of question `questionNo` of `total` of the drill's run,
    /// which says so when the run asks the marked questions again.
    void showHeader(qint64 questionNo, qint64 total);
    /// The question, over blank answer rows that stay shown or hidden.
    void showQuestion(const RowSet& question);
    /// The answer rows shown, in blue.
    void showAnswer(const RowSet& answer);
    void hideAnswer();
    void showPaused(bool paused);
    /// The run has asked its last question.
    void showEnd();
    /// How the class sees furigana from now on: the question's readings
    /// show or hide at once. The rows, laid out for the setting, are the
    /// caller's to give again (showRows).
    void setRubyShown(RubyShown shown);
    /// The rows of what the board shows laid out anew, all else kept.
    void showRows(const RowSet& question, const RowSet& answer);

signals:
    /// The class's board changed.
    void boardChanged();

private:
    const Drill& drill;
    const QuestionBank& bank;
    BoardPicture picture;
    /// Whether what the board shows is revealed: an answer or a card.
    bool revealed = false;

    void change(const BoardPicture& next);
};
