#pragma once

#include "board/Board.h"
#include "board/Frames.h"
#include "board/Lesson.h"
#include "layout/RowSet.h"
#include "paint/Design.h"

#include <QColor>
#include <QVector>
#include <QWidget>

#include <array>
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

/// A board built from the window's design: the same board, banners and rows,
/// in the same fonts and places, scaled as a whole to fill the widget by
/// min(width / 977, height / 505) and centred, the board's yellow beside it.
/// While the picture is paused a small 停止中 shows in the board's bottom
/// right corner, where no row reaches; at a run's end おわり covers the whole
/// board, large and centred in the rows' face.
///
/// It draws a BoardPicture and nothing else: no buttons, no notice, no
/// focus, no clicks of its own (they go to the widget behind it); what it is
/// told comes next it renders ahead. It knows nothing of the drill. Its
/// board and rows have the object names of the window's ("Picture1",
/// "mon(0)"), the paused sign "PausedSign", the end sign "EndSign".
class BoardView : public QWidget {
    Q_OBJECT
public:
    /// A board whose size hint is the board's at `preferredScale`.
    explicit BoardView(qreal preferredScale = 1, QWidget* parent = nullptr);

    /// Shows `picture`, changing only what differs from the last one.
    void showPicture(const BoardPicture& picture);
    /// Renders what comes next ahead, at the present scale and again at
    /// every new scale, so that the showPicture that shows it paints by
    /// copies of pixels.
    void prepare(const BoardAhead& ahead);
    /// Gives the rows the face now current (SetBoardFace) and draws what
    /// comes ahead in it.
    void applyFace();

    /// The factor at which the board is drawn now.
    qreal scale() const { return factor; }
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
    qreal factor = 0;
    BoardPicture shown;
    BoardAhead coming;
    BoardParts parts;
    /// Each control on the board with the row of the design that places it.
    std::vector<std::pair<QWidget*, ControlDesign>> placed;

    void layOut();
};
