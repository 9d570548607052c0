#pragma once

#include "board/Board.h"
#include "board/Frames.h"
#include "board/Lesson.h"
#include "board/RowLabel.h"
#include "layout/RowSet.h"
#include "paint/CardBlock.h"
#include "paint/Design.h"

#include <QColor>
#include <QVector>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QLabel;
class RowLabel;

/// The widgets of one board: the board, its banners and rows, and the sign
/// of the pause, which is none where the window shows its own.
struct BoardParts {
    Board* board = nullptr;
    QLabel* welcomeBanner = nullptr;
    QLabel* startBanner = nullptr;
    std::array<RowLabel*, 4> questionRows{};
    std::array<RowLabel*, 4> answerRows{};
    QLabel* pausedSign = nullptr;
    /// おわり over the whole board at a run's end; none in the window's own
    /// board, which keeps the run's last card as the design has it.
    QLabel* endSign = nullptr;
};

/// Makes the row or banner of `design` on `board` and keeps it in `parts`,
/// as every board builds them: its name, colours and alignment from the
/// design. Its place and font are the scaling's.
QWidget* MakeBoardControl(const ControlDesign& design, QWidget* board, BoardParts& parts);

/// Draws `picture` with `parts`, which draw `before` now, changing only what
/// differs.
void DrawPicture(const BoardParts& parts, const BoardPicture& picture, const BoardPicture& before);

/// The place of row `index` of the question's rows (or the answer's) with
/// `captions` on a board whose card stands at `place`, its upper row
/// wrapping at `upperWrap` quarters where that is not 0; fonts and
/// resolution of `widget`.
RowLabel::Place CardRowPlace(bool answer, std::size_t index, const RowSet& captions,
                             const BlockPlace& place, int upperWrap, const QWidget& widget);

/// The rows of a board drawn as the design (the window's board, its full
/// screen, the teacher's next card), each set fitted to the board as
/// DesignRows says: a set that stands as designed keeps the places that
/// the design gives its rows (ApplyDesign), so it draws as it always has;
/// one that would run past the board's edge is wrapped or shrunk, its rows
/// moved and scaled where it stands. What comes next is rendered ahead
/// where its set will stand, so that a deadline lays nothing out. It keeps
/// which sets it has moved; it knows nothing of the drill.
class DesignCard {
public:
    /// Draws `picture` with `parts` at `scale`, which draw `before` now
    /// (DrawPicture); fonts and resolution of `widget`.
    void draw(const BoardParts& parts, const BoardPicture& picture, const BoardPicture& before,
              qreal scale, const QWidget& widget);
    /// Places again the rows of the sets shown, after every row was given
    /// the design's place at `scale` (ApplyDesign).
    void designApplied(const BoardParts& parts, qreal scale, const QWidget& widget);
    /// Renders `ahead` where its sets will stand, as PrepareBoard does.
    void prepare(const BoardParts& parts, const BoardAhead& ahead, qreal scale,
                 const QWidget& widget) const;
    /// The question's set and the answer's as drawn now.
    const DesignRowSet& question() const { return sets[0]; }
    const DesignRowSet& answer() const { return sets[1]; }

private:
    std::array<DesignRowSet, 2> sets;
    /// Whether the rows of each set stand elsewhere than the design's place.
    std::array<bool, 2> moved{};

    void place(const BoardParts& parts, qreal scale, const QWidget& widget);
};

/// A board built from the window's design: the same board, banners and rows,
/// in the same fonts. As the design (Fit::Design) the whole board is scaled
/// to fill the widget by min(width / 977, height / 505) and centred, the
/// board's yellow beside it. For a screen (Fit::Screen, the board alone and
/// the teacher's copy of it) the board fills the widget and each card is
/// placed as CardBlock.h says: its question's rows, with the answer's, as
/// one block at the file's size, or smaller where it does not fit, centred
/// under a small header; the banners keep the design's places. While the
/// picture is paused a small 停止中 shows in the board's bottom right
/// corner, where no row reaches; at a run's end おわり covers the whole
/// board, large and centred in the rows' face.
///
/// A card placed for a screen is rendered ahead where it will stand, in its
/// font and at its place (RowLabel::prepare with a place), so that showing it
/// moves the rows and copies pixels; the file's size is worked out when the
/// picture brings the file's blocks and when the widget is resized.
///
/// It draws a BoardPicture and nothing else: no buttons, no notice, no
/// focus, no clicks of its own (they go to the widget behind it); what it is
/// told comes next it renders ahead. It knows nothing of the drill. Its
/// board and rows have the object names of the window's ("Picture1",
/// "mon(0)"), the paused sign "PausedSign", the end sign "EndSign".
class BoardView : public QWidget {
    Q_OBJECT
public:
    /// How the board is laid out in the widget.
    enum class Fit { Design, Screen };

    /// A board whose size hint is the board's at `preferredScale`.
    explicit BoardView(qreal preferredScale = 1, QWidget* parent = nullptr, Fit fit = Fit::Design);

    /// Shows `picture`, changing only what differs from the last one.
    void showPicture(const BoardPicture& picture);
    /// Renders what comes next ahead, at the present scale and again at
    /// every new scale, so that the showPicture that shows it paints by
    /// copies of pixels.
    void prepare(const BoardAhead& ahead);
    /// Gives the rows the face now current (SetBoardFace) and draws what
    /// comes ahead in it.
    void applyFace();

    /// The factor at which the board is drawn now; for a screen, the factor
    /// of the card's rows.
    qreal scale() const { return fit == Fit::Screen ? cardPlace.factor : factor; }
    /// Where the card shown now stands, for a screen.
    const BlockPlace& placeShown() const { return cardPlace; }
    /// The file's factors for a screen: of its cards with their answers and
    /// of its questions alone; 0 before a file.
    std::pair<qreal, qreal> fileFactors() const { return {factorWithAnswers, factorAlone}; }
    /// The board itself, on which the rows lie: the widget's yellow area
    /// less the margins.
    QWidget* boardArea() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    qreal preferredScale;
    Fit fit;
    qreal factor = 0;
    ScreenBoard screenBoard;
    std::shared_ptr<const FileBlocks> blocks;
    qreal factorWithAnswers = 0;
    qreal factorAlone = 0;
    BlockPlace cardPlace;
    /// The picture's card, and the place of the card that the last prepare
    /// rendered ahead as the next one.
    CardExtent cardExtent;
    /// The width at which the shown question's upper row wraps (ScreenRows),
    /// and the shown answer's (ScreenAnswer).
    int shownWrap = 0;
    int shownAnswerWrap = 0;
    /// Whether the shown card has a picture, and so stands as in the design.
    bool shownPictures = false;
    BoardPicture shown;
    BoardAhead coming;
    BoardParts parts;
    /// The sets of the card as the design's board fits them (Fit::Design).
    DesignCard designCard;
    /// Each control on the board with the row of the design that places it.
    std::vector<std::pair<QWidget*, ControlDesign>> placed;

    void layOut();
    void layOutScreen();
    void measureFile();
    BlockPlace placeOf(const CardExtent& card) const;
    /// The place of a card, as the design's board puts one with a picture.
    BlockPlace placeOf(const RowSet& question, const std::optional<RowSet>& answer, int upperWrap,
                       int answerWrap = 0) const;
    /// The answer rows `answer` under `question` as this board wraps them.
    ScreenRowSet screenAnswer(const ScreenRowSet& question, const RowSet& answer) const;
    /// The answers wrapped last, the latest first: the next card's room and
    /// the answer in hand.
    struct WrappedAnswer {
        ScreenRowSet question;
        RowSet answer;
        QSizeF room;
        qreal fileFactor = 0;
        ScreenRowSet wrapped;
    };
    mutable std::array<WrappedAnswer, 2> wrappedAnswers;
    /// The place of `card`, which has a picture: at the design's height,
    /// its text centred across.
    BlockPlace designPlace(const CardExtent& card) const;
    /// The place of row `index` of the question or answer rows with
    /// `captions`, when the card stands at `place`.
    RowLabel::Place rowPlace(bool answer, std::size_t index, const RowSet& captions,
                             const BlockPlace& place, int upperWrap = 0) const;
    /// Moves and scales the rows to `place` for the captions of `picture`.
    void placeRows(const BlockPlace& place, const BoardPicture& picture);
};
