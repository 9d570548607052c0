/*
 * Builds the window's controls in code and joins them to the drill, the bank and the layout
 * functions. Button clicks go out to the drill, which is given this window as its host and answers
 * through the small overrides at the end: they switch controls, lay out lines and read the boxes.
 * Loading a file resets the screen, reads and stores the lines, then lays out the first question
 * and answer as a preview. Both layout paths go through curText and curClass, which must be set
 * before the layout methods run. The controls are null until createControls has run, so nothing
 * may touch them earlier in construction.
 */
#include "window/Form1.h"

#include "bank/QuestionFile.h"
#include "layout/Layout.h"
#include "platform/QtPlatform.h"
#include "window/Fonts.h"
#include "window/PictureBox.h"
#include "window/RowLabel.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QIODevice>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

const QColor kDarkGreen(0, 128, 0);
const QColor kLightYellow(255, 255, 128);
const QColor kWhite(255, 255, 255);
const QColor kYellow(255, 255, 0);
const QColor kBlue(0, 0, 255);
const QColor kBlack(0, 0, 0);
const QColor kLightOrange(255, 192, 128);
const QColor kLightGreen(128, 255, 128);

// Sizes are in points and may be fractional, which gives whole pixels at 96 dpi: 14.25 points are
// 14.25 * 96 / 72 = 19 px, 20.25 points are 27 px.
QFont face(const QString& family, qreal points, bool bold = false, bool italic = false) {
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// An invalid QColor leaves that colour as it is, so one function serves for the background, the
// text or both. The palette is copied, changed and set again, since a widget hands out its palette
// read-only.
void setColours(QWidget* widget, const QColor& back, const QColor& text) {
    QPalette palette = widget->palette();
    if (back.isValid()) {
        // Buttons and check boxes fill with the Button role, labels and boxes
        // with Window: set the one the widget paints its background with.
        palette.setColor(widget->backgroundRole(), back);
        // Without this a child widget shows its parent's background, whatever its own palette
        // says.
        widget->setAutoFillBackground(true);
    }
    if (text.isValid())
        palette.setColor(QPalette::WindowText, text);
    widget->setPalette(palette);
}

// Leaves the background alone, so a see-through row stays see-through when its text changes
// colour.
void setTextColour(QWidget* widget, const QColor& text) {
    setColours(widget, QColor(), text);
}

// A button face filled with its own colour, which a style sheet keeps on
// every desktop theme; pressed it darkens, disabled its caption greys.
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption,
                        const QRect& place, const QColor& back, const QFont* font) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    // A null font leaves the button with the one it inherits from the window, 9 point Gothic; the
    // two step buttons rely on this.
    if (font)
        button->setFont(*font);
    // The pressed colour is derived from the button's own: darker(125) divides the brightness by
    // 1.25, so yellow #ffff00 becomes #cccc00.
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: black;"
                                         " border: 1px solid #404040; border-radius: 3px; }"
                                         "QPushButton:pressed { background-color: %2; }"
                                         "QPushButton:disabled { color: #8a8a8a; }"
                                         "QPushButton:focus { border: 2px solid #202020; }")
                              .arg(back.name(), back.darker(125).name()));
    return button;
}

// How a label treats its rectangle. FitsText uses only the position and shrinks or grows to the
// caption on unwrapped lines; the two fixed kinds keep the rectangle and wrap inside it, aligned
// left or centred.
enum class Sizing { FitsText, Fixed, FixedCentred };

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption, const QRect& place,
                  const QColor& back, const QColor& text, const QFont& font, Sizing sizing) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setFont(font);
    setColours(label, back, text);
    label->setAlignment(Qt::AlignTop |
                        (sizing == Sizing::FixedCentred ? Qt::AlignHCenter : Qt::AlignLeft));
    label->setWordWrap(sizing != Sizing::FitsText);
    // Comes after the font and the wrapping are set, because the size is worked out from both.
    if (sizing == Sizing::FitsText)
        label->adjustSize();
    return label;
}

// The font keeps the name of the row face even where a substitute draws it, and SetRowFont
// compares against that name. A row that is not opaque gets no fill, so what lies behind it shows
// through.
RowLabel* makeRow(QWidget* parent, const QString& name, const QRect& place, qreal points,
                  bool opaque, bool fitsText) {
    auto* row = new RowLabel(fitsText, parent);
    row->setObjectName(name);
    row->setGeometry(place);
    row->setFont(face(kRowFace, points));
    if (opaque)
        setColours(row, kLightYellow, QColor());
    return row;
}

// Takes a copy, so a layout function can work on plain strings and the labels change only when
// setCaptions writes the result back.
RowSet captions(const std::array<RowLabel*, 4>& rows) {
    RowSet set;
    for (int i = 0; i < 4; ++i)
        set[i] = rows[std::size_t(i)]->text();
    return set;
}

void setCaptions(const std::array<RowLabel*, 4>& rows, const RowSet& set) {
    for (int i = 0; i < 4; ++i)
        rows[std::size_t(i)]->setCaption(set[i]);
}

} // namespace

Form1::Form1(QWidget* parent) : Form1(std::make_unique<QtPlatform>(), nullptr, parent) {}

Form1::Form1(Platform& platform, QWidget* parent) : Form1(nullptr, &platform, parent) {}

// Exactly one of the two sources is set: an owned platform from the default constructor, or a
// given one that the caller keeps alive. The reference is bound to the member ownedPlatform, as
// the parameter is empty after the move.
Form1::Form1(std::unique_ptr<Platform> owned, Platform* given, QWidget* parent)
    : QWidget(parent), ownedPlatform(std::move(owned)), platform(given ? *given : *ownedPlatform),
      drill(platform, *this) {
    // Comes before the controls are made, so that the first lookup of a face by name already knows
    // its substitutes.
    RegisterFontSubstitutes();
    createControls();
    // The start-up: seed the generator, then the reset state.
    platform.seedRandom();
    ResetScreen();
}

// Defined here because the header only declares Platform, and deleting the owned one needs the
// full type. The drill goes before the child widgets, which the QWidget base deletes last.
Form1::~Form1() = default;

// Runs once, from the constructor. The order of creation matters: siblings made later lie in
// front, and children take over fonts and palettes set on their parent.
void Form1::createControls() {
    setWindowTitle(QStringLiteral("【 カリナム 】  by q.Vellor"));
    setFixedSize(1008, 700);
    setColours(this, kDarkGreen, QColor());
    // The default font, which the two step buttons use.
    setFont(face(kGothicFace, 9));

    const QFont gothic12 = face(kGothicFace, 12);
    const QFont gothic1425 = face(kGothicFace, 14.25);

    Picture1 = new PictureBox(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(16, 72, 977, 505);
    Picture1->setFont(face(kGothicFace, 48));
    Picture1->setFocusPolicy(Qt::StrongFocus);
    setColours(Picture1, kLightYellow, kBlack);

    // Inside the display area, created from the back to the front: the
    // banners at the back, then each row set with its main row behind its
    // other rows, and the question's lower row in front of everything.
    const QColor windowText = palette().color(QPalette::WindowText);
    // The banners are given the window's text colour explicitly; otherwise they would inherit the
    // black just set on Picture1.
    Label2[1] = makeLabel(Picture1, QStringLiteral("Label2(1)"),
                          QStringLiteral(" 問題ファイルを読み込んで「スタート」だ！"),
                          QRect(16, 336, 953, 73), kLightYellow, windowText,
                          face(kMinchoFace, 39.75), Sizing::FixedCentred);
    Label2[0] = makeLabel(Picture1, QStringLiteral("Label2(0)"),
                          QStringLiteral("さあ! 学習を始めよう!"), QRect(8, 160, 961, 113),
                          kLightYellow, windowText, face(kMinchoFace, 80.25), Sizing::FixedCentred);
    // In each set only row 0 is filled. The rows overlap, for example mon(1) covers y 116 to 204
    // and mon(0) starts at 144, so a fill on a front row would hide the text behind it.
    mon[0] = makeRow(Picture1, QStringLiteral("mon(0)"), QRect(20, 144, 544, 64), 48, true, true);
    mon[1] = makeRow(Picture1, QStringLiteral("mon(1)"), QRect(15, 116, 961, 89), 48, false, false);
    mon[3] = makeRow(Picture1, QStringLiteral("mon(3)"), QRect(12, 136, 961, 41), 24, false, false);
    kota[0] = makeRow(Picture1, QStringLiteral("kota(0)"), QRect(20, 344, 192, 64), 48, true, true);
    kota[1] =
        makeRow(Picture1, QStringLiteral("kota(1)"), QRect(16, 316, 160, 64), 48, false, true);
    kota[2] =
        makeRow(Picture1, QStringLiteral("kota(2)"), QRect(15, 378, 192, 64), 48, false, true);
    kota[3] =
        makeRow(Picture1, QStringLiteral("kota(3)"), QRect(12, 336, 959, 41), 24, false, false);
    mon[2] = makeRow(Picture1, QStringLiteral("mon(2)"), QRect(15, 178, 544, 64), 48, false, true);
    for (RowLabel* row : kota)
        setTextColour(row, kBlue);

    const QFont button2025 = face(kGothicFace, 20.25);
    const QFont button18 = face(kGothicFace, 18);
    Command1 = makeButton(this, QStringLiteral("Command1"), QStringLiteral("スタート"),
                          QRect(24, 592, 161, 65), kYellow, &button2025);
    Command2 = makeButton(this, QStringLiteral("Command2"), QStringLiteral("終了"),
                          QRect(888, 24, 105, 41), kLightOrange, &gothic1425);
    Command3 = makeButton(this, QStringLiteral("Command3"), QStringLiteral("停止／再開"),
                          QRect(376, 648, 113, 41), kLightOrange, &gothic12);
    Command4 = makeButton(this, QStringLiteral("Command4"), QStringLiteral(" ランダム"),
                          QRect(200, 592, 161, 65), kLightYellow, &button18);
    Command5[0] = makeButton(this, QStringLiteral("Command5(0)"), QStringLiteral("１問戻る"),
                             QRect(496, 656, 57, 33), QColor(192, 255, 255), nullptr);
    Command5[1] = makeButton(this, QStringLiteral("Command5(1)"), QStringLiteral("１問進む"),
                             QRect(560, 656, 57, 33), QColor(255, 192, 192), nullptr);
    Command6 = makeButton(this, QStringLiteral("Command6"), QStringLiteral("問題読込"),
                          QRect(896, 648, 89, 41), kLightGreen, &gothic12);

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setGeometry(736, 32, 81, 27);
    Combo1->setFont(gothic1425);
    Combo1->setEditable(true);
    // Typed text is used as it stands but does not become a new entry of the list.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->addItems({QStringLiteral("0.2"), QStringLiteral("0.5"), QStringLiteral(" 1"),
                      QStringLiteral("1.5"), QStringLiteral(" 2"), QStringLiteral(" 5")});
    // Set after the entries, because filling an empty combo box selects its first one, and the
    // speed would start at 0.2.
    Combo1->setEditText(QStringLiteral("1"));

    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->setGeometry(248, 664, 113, 24);
    Combo2->setFont(gothic12);
    Combo2->setEditable(true);
    Combo2->setInsertPolicy(QComboBox::NoInsert);
    Combo2->addItems({QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("25"),
                      QStringLiteral("50"), QStringLiteral("100")});
    // This default is not among the entries: once another count is picked, it comes back only by
    // typing it.
    Combo2->setEditText(QStringLiteral("すべて"));

    Check1 = new QCheckBox(QStringLiteral("答えあり"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(24, 672, 89, 17);
    Check1->setFont(gothic12);
    setColours(Check1, kDarkGreen, kWhite);
    Check2 = new QCheckBox(QStringLiteral("音なし"), this);
    Check2->setObjectName(QStringLiteral("Check2"));
    Check2->setGeometry(120, 672, 65, 17);
    Check2->setFont(gothic12);
    setColours(Check2, kDarkGreen, kWhite);

    File1 = new QListWidget(this);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setGeometry(632, 588, 257, 102);
    File1->setFont(gothic12);
    File1->setSelectionMode(QAbstractItemView::SingleSelection);
    {
        // A list paints the area behind its items with the Base role, which setColours does not
        // touch.
        QPalette palette = File1->palette();
        palette.setColor(QPalette::Base, kLightGreen);
        File1->setPalette(palette);
    }
    // The folder is listed once, now; a file added later does not appear.
    File1->addItems(QDir::current().entryList({QStringLiteral("*.txt")}, QDir::Files,
                                              QDir::Name | QDir::IgnoreCase));

    Label1 = makeLabel(this, QStringLiteral("Label1"), QStringLiteral("カリナム"),
                       QRect(16, 16, 225, 48), QColor(0, 255, 0), kBlue, face(kGothicFace, 36),
                       Sizing::FitsText);
    Label3 = makeLabel(this, QStringLiteral("Label3"), QStringLiteral("問題数"),
                       QRect(200, 672, 48, 16), kDarkGreen, kWhite, gothic12, Sizing::FitsText);
    Label4 = makeLabel(this, QStringLiteral("Label4"),
                       QStringLiteral("　問題ファイルを選んで，読み込みましょう。"),
                       QRect(896, 590, 97, 46), kDarkGreen, kWhite, face(kGothicFace, 11.25),
                       Sizing::Fixed);
    Label5 =
        makeLabel(this, QStringLiteral("Label5"), QStringLiteral("Speed"), QRect(744, 12, 70, 19),
                  kDarkGreen, kWhite, face(kGothicFace, 14.25, true, true), Sizing::FitsText);
    Label6 = makeLabel(this, QStringLiteral("Label6"), QStringLiteral("停止中"),
                       QRect(384, 608, 105, 25), kDarkGreen, kYellow, face(kGothicFace, 15.75),
                       Sizing::FixedCentred);
    Label7 = makeLabel(this, QStringLiteral("Label7"), QStringLiteral("第　　問から"),
                       QRect(512, 632, 83, 16), kDarkGreen, kYellow, gothic12, Sizing::FitsText);

    // The Tab key follows this order instead of the order of creation. Each call puts the second
    // widget after the first, so the pairs are linked from the head to the tail: Picture1 to
    // Command1, then Command1 to Command2.
    const QWidget* focusOrder[] = {Picture1, Command1,    Command2,   Combo1,   Check1,
                                   Check2,   Command4,    File1,      Command6, Combo2,
                                   Command3, Command5[0], Command5[1]};
    for (std::size_t i = 1; i < std::size(focusOrder); ++i)
        setTabOrder(const_cast<QWidget*>(focusOrder[i - 1]), const_cast<QWidget*>(focusOrder[i]));

    connect(Command1, &QPushButton::clicked, this, &Form1::Command1Click);
    connect(Command2, &QPushButton::clicked, this, &Form1::Command2Click);
    connect(Command3, &QPushButton::clicked, this, &Form1::Command3Click);
    connect(Command4, &QPushButton::clicked, this, &Form1::Command4Click);
    // The array index tells the drill the direction: 0 is the button for one question back, 1 the
    // one for one question forward.
    connect(Command5[0], &QPushButton::clicked, this, [this] { Command5Click(0); });
    connect(Command5[1], &QPushButton::clicked, this, [this] { Command5Click(1); });
    connect(Command6, &QPushButton::clicked, this, &Form1::LoadQuestionFile);
}

// Returns to the welcome state: banners shown, rows hidden, and start, pause and random disabled
// until a file is loaded. The bank, the row captions, the boxes and the load button are left as
// they are.
void Form1::ResetScreen() {
    Picture1->clear();
    Label2[0]->show();
    Label2[1]->show();
    for (std::size_t i = 0; i < 4; ++i) {
        mon[i]->hide();
        kota[i]->hide();
    }
    Command1->setEnabled(false);
    Command3->setEnabled(false);
    Command4->setEnabled(false);
    // Cleared together with the pause display hidden below, so that the flag and the screen agree.
    drill.pauseFlag = 0;
    Label6->hide();
    Label7->hide();
    Command5[0]->hide();
    Command5[1]->hide();
}

// Resets first and enables start and random last, so each early return leaves the welcome screen
// with a message and both buttons off.
void Form1::LoadQuestionFile() {
    ResetScreen();
    const QList<QListWidgetItem*> selected = File1->selectedItems();
    if (selected.isEmpty()) {
        showLoadFailure(
            QStringLiteral("問題ファイルを一覧から選んで、「問題読込」を押してください。"));
        return;
    }
    const QString name = selected.first()->text();
    QString reason;
    const std::unique_ptr<QIODevice> file = platform.openFile(name, reason);
    if (!file) {
        // Both values go into one arg call, which fills the places in a single pass. With two
        // chained calls, a file name containing "%2" would itself be filled in.
        showLoadFailure(QStringLiteral("「%1」を読み込めません（%2）。").arg(name, reason));
        return;
    }
    const QuestionFileText read = ReadQuestionFile(*file, kMaxLines);
    if (!read.error.isEmpty()) {
        showLoadFailure(QStringLiteral("「%1」を読み込めません（%2）。").arg(name, read.error));
        return;
    }
    // Only a file read whole replaces the bank: a failure above keeps the
    // lines of the last load.
    bank.Store(read.lines);

    Label2[0]->hide();
    Label2[1]->hide();
    for (std::size_t i = 0; i < 4; ++i) {
        mon[i]->show();
        kota[i]->show();
        // The preview shows the answer in black; showAnswerRowsBlue turns it blue when the drill
        // shows an answer.
        setTextColour(kota[i], kBlack);
    }
    // The question goes first: its layout also writes back the answer rows' captions, so running
    // it second could overwrite the answer.
    curText = bank.lineText[0];
    curClass = bank.lineClass[0];
    LayoutQuestion();
    curText = bank.lineText[1];
    curClass = bank.lineClass[1];
    LayoutAnswer();
    Command1->setEnabled(true);
    Command4->setEnabled(true);
}

void Form1::showLoadFailure(const QString& message) {
    // The reset has just shown the welcome banners; the second one tells the
    // user what went wrong, in a size that leaves room for a file name.
    QFont font = Label2[1]->font();
    // At 96 dpi this is 24 px instead of the banner's 53 px. The label wraps, so a longer message
    // can take more than one line of its 73 px.
    font.setPointSizeF(18);
    Label2[1]->setFont(font);
    Label2[1]->setText(message);
}

// Changes only the family and keeps each row's size, 48 or 24 points. QFont::family gives the name
// asked for, not the substitute's, so the test also holds where the face is not installed.
void Form1::SetRowFont(const std::array<RowLabel*, 4>& rows) {
    for (RowLabel* row : rows) {
        if (row->font().family() == kRowFace)
            continue;
        QFont font = row->font();
        font.setFamily(kRowFace);
        row->setFont(font);
    }
}

// Copies the captions of both sets out, has the free function of the same name rework them from
// curText and curClass, and copies both back. The leading :: is needed, or the call would find
// this method.
void Form1::LayoutQuestion() {
    RowSet monRows = captions(mon);
    RowSet kotaRows = captions(kota);
    SetRowFont(mon);
    ::LayoutQuestion(monRows, kotaRows, curText, curClass);
    setCaptions(mon, monRows);
    setCaptions(kota, kotaRows);
}

// Works as LayoutQuestion does, but reads and writes the answer rows only.
void Form1::LayoutAnswer() {
    RowSet kotaRows = captions(kota);
    SetRowFont(kota);
    ::LayoutAnswer(kotaRows, curText, curClass);
    setCaptions(kota, kotaRows);
}

void Form1::Command1Click() {
    drill.StartCommand(bank);
}

void Form1::Command2Click() {
    platform.endProgram();
}

void Form1::Command3Click() {
    drill.PauseCommand();
}

void Form1::Command4Click() {
    drill.RandomCommand(bank);
}

void Form1::Command5Click(int index) {
    drill.StepCommand(index);
}

void Form1::closeEvent(QCloseEvent* event) {
    // Closing from the frame ends the program as the exit button does, also
    // in the middle of a run, whose waits would otherwise go on unseen.
    event->accept();
    platform.endProgram();
}

void Form1::setCommand3Enabled(bool enabled) {
    Command3->setEnabled(enabled);
}

void Form1::setCommand6Enabled(bool enabled) {
    Command6->setEnabled(enabled);
}

// Switches the same four controls that ResetScreen hides, so a control added to the pause display
// belongs in both places.
void Form1::setPauseDisplayShown(bool shown) {
    Label6->setVisible(shown);
    Label7->setVisible(shown);
    Command5[0]->setVisible(shown);
    Command5[1]->setVisible(shown);
}

void Form1::setLabel7Caption(const QString& caption) {
    Label7->setText(caption);
    // The label does not wrap, so without a new size a longer caption would be cut off at the old
    // width.
    Label7->adjustSize();
}

// The captions stay in the hidden rows, and layouts can still change them before they are shown
// again.
void Form1::hideAnswerRows() {
    for (RowLabel* row : kota)
        row->hide();
}

void Form1::showAnswerRowsBlue() {
    for (RowLabel* row : kota) {
        row->show();
        setTextColour(row, kBlue);
    }
}

void Form1::clearPicture() {
    Picture1->clear();
}

void Form1::drawPictureLine(int pointSize, int x, int y, const QString& line) {
    Picture1->drawLine(pointSize, x, y, line);
}

// Returns the text unparsed: picking " 1" gives it with its leading space, and typed text can be
// anything, so the caller must cope with both.
QString Form1::speedText() const {
    return Combo1->currentText();
}

// Can be the word for all questions, or any typed text, as well as a number.
QString Form1::countText() const {
    return Combo2->currentText();
}

// Read from the box at the time of the call, so a change made during a run counts from the next
// call on.
bool Form1::answersOn() const {
    return Check1->isChecked();
}

bool Form1::soundOff() const {
    return Check2->isChecked();
}

// Sets the current line before laying it out. The question and the answer share curText and
// curClass, which therefore hold whichever was laid out last.
void Form1::layoutQuestion(const QString& text, qint16 lineClass) {
    curText = text;
    curClass = lineClass;
    LayoutQuestion();
}

void Form1::layoutAnswer(const QString& text, qint16 lineClass) {
    curText = text;
    curClass = lineClass;
    LayoutAnswer();
}
