#include "window/MainWindow.h"

#include "bank/QuestionFile.h"
#include "layout/Layout.h"
#include "platform/Platform.h"
#include "text/TextHelpers.h"
#include "window/Board.h"
#include "window/Fonts.h"
#include "window/Messages.h"
#include "window/RowLabel.h"
#include "window/Scale.h"
#include "window/Stage.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QIODevice>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

#include <algorithm>

namespace {

// The header of a run, drawn into the top band of the board, where no row
// reaches: "No. 7 " large at the left, "全 10 問" smaller at the right.
struct HeaderLine {
    int points;
    int x;
    int y;
};
constexpr HeaderLine kNumberLine{55, 50, 5};
constexpr HeaderLine kTotalLine{25, 800, 35};

// How long a load may take before the window says that it is loading.
constexpr int kSlowLoadMs = 300;

void setColours(QWidget* widget, const QColor& back, const QColor& text) {
    if (!back.isValid() && !text.isValid())
        return;
    QPalette palette = widget->palette();
    if (back.isValid()) {
        // Buttons and check boxes fill with the Button role, labels and boxes
        // with Window: set the one the widget paints its background with.
        palette.setColor(widget->backgroundRole(), back);
        widget->setAutoFillBackground(true);
    }
    if (text.isValid())
        palette.setColor(QPalette::WindowText, text);
    widget->setPalette(palette);
}

void styleLabel(QLabel* label, Sizing sizing) {
    label->setAlignment(Qt::AlignTop |
                        (sizing == Sizing::FixedCentred ? Qt::AlignHCenter : Qt::AlignLeft));
    label->setWordWrap(sizing != Sizing::FitsText);
    if (sizing == Sizing::FitsText)
        label->adjustSize();
}

void setCaptions(const std::array<RowLabel*, 4>& rows, const RowSet& set) {
    for (int i = 0; i < 4; ++i)
        rows[std::size_t(i)]->setCaption(set[i]);
}

} // namespace

MainWindow::MainWindow(Platform& platform, QWidget* parent)
    : QWidget(parent), platform(platform), drill(platform, *this) {
    RegisterFontSubstitutes();
    createControls();
    // The bar over a root's argument, in the upper row, joins the "√" of
    // the main row below it.
    questionRows[RowSet::Upper]->setRootRow(questionRows[RowSet::Main]);
    answerRows[RowSet::Upper]->setRootRow(answerRows[RowSet::Main]);
    connectCommands();
    connectKeys();
    // The start-up: seed the generator, then the reset state.
    platform.seedRandom();
    resetScreen();
}

MainWindow::~MainWindow() = default;

template <typename T> T* MainWindow::control(Role role) const {
    const auto found = controls.find(role);
    Q_ASSERT_X(found != controls.end(), "MainWindow::control", "a role the window did not build");
    auto* typed = qobject_cast<T*>(found->second);
    Q_ASSERT_X(typed, "MainWindow::control", "a control of another kind than its role needs");
    return typed;
}

QWidget* MainWindow::createControl(const ControlDesign& design) {
    QWidget* parent = design.onBoard ? static_cast<QWidget*>(board) : stage;
    QWidget* widget = nullptr;
    switch (design.kind) {
    case ControlKind::Board:
        widget = new Board(parent);
        widget->setFocusPolicy(Qt::StrongFocus);
        break;
    case ControlKind::Row:
        widget = new RowLabel(design.sizing == Sizing::FitsText, parent);
        break;
    case ControlKind::Banner:
    case ControlKind::Label:
        widget = new QLabel(design.caption, parent);
        break;
    case ControlKind::Button: {
        auto* button = new QPushButton(design.caption, parent);
        button->setStyleSheet(ButtonStyleSheet(design.back, 1));
        widget = button;
        break;
    }
    case ControlKind::ComboBox: {
        auto* box = new QComboBox(parent);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        // What is typed is what counts: no completion from the list, which
        // would turn a typed 5 into 50 and a typed 1 into 1.5.
        box->setCompleter(nullptr);
        box->addItems(design.items);
        box->setEditText(design.caption);
        widget = box;
        break;
    }
    case ControlKind::CheckBox:
        widget = new QCheckBox(design.caption, parent);
        break;
    case ControlKind::FileList: {
        auto* list = new QListWidget(parent);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        QPalette palette = list->palette();
        palette.setColor(QPalette::Base, design.back);
        list->setPalette(palette);
        widget = list;
        break;
    }
    }
    widget->setObjectName(design.objectName);
    widget->setGeometry(design.place);
    widget->setFont(DesignFont(design, font()));
    if (design.kind != ControlKind::Button && design.kind != ControlKind::FileList)
        setColours(widget, design.back, design.text);
    if (auto* label = qobject_cast<QLabel*>(widget); label && design.kind != ControlKind::Row)
        styleLabel(label, design.sizing);
    return widget;
}

void MainWindow::createControls() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("【 カリナム 】  by q.Vellor"));
    setUpFullScreen();
    setColours(this, kWindowGreen, QColor());
    QFont windowFont(kGothicFace);
    windowFont.setPointSizeF(kDefaultPoints);
    setFont(windowFont);

    for (const ControlDesign& design : WindowDesign()) {
        QWidget* widget = createControl(design);
        controls[design.role] = widget;
        if (design.role == Role::Board)
            board = static_cast<Board*>(widget);
    }
    startButton = control<QPushButton>(Role::StartButton);
    exitButton = control<QPushButton>(Role::ExitButton);
    pauseButton = control<QPushButton>(Role::PauseButton);
    randomButton = control<QPushButton>(Role::RandomButton);
    stepButtons = {control<QPushButton>(Role::BackButton),
                   control<QPushButton>(Role::ForwardButton)};
    loadButton = control<QPushButton>(Role::LoadButton);
    speedBox = control<QComboBox>(Role::SpeedBox);
    countBox = control<QComboBox>(Role::CountBox);
    answersCheck = control<QCheckBox>(Role::AnswersCheck);
    muteCheck = control<QCheckBox>(Role::MuteCheck);
    fileList = control<QListWidget>(Role::FileList);
    welcomeBanner = control<QLabel>(Role::WelcomeBanner);
    startBanner = control<QLabel>(Role::StartBanner);
    pausedLabel = control<QLabel>(Role::PausedLabel);
    resumeLabel = control<QLabel>(Role::ResumeLabel);
    notice = control<QLabel>(Role::Notice);
    notice->hide();
    questionRows = {control<RowLabel>(Role::QuestionMain), control<RowLabel>(Role::QuestionUpper),
                    control<RowLabel>(Role::QuestionLower),
                    control<RowLabel>(Role::QuestionExponent)};
    answerRows = {control<RowLabel>(Role::AnswerMain), control<RowLabel>(Role::AnswerUpper),
                  control<RowLabel>(Role::AnswerLower), control<RowLabel>(Role::AnswerExponent)};

    // The focus moves in the order of the design's tab numbers; labels and
    // rows take no focus and are passed over.
    std::vector<const ControlDesign*> byTab;
    for (const ControlDesign& design : WindowDesign()) {
        if (controls[design.role]->focusPolicy() != Qt::NoFocus)
            byTab.push_back(&design);
    }
    std::sort(byTab.begin(), byTab.end(),
              [](const ControlDesign* a, const ControlDesign* b) { return a->tab < b->tab; });
    for (std::size_t i = 1; i < byTab.size(); ++i)
        setTabOrder(controls[byTab[i - 1]->role], controls[byTab[i]->role]);

    // The folder is listed once, now; a file added later does not appear.
    fileList->addItems(platform.listQuestionFiles());
    if (fileList->count() == 0) {
        const QString folder = QDir::toNativeSeparators(platform.questionFolder());
        showNotice(NoQuestionFilesText(folder));
    }
}

void MainWindow::connectCommands() {
    connect(startButton, &QPushButton::clicked, this, &MainWindow::onStartClicked);
    connect(exitButton, &QPushButton::clicked, this, &MainWindow::onExitClicked);
    connect(pauseButton, &QPushButton::clicked, this, &MainWindow::onPauseClicked);
    connect(randomButton, &QPushButton::clicked, this, &MainWindow::onRandomClicked);
    connect(stepButtons[0], &QPushButton::clicked, this, &MainWindow::onBackClicked);
    connect(stepButtons[1], &QPushButton::clicked, this, &MainWindow::onForwardClicked);
    connect(loadButton, &QPushButton::clicked, this, &MainWindow::loadQuestionFile);
}

void MainWindow::connectKeys() {
    // A key acts as its button only while the button is enabled and shown.
    // Keys typed into a box stay text: a line edit takes its printable keys
    // before any shortcut, so "." in the speed box is a decimal point.
    const auto key = [this](const QKeySequence& sequence, auto action) {
        auto* shortcut = new QShortcut(sequence, this);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    const auto asButton = [this](const QKeySequence& sequence, QPushButton* button) {
        auto* shortcut = new QShortcut(sequence, this);
        connect(shortcut, &QShortcut::activated, button, [button] {
            if (button->isEnabled() && button->isVisible())
                button->click();
        });
    };
    asButton(QKeySequence(Qt::Key_F5), startButton);
    asButton(QKeySequence(Qt::SHIFT | Qt::Key_F5), randomButton);
    asButton(QKeySequence(Qt::Key_B), pauseButton);
    asButton(QKeySequence(Qt::Key_Period), pauseButton);
    asButton(QKeySequence(Qt::Key_PageUp), stepButtons[0]);
    asButton(QKeySequence(Qt::CTRL | Qt::Key_Q), exitButton);
    key(QKeySequence(Qt::Key_PageDown), &MainWindow::onNextKey);
    key(QKeySequence(Qt::Key_Escape), &MainWindow::onStopKey);
}

void MainWindow::resetScreen() {
    board->clear();
    welcomeBanner->show();
    startBanner->show();
    for (std::size_t i = 0; i < 4; ++i) {
        questionRows[i]->hide();
        answerRows[i]->hide();
    }
    startButton->setEnabled(false);
    pauseButton->setEnabled(false);
    randomButton->setEnabled(false);
    drill.clearPause();
    pausedLabel->hide();
    resumeLabel->hide();
    stepButtons[0]->hide();
    stepButtons[1]->hide();
}

void MainWindow::loadQuestionFile() {
    if (ending || loading)
        return;
    const QList<QListWidgetItem*> selected = fileList->selectedItems();
    if (selected.isEmpty()) {
        showNotice(ChooseFileText());
        return;
    }
    const QString name = selected.first()->text();
    showNotice(QString());

    // The file is read on a worker thread while the window goes on handling
    // its events: a file on a slow network share, or one that reads without
    // end, never freezes it, and the exit button and the close box act at
    // once. The other commands wait for the load (they do nothing meanwhile),
    // and a load that takes longer than a moment says so.
    loading = true;
    QTimer slowLoad;
    slowLoad.setSingleShot(true);
    connect(&slowLoad, &QTimer::timeout, this, [this, name] { showNotice(LoadingText(name)); });
    slowLoad.start(kSlowLoadMs);
    OpenProblem openProblem = OpenProblem::None;
    QuestionFileText read;
    platform.runLive([&] {
        const OpenedFile file = platform.openFile(name);
        openProblem = file.problem;
        if (file.device)
            read = ReadQuestionFileForLoad(*file.device);
    });
    slowLoad.stop();
    loading = false;
    if (ending)
        return;
    // A load that fails leaves the window as it was, with the loaded
    // questions still there to be run, and says why.
    if (openProblem != OpenProblem::None) {
        showNotice(FailedLoadText(name, OpenProblemText(openProblem)));
        return;
    }
    if (read.problem != LoadProblem::None) {
        showNotice(FailedLoadText(name, LoadProblemText(read.problem)));
        return;
    }
    bank.store(read.lines);
    showLoaded();
    QStringList notes;
    for (const LoadNote& note : LoadNotes(read))
        notes << LoadNoteText(note);
    showNotice(notes.join(u'\n'));
}

void MainWindow::showLoaded() {
    // The title and subtitle of the loaded file, ready for a run: what a load
    // shows, and what a drill ended early returns to.
    board->clear();
    welcomeBanner->hide();
    startBanner->hide();
    for (std::size_t i = 0; i < 4; ++i) {
        questionRows[i]->show();
        answerRows[i]->show();
    }
    setAnswerColour(kAnswerBlack);
    showQuestion(bank.title());
    showAnswerRows(LayoutAnswer(bank.subtitle()));
    startButton->setEnabled(true);
    randomButton->setEnabled(true);
    pauseButton->setEnabled(false);
    loadButton->setEnabled(true);
    drill.clearPause();
    showPaused(false);
}

void MainWindow::showNotice(const QString& text) {
    notice->setText(text);
    notice->setVisible(!text.isEmpty());
}

void MainWindow::showAnswerRows(const RowSet& rows) {
    answerSet = rows;
    setCaptions(answerRows, answerSet);
}

void MainWindow::setAnswerColour(const QColor& colour) {
    for (RowLabel* row : answerRows)
        setColours(row, QColor(), colour);
}

void MainWindow::endProgram() {
    // The drill stops first: the program's own platform never returns from
    // the end, but a test's fake does, and nothing of a run may follow it.
    ending = true;
    drill.end();
    platform.endProgram();
}

void MainWindow::onStartClicked() {
    if (loading)
        return;
    showNotice(QString());
    drill.start(bank, Order::File);
}

void MainWindow::onRandomClicked() {
    if (loading)
        return;
    showNotice(QString());
    drill.start(bank, Order::Random);
}

void MainWindow::onPauseClicked() {
    drill.togglePause();
}

void MainWindow::onBackClicked() {
    drill.stepBack();
}

void MainWindow::onForwardClicked() {
    drill.stepForward();
}

void MainWindow::onExitClicked() {
    endProgram();
}

void MainWindow::onStopKey() {
    if (ending)
        return;
    // Esc ends the drill in progress; with none, it leaves full screen.
    if (!drill.isRunning()) {
        leaveFullScreen();
        return;
    }
    drill.stop();
    showLoaded();
}

void MainWindow::onNextKey() {
    // While paused PageDown is the step forward; in a running wait the class
    // has answered, and the answer or the next question comes now.
    if (stepButtons[1]->isEnabled() && stepButtons[1]->isVisible()) {
        stepButtons[1]->click();
        return;
    }
    drill.skipWait();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Closing from the frame ends the program as the exit button does, also
    // in the middle of a run, whose waits would otherwise go on unseen.
    event->accept();
    endProgram();
}

void MainWindow::showHeader(double questionNo, double total) {
    // The board repaints the number, and the total only where it changes.
    board->setLines({{kNumberLine.points, kNumberLine.x, kNumberLine.y,
                      QStringLiteral("No.") + NumberText(questionNo) + QLatin1Char(' ')},
                     {kTotalLine.points, kTotalLine.x, kTotalLine.y,
                      QStringLiteral("全") + NumberText(total) + QStringLiteral(" 問")}});
}

void MainWindow::showQuestion(const Line& line) {
    questionSet = LayoutQuestion(line);
    setCaptions(questionRows, questionSet);
    showAnswerRows(BlankAnswer());
}

void MainWindow::showAnswer(const Line& line) {
    for (RowLabel* row : answerRows)
        row->show();
    setAnswerColour(kAnswerBlue);
    showAnswerRows(LayoutAnswer(line));
}

void MainWindow::hideAnswer() {
    for (RowLabel* row : answerRows)
        row->hide();
}

void MainWindow::setPauseAvailable(bool available) {
    pauseButton->setEnabled(available);
}

void MainWindow::setLoadAvailable(bool available) {
    loadButton->setEnabled(available);
}

void MainWindow::showPaused(bool paused) {
    pausedLabel->setVisible(paused);
    resumeLabel->setVisible(paused);
    stepButtons[0]->setVisible(paused);
    stepButtons[1]->setVisible(paused);
}

void MainWindow::showResumeFrom(double questionNo) {
    resumeLabel->setText(QStringLiteral("第") + NumberText(questionNo) + QStringLiteral("問から"));
    resumeLabel->adjustSize();
}

void MainWindow::refuseStart(StartProblem problem) {
    showNotice(StartProblemText(problem));
    QComboBox* box = problem == StartProblem::SpeedIsNoNumber   ? speedBox
                     : problem == StartProblem::CountIsNoNumber ? countBox
                                                                : nullptr;
    if (!box)
        return;
    box->setFocus();
    box->lineEdit()->selectAll();
}

QString MainWindow::speedText() const {
    return speedBox->currentText();
}

QString MainWindow::countText() const {
    return countBox->currentText();
}

bool MainWindow::answersOn() const {
    return answersCheck->isChecked();
}

bool MainWindow::soundOff() const {
    return muteCheck->isChecked();
}

// Full screen and the window's size on its screen. The design is drawn on
// the stage, which scales it to the window; the window only says when.

void MainWindow::setUpFullScreen() {
    stage = new Stage(this);
    auto* key = new QShortcut(QKeySequence(Qt::Key_F11), this);
    connect(key, &QShortcut::activated, this, &MainWindow::toggleFullScreen);
}

void MainWindow::enterFullScreen() {
    if (!ending)
        stage->enterFullScreen();
}

void MainWindow::leaveFullScreen() {
    if (!ending)
        stage->leaveFullScreen();
}

void MainWindow::toggleFullScreen() {
    if (isFullScreen())
        leaveFullScreen();
    else
        enterFullScreen();
}

qreal MainWindow::designScale() const {
    return stage->scale();
}
