/*
 * Holds the fixed appearance of the window as data and hands it out by reference. The control
 * table is built once, on the first request, and shared from then on; looking up a single role
 * searches that same table, so both ways of reading it see the same values. The two header lines
 * are kept apart from the table, because they are drawn text with only a size and a position, not
 * controls. Nothing here creates a widget or changes a value once it is built.
 */
#include "paint/Design.h"

#include <algorithm>

namespace {

// Back colour of the board and of the banners and main rows on it, so that their opaque rectangles
// do not stand out against the board. The random button uses it too and changes with it.
const QColor kLightYellow(255, 255, 128);
const QColor kLightOrange(255, 192, 128);
// Shared by the load button and the file list.
const QColor kLightGreen(128, 255, 128);
const QColor kBrightGreen(0, 255, 0);
const QColor kLightCyan(192, 255, 255);
const QColor kLightPink(255, 192, 192);
const QColor kBlack(0, 0, 0);
// Text colour of the notice alone; the other rows on the board are black or answer blue.
const QColor kNoticeRed(176, 0, 0);

// Builds the table by value. The order of the entries matters: controls are created in it, and a
// later sibling lies in front of an earlier one. The question's main row has a back colour and
// covers y 144 to 208, while its upper row covers 116 to 205 without one; listed the other way
// round, the main row would hide part of the upper. An entry with `onBoard` is placed from the
// board's corner, so the main row at (20, 144) stands at (36, 216) in the window. `tab` runs from
// 0 to 29 without repeats, independently of the entry order, so a new control needs a number of
// its own.
std::vector<ControlDesign> makeDesign() {
    using K = ControlKind;
    using F = Face;
    using S = Sizing;
    // clang-format off
    return {
        // The board, then what lies on it from the back to the front: the
        // banners, each row set with its main row behind its other rows, and
        // the question's lower row in front of everything.
        {.role = Role::Board, .kind = K::Board, .objectName = "Picture1", .place = {16, 72, 977, 505}, .back = kLightYellow, .text = kBlack, .points = 48, .tab = 0},
        {.role = Role::StartBanner, .kind = K::Banner, .objectName = "Label2(1)", .place = {16, 336, 953, 73}, .caption = " 問題ファイルを読み込んで「スタート」だ！", .onBoard = true, .back = kLightYellow, .face = F::Mincho, .points = 39.75, .sizing = S::FixedCentred, .tab = 13},
        {.role = Role::WelcomeBanner, .kind = K::Banner, .objectName = "Label2(0)", .place = {8, 160, 961, 113}, .caption = "さあ! 学習を始めよう!", .onBoard = true, .back = kLightYellow, .face = F::Mincho, .points = 80.25, .sizing = S::FixedCentred, .tab = 8},
        {.role = Role::QuestionMain, .kind = K::Row, .objectName = "mon(0)", .place = {20, 144, 544, 64}, .onBoard = true, .back = kLightYellow, .face = F::Brush, .points = 48, .sizing = S::FitsText, .tab = 18},
        {.role = Role::QuestionUpper, .kind = K::Row, .objectName = "mon(1)", .place = {15, 116, 961, 89}, .onBoard = true, .face = F::Brush, .points = 48, .tab = 19},
        {.role = Role::QuestionExponent, .kind = K::Row, .objectName = "mon(3)", .place = {12, 136, 961, 41}, .onBoard = true, .face = F::Brush, .points = 24, .tab = 21},
        {.role = Role::AnswerMain, .kind = K::Row, .objectName = "kota(0)", .place = {20, 344, 192, 64}, .onBoard = true, .back = kLightYellow, .text = kAnswerBlue, .face = F::Brush, .points = 48, .sizing = S::FitsText, .tab = 22},
        {.role = Role::AnswerUpper, .kind = K::Row, .objectName = "kota(1)", .place = {16, 316, 160, 64}, .onBoard = true, .text = kAnswerBlue, .face = F::Brush, .points = 48, .sizing = S::FitsText, .tab = 23},
        {.role = Role::AnswerLower, .kind = K::Row, .objectName = "kota(2)", .place = {15, 378, 192, 64}, .onBoard = true, .text = kAnswerBlue, .face = F::Brush, .points = 48, .sizing = S::FitsText, .tab = 24},
        {.role = Role::AnswerExponent, .kind = K::Row, .objectName = "kota(3)", .place = {12, 336, 959, 41}, .onBoard = true, .text = kAnswerBlue, .face = F::Brush, .points = 24, .tab = 25},
        {.role = Role::QuestionLower, .kind = K::Row, .objectName = "mon(2)", .place = {15, 178, 544, 64}, .onBoard = true, .face = F::Brush, .points = 48, .sizing = S::FitsText, .tab = 20},
        // The notices of the window (a box to correct, a load that failed or
        // left something out), under the answer rows; hidden while empty.
        {.role = Role::Notice, .kind = K::Label, .objectName = "Notice", .place = {16, 450, 945, 50}, .onBoard = true, .text = kNoticeRed, .points = 14.25, .tab = 29},

        {.role = Role::StartButton, .kind = K::Button, .objectName = "Command1", .place = {24, 592, 161, 65}, .caption = "スタート", .back = kYellow, .points = 20.25, .tab = 1},
        {.role = Role::ExitButton, .kind = K::Button, .objectName = "Command2", .place = {888, 24, 105, 41}, .caption = "終了", .back = kLightOrange, .points = 14.25, .tab = 2},
        {.role = Role::PauseButton, .kind = K::Button, .objectName = "Command3", .place = {376, 648, 113, 41}, .caption = "停止／再開", .back = kLightOrange, .tab = 16},
        {.role = Role::RandomButton, .kind = K::Button, .objectName = "Command4", .place = {200, 592, 161, 65}, .caption = " ランダム", .back = kLightYellow, .points = 18, .tab = 9},
        {.role = Role::BackButton, .kind = K::Button, .objectName = "Command5(0)", .place = {496, 656, 57, 33}, .caption = "１問戻る", .back = kLightCyan, .face = F::Default, .points = kDefaultPoints, .tab = 26},
        {.role = Role::ForwardButton, .kind = K::Button, .objectName = "Command5(1)", .place = {560, 656, 57, 33}, .caption = "１問進む", .back = kLightPink, .face = F::Default, .points = kDefaultPoints, .tab = 27},
        {.role = Role::LoadButton, .kind = K::Button, .objectName = "Command6", .place = {896, 648, 89, 41}, .caption = "問題読込", .back = kLightGreen, .tab = 11},
        {.role = Role::SpeedBox, .kind = K::ComboBox, .objectName = "Combo1", .place = {736, 32, 81, 27}, .caption = "1", .points = 14.25, .tab = 4, .items = {"0.2", "0.5", " 1", "1.5", " 2", " 5"}},
        {.role = Role::CountBox, .kind = K::ComboBox, .objectName = "Combo2", .place = {248, 664, 113, 24}, .caption = "すべて", .tab = 14, .items = {"すべて", "10", "20", "25", "50", "100"}},
        {.role = Role::AnswersCheck, .kind = K::CheckBox, .objectName = "Check1", .place = {24, 672, 89, 17}, .caption = "答えあり", .back = kWindowGreen, .text = kWhite, .tab = 6},
        {.role = Role::MuteCheck, .kind = K::CheckBox, .objectName = "Check2", .place = {120, 672, 65, 17}, .caption = "音なし", .back = kWindowGreen, .text = kWhite, .tab = 7},
        {.role = Role::FileList, .kind = K::FileList, .objectName = "File1", .place = {632, 588, 257, 102}, .back = kLightGreen, .tab = 10},

        {.role = Role::TitleLabel, .kind = K::Label, .objectName = "Label1", .place = {16, 16, 225, 48}, .caption = "カリナム", .back = kBrightGreen, .text = kAnswerBlue, .points = 36, .sizing = S::FitsText, .tab = 3},
        {.role = Role::CountLabel, .kind = K::Label, .objectName = "Label3", .place = {200, 672, 48, 16}, .caption = "問題数", .back = kWindowGreen, .text = kWhite, .sizing = S::FitsText, .tab = 15},
        {.role = Role::LoadHint, .kind = K::Label, .objectName = "Label4", .place = {896, 590, 97, 46}, .caption = "　問題ファイルを選んで，読み込みましょう。", .back = kWindowGreen, .text = kWhite, .points = 11.25, .tab = 12},
        {.role = Role::SpeedLabel, .kind = K::Label, .objectName = "Label5", .place = {744, 12, 70, 19}, .caption = "Speed", .back = kWindowGreen, .text = kWhite, .points = 14.25, .bold = true, .italic = true, .sizing = S::FitsText, .tab = 5},
        {.role = Role::PausedLabel, .kind = K::Label, .objectName = "Label6", .place = {384, 608, 105, 25}, .caption = "停止中", .back = kWindowGreen, .text = kYellow, .points = 15.75, .sizing = S::FixedCentred, .tab = 17},
        {.role = Role::ResumeLabel, .kind = K::Label, .objectName = "Label7", .place = {512, 632, 83, 16}, .caption = "第　　問から", .back = kWindowGreen, .text = kYellow, .sizing = S::FitsText, .tab = 28},
    };
    // clang-format on
}

} // namespace

// Every call returns the same vector, so references and pointers into it stay valid for as long as
// the program runs normally.
const std::vector<ControlDesign>& WindowDesign() {
    // A static local is built at the first call, not at program start, and C++ guarantees that
    // this happens once even if several threads arrive together.
    static const std::vector<ControlDesign> design = makeDesign();
    return design;
}

// Finds the entry by its role, which must have one: `RubyLabel` and `RubyBox` are not in the table
// and must not be asked for here.
const ControlDesign& DesignOf(Role role) {
    // Bound as a reference on purpose: with a copy, the entry returned below would belong to a
    // local that is gone after the return.
    const std::vector<ControlDesign>& design = WindowDesign();
    // A linear search from the front; the board is found at once, the question's main row as the
    // fourth entry. Roles do not repeat, so the first match is the only one.
    const auto found = std::find_if(design.begin(), design.end(),
                                    [role](const ControlDesign& row) { return row.role == role; });
    // Checked in debug builds only; where Qt's asserts are compiled out, the precondition rests on
    // the caller.
    Q_ASSERT_X(found != design.end(), "DesignOf", "a role without a row in the design");
    return *found;
}

const HeaderDesign& BoardHeaderDesign() {
    // Filled by position, the number line before the total, each as points and then the top left:
    // 55 points at (50, 5) and 25 points at (800, 35). Swapping the two groups would still
    // compile.
    static const HeaderDesign header{{55, {50, 5}}, {25, {800, 35}}};
    return header;
}
