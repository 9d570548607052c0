/*
 * Holds the look of the window as one table, a row for each control with its role, caption, place,
 * colours, font and list choices, and hands it out read-only. WindowDesign() builds the table on
 * its first call and gives the same one from then on; DesignOf() searches it for a single role,
 * and DrillSettings takes its first speed and count from there. The order of the rows matters too,
 * since on the board it tells which control lies in front.
 */
#include "window/Design.h"

#include <algorithm>

namespace {

// The board, both banners and the main rows of question and answer share this fill, so a filled
// row does not stand out as a box on the board. Changing it for one of them alone would show its
// edges.
const QColor kLightYellow(255, 255, 128);
const QColor kYellow(255, 255, 0);
const QColor kWhite(255, 255, 255);
const QColor kLightOrange(255, 192, 128);
const QColor kLightGreen(128, 255, 128);
const QColor kBrightGreen(0, 255, 0);
const QColor kLightCyan(192, 255, 255);
const QColor kLightPink(255, 192, 192);
const QColor kBlack(0, 0, 0);
const QColor kNoticeRed(176, 0, 0);
// A default QColor is invalid, which isValid() tells apart from black. Rows use it where they name
// no colour of their own.
const QColor kNone;

// A row gives its rectangle as left, top, width and height, and its background before its text
// colour: kYellow fills スタート but writes 停止中. Rows of one set overlap, as QuestionMain spans 144 to
// 208 and QuestionUpper 116 to 205, so the one in front keeps kNone as background to leave the
// main row visible. AnswerLower ends at 378 + 64 = 442, 8 pixels above Notice at 450. The caption
// すべて is also the word that DrillSettings::count() compares with, so the two must change together.
std::vector<ControlDesign> makeDesign() {
    using K = ControlKind;
    using F = Face;
    using S = Sizing;
    // clang-format off
    return {
        // The board, then what lies on it from the back to the front: the
        // banners, each row set with its main row behind its other rows, and
        // the question's lower row in front of everything.
        {Role::Board, K::Board, "Picture1", "", false, {16, 72, 977, 505}, kLightYellow, kBlack, F::Gothic, 48, false, false, S::Fixed, 0, {}},
        {Role::StartBanner, K::Banner, "Label2(1)", " 問題ファイルを読み込んで「スタート」だ！", true, {16, 336, 953, 73}, kLightYellow, kNone, F::Mincho, 39.75, false, false, S::FixedCentred, 13, {}},
        {Role::WelcomeBanner, K::Banner, "Label2(0)", "さあ! 学習を始めよう!", true, {8, 160, 961, 113}, kLightYellow, kNone, F::Mincho, 80.25, false, false, S::FixedCentred, 8, {}},
        {Role::QuestionMain, K::Row, "mon(0)", "", true, {20, 144, 544, 64}, kLightYellow, kNone, F::Brush, 48, false, false, S::FitsText, 18, {}},
        {Role::QuestionUpper, K::Row, "mon(1)", "", true, {15, 116, 961, 89}, kNone, kNone, F::Brush, 48, false, false, S::Fixed, 19, {}},
        {Role::QuestionExponent, K::Row, "mon(3)", "", true, {12, 136, 961, 41}, kNone, kNone, F::Brush, 24, false, false, S::Fixed, 21, {}},
        {Role::AnswerMain, K::Row, "kota(0)", "", true, {20, 344, 192, 64}, kLightYellow, kAnswerBlue, F::Brush, 48, false, false, S::FitsText, 22, {}},
        {Role::AnswerUpper, K::Row, "kota(1)", "", true, {16, 316, 160, 64}, kNone, kAnswerBlue, F::Brush, 48, false, false, S::FitsText, 23, {}},
        {Role::AnswerLower, K::Row, "kota(2)", "", true, {15, 378, 192, 64}, kNone, kAnswerBlue, F::Brush, 48, false, false, S::FitsText, 24, {}},
        {Role::AnswerExponent, K::Row, "kota(3)", "", true, {12, 336, 959, 41}, kNone, kAnswerBlue, F::Brush, 24, false, false, S::Fixed, 25, {}},
        {Role::QuestionLower, K::Row, "mon(2)", "", true, {15, 178, 544, 64}, kNone, kNone, F::Brush, 48, false, false, S::FitsText, 20, {}},
        // The notices of the window (a box to correct, a load that failed or
        // left something out), under the answer rows; hidden while empty.
        {Role::Notice, K::Label, "Notice", "", true, {16, 450, 945, 50}, kNone, kNoticeRed, F::Gothic, 14.25, false, false, S::Fixed, 29, {}},

        {Role::StartButton, K::Button, "Command1", "スタート", false, {24, 592, 161, 65}, kYellow, kNone, F::Gothic, 20.25, false, false, S::Fixed, 1, {}},
        {Role::ExitButton, K::Button, "Command2", "終了", false, {888, 24, 105, 41}, kLightOrange, kNone, F::Gothic, 14.25, false, false, S::Fixed, 2, {}},
        {Role::PauseButton, K::Button, "Command3", "停止／再開", false, {376, 648, 113, 41}, kLightOrange, kNone, F::Gothic, 12, false, false, S::Fixed, 16, {}},
        {Role::RandomButton, K::Button, "Command4", " ランダム", false, {200, 592, 161, 65}, kLightYellow, kNone, F::Gothic, 18, false, false, S::Fixed, 9, {}},
        {Role::BackButton, K::Button, "Command5(0)", "１問戻る", false, {496, 656, 57, 33}, kLightCyan, kNone, F::Default, kDefaultPoints, false, false, S::Fixed, 26, {}},
        {Role::ForwardButton, K::Button, "Command5(1)", "１問進む", false, {560, 656, 57, 33}, kLightPink, kNone, F::Default, kDefaultPoints, false, false, S::Fixed, 27, {}},
        {Role::LoadButton, K::Button, "Command6", "問題読込", false, {896, 648, 89, 41}, kLightGreen, kNone, F::Gothic, 12, false, false, S::Fixed, 11, {}},

        {Role::SpeedBox, K::ComboBox, "Combo1", "1", false, {736, 32, 81, 27}, kNone, kNone, F::Gothic, 14.25, false, false, S::Fixed, 4, {"0.2", "0.5", " 1", "1.5", " 2", " 5"}},
        {Role::CountBox, K::ComboBox, "Combo2", "すべて", false, {248, 664, 113, 24}, kNone, kNone, F::Gothic, 12, false, false, S::Fixed, 14, {"すべて", "10", "20", "25", "50", "100"}},
        {Role::AnswersCheck, K::CheckBox, "Check1", "答えあり", false, {24, 672, 89, 17}, kWindowGreen, kWhite, F::Gothic, 12, false, false, S::Fixed, 6, {}},
        {Role::MuteCheck, K::CheckBox, "Check2", "音なし", false, {120, 672, 65, 17}, kWindowGreen, kWhite, F::Gothic, 12, false, false, S::Fixed, 7, {}},
        {Role::FileList, K::FileList, "File1", "", false, {632, 588, 257, 102}, kLightGreen, kNone, F::Gothic, 12, false, false, S::Fixed, 10, {}},

        {Role::TitleLabel, K::Label, "Label1", "カリナム", false, {16, 16, 225, 48}, kBrightGreen, kAnswerBlue, F::Gothic, 36, false, false, S::FitsText, 3, {}},
        {Role::CountLabel, K::Label, "Label3", "問題数", false, {200, 672, 48, 16}, kWindowGreen, kWhite, F::Gothic, 12, false, false, S::FitsText, 15, {}},
        {Role::LoadHint, K::Label, "Label4", "　問題ファイルを選んで，読み込みましょう。", false, {896, 590, 97, 46}, kWindowGreen, kWhite, F::Gothic, 11.25, false, false, S::Fixed, 12, {}},
        {Role::SpeedLabel, K::Label, "Label5", "Speed", false, {744, 12, 70, 19}, kWindowGreen, kWhite, F::Gothic, 14.25, true, true, S::FitsText, 5, {}},
        {Role::PausedLabel, K::Label, "Label6", "停止中", false, {384, 608, 105, 25}, kWindowGreen, kYellow, F::Gothic, 15.75, false, false, S::FixedCentred, 17, {}},
        {Role::ResumeLabel, K::Label, "Label7", "第　　問から", false, {512, 632, 83, 16}, kWindowGreen, kYellow, F::Gothic, 12, false, false, S::FitsText, 28, {}},
    };
    // clang-format on
}

} // namespace

const std::vector<ControlDesign>& WindowDesign() {
    // Built once and not changed after, so references to the table or to one of its rows stay
    // valid until the program ends.
    static const std::vector<ControlDesign> design = makeDesign();
    return design;
}

const ControlDesign& DesignOf(Role role) {
    const std::vector<ControlDesign>& design = WindowDesign();
    // The walk stops at the first match, so a second row with the same role would never be found.
    // Role::Notice, for example, is met at the twelfth row.
    const auto found = std::find_if(design.begin(), design.end(),
                                    [role](const ControlDesign& row) { return row.role == role; });
    // Checked in debug builds. The next line relies on the role having a row, so a new Role needs
    // its row in makeDesign() before it is looked up.
    Q_ASSERT_X(found != design.end(), "DesignOf", "a role without a row in the design");
    return *found;
}
