#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

/// The design of the window: every control with its role, its object name,
/// its caption, its place, its colours and its font, in one table from which
/// the window builds its controls. Places are pixels of the 1008 × 700
/// client area (controls on the board relative to the board); fonts are in
/// points.
///
/// The object names are the fixed names by which tests and tools reach the
/// controls ("Command1", "mon(3)"); the program itself knows the controls by
/// their roles.

/// What a control is for.
enum class Role {
    StartButton,
    ExitButton,
    PauseButton,
    RandomButton,
    BackButton,
    ForwardButton,
    LoadButton,
    SpeedBox,
    CountBox,
    AnswersCheck,
    MuteCheck,
    FileList,
    Board,
    TitleLabel,
    CountLabel,
    LoadHint,
    SpeedLabel,
    PausedLabel,
    ResumeLabel,
    /// ふりがな: how the class sees the readings of furigana. Not in the
    /// table: the window adds them besides the design (RubyBoxDesign).
    RubyLabel,
    RubyBox,
    WelcomeBanner,
    StartBanner,
    Notice,
    QuestionMain,
    QuestionUpper,
    QuestionLower,
    QuestionExponent,
    AnswerMain,
    AnswerUpper,
    AnswerLower,
    AnswerExponent,
};

/// The rows of the question and of the answer, by index (RowSet::Index).
inline constexpr std::array<Role, 4> kQuestionRows{Role::QuestionMain, Role::QuestionUpper,
                                                   Role::QuestionLower, Role::QuestionExponent};
inline constexpr std::array<Role, 4> kAnswerRows{Role::AnswerMain, Role::AnswerUpper,
                                                 Role::AnswerLower, Role::AnswerExponent};

enum class ControlKind { Board, Banner, Row, Button, ComboBox, CheckBox, FileList, Label };

/// The three faces of the window; `Default` is the window's own font, which
/// the two step buttons use.
enum class Face { Default, Gothic, Mincho, Brush };

/// How a label sizes: to its caption on one line, or fixed with its caption
/// wrapped inside, left-aligned or centred.
enum class Sizing { FitsText, Fixed, FixedCentred };

/// One row of the design. A row names what it sets; the rest keeps the
/// defaults here, which are those of most controls.
struct ControlDesign {
    Role role;
    ControlKind kind;
    QString objectName;
    QRect place;
    /// The caption, or the edit text of a combo box.
    QString caption = {};
    /// Whether the control lies on the board rather than on the window.
    bool onBoard = false;
    /// Invalid for the toolkit's default (or a transparent row).
    QColor back = {};
    /// Invalid for the toolkit's default text colour.
    QColor text = {};
    Face face = Face::Gothic;
    qreal points = 12;
    bool bold = false;
    bool italic = false;
    Sizing sizing = Sizing::Fixed;
    /// The place in the keyboard focus order.
    int tab = 0;
    /// The list of a combo box, in order.
    QStringList items = {};
};

/// One line of the header that a run draws into the board's top band, where
/// no row reaches: its size in points and the top left of its text, in
/// pixels of the board.
struct HeaderLineDesign {
    int points;
    QPoint at;
};

/// The two lines of the header: "No. 7 " large at the left, "全 10 問"
/// smaller at the right.
struct HeaderDesign {
    HeaderLineDesign number;
    HeaderLineDesign total;
};

/// The window's back colour, dark green.
inline const QColor kYellow(255, 255, 0);
inline const QColor kWhite(255, 255, 255);
inline const QColor kWindowGreen(0, 128, 0);
/// The colour of the answer rows during a run, blue, and after a load, black.
inline const QColor kAnswerBlue(0, 0, 255);
inline const QColor kAnswerBlack(0, 0, 0);
/// The size of the window's client area.
inline constexpr QSize kWindowSize(1008, 700);
/// The default font of the window, the one the step buttons use.
inline constexpr qreal kDefaultPoints = 9;

/// The controls, in the order in which the window creates them: the board
/// first, then on it the banners at the back, the rows from back to front
/// and the notice in front of all, then the controls of the window.
const std::vector<ControlDesign>& WindowDesign();

/// The row of `role` in the design.
const ControlDesign& DesignOf(Role role);

/// The places of the header on the board.
const HeaderDesign& BoardHeaderDesign();
