#include "window/MainWindow.h"

#include "bank/QuestionFile.h"
#include "layout/Layout.h"
#include "platform/Platform.h"
#include "text/TextHelpers.h"
#include "window/Board.h"
#include "window/BoardView.h"
#include "window/CardPreview.h"
#include "window/Classroom.h"
#include "window/Fonts.h"
#include "window/Frames.h"
#include "window/LoadNotices.h"
#include "window/Messages.h"
#include "window/PrintPreview.h"
#include "window/RowLabel.h"
#include "window/Scale.h"
#include "window/Stage.h"
#include "window/Styling.h"
#include "window/TeacherView.h"
#include "window/TypingGuard.h"

#include <QApplication>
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

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace {

// How long a load may take before the window says that it is loading.
constexpr qint64 kSlowLoadMs = 300;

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
    setUpClassroom();
    // The start-up: seed the generator, then the reset state.
    platform.seedRandom();
    resetScreen();
}

MainWindow::~MainWindow() {
    platform.cancel(slowLoadNotice);
    platform.cancel(slowListingNotice);
    // Its windows show twins of the controls, which go first.
    delete std::exchange(classroom, nullptr);
}

template <typename T> T* MainWindow::control(Role role) const {
    QWidget* found = stage->control(role);
    Q_ASSERT_X(found, "MainWindow::control", "a role the window did not build");
    auto* typed = qobject_cast<T*>(found);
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
    if (design.kind != ControlKind::Button && design.kind != ControlKind::FileList)
        SetColours(widget, design.back, design.text);
    if (auto* label = qobject_cast<QLabel*>(widget); label && design.kind != ControlKind::Row)
        StyleLabel(label, design.sizing);
    stage->addControl(design, widget);
    return widget;
}

void MainWindow::createControls() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("【 カリナム 】  by q.Vellor"));
    setUpFullScreen();
    SetColours(this, kWindowGreen, QColor());
    QFont windowFont(kGothicFace);
    windowFont.setPointSizeF(kDefaultPoints);
    setFont(windowFont);

    for (const ControlDesign& design : WindowDesign()) {
        QWidget* widget = createControl(design);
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
    for (std::size_t i = 0; i < 4; ++i) {
        questionRows[i] = control<RowLabel>(kQuestionRows[i]);
        answerRows[i] = control<RowLabel>(kAnswerRows[i]);
    }

    // The focus moves in the order of the design's tab numbers; labels and
    // rows take no focus and are passed over.
    std::vector<const ControlDesign*> byTab;
    for (const ControlDesign& design : WindowDesign()) {
        if (stage->control(design.role)->focusPolicy() != Qt::NoFocus)
            byTab.push_back(&design);
    }
    std::sort(byTab.begin(), byTab.end(),
              [](const ControlDesign* a, const ControlDesign* b) { return a->tab < b->tab; });
    for (std::size_t i = 1; i < byTab.size(); ++i)
        setTabOrder(stage->control(byTab[i - 1]->role), stage->control(byTab[i]->role));

    // The list follows its folder, which is read off the window's thread:
    // the window opens at once, also on a share that is slow to answer.
    platform.watchQuestionFolder(this, [this] { listFolder(); });
    listFolder();
}

void MainWindow::listFolder() {
    // Changes that come while a listing runs make one listing after it.
    if (folderListing) {
        listAgain = true;
        return;
    }
    folderListing = true;
    slowListingNotice = platform.schedule(platform.monotonicNs() + kSlowLoadMs * 1'000'000, [this] {
        slowListingNotice = 0;
        showFolderNotice(ListingText(shortName(shownFolder())));
    });
    platform.listQuestionFiles(
        this, [this](const QStringList& names, bool complete) { showListing(names, complete); });
}

void MainWindow::showListing(const QStringList& names, bool complete) {
    QStringList shown;
    for (int i = 0; i < fileList->count(); ++i)
        shown << fileList->item(i)->text();
    if (names != shown) {
        // The file chosen stays chosen while it is there.
        const QList<QListWidgetItem*> selected = fileList->selectedItems();
        const QString chosen = selected.isEmpty() ? QString() : selected.first()->text();
        fileList->clear();
        fileList->addItems(names);
        if (const QList<QListWidgetItem*> again = fileList->findItems(chosen, Qt::MatchExactly);
            !chosen.isEmpty() && !again.isEmpty()) {
            again.first()->setSelected(true);
            fileList->setCurrentItem(again.first());
        }
    }
    if (!complete)
        return;
    folderListing = false;
    platform.cancel(std::exchange(slowListingNotice, 0));
    if (names.isEmpty())
        showFolderNotice(NoQuestionFilesText(shortName(shownFolder())));
    else if (folderNoticeShown)
        showNotice(QString());
    if (std::exchange(listAgain, false))
        listFolder();
}

QString MainWindow::shownFolder() const {
    return QDir::toNativeSeparators(platform.questionFolder());
}

void MainWindow::showFolderNotice(const QString& text) {
    showNotice(text);
    folderNoticeShown = true;
}

void MainWindow::connectCommands() {
    connect(startButton, &QPushButton::clicked, this, &MainWindow::onStartClicked);
    connect(exitButton, &QPushButton::clicked, this, &MainWindow::onExitClicked);
    connect(pauseButton, &QPushButton::clicked, this, &MainWindow::onPauseClicked);
    connect(randomButton, &QPushButton::clicked, this, &MainWindow::onRandomClicked);
    connect(stepButtons[0], &QPushButton::clicked, this, &MainWindow::onBackClicked);
    connect(stepButtons[1], &QPushButton::clicked, this, &MainWindow::onForwardClicked);
    connect(loadButton, &QPushButton::clicked, this, &MainWindow::loadQuestionFile);
    connect(answersCheck, &QCheckBox::toggled, this, [this] { drill.answersChanged(); });
    // The rows are drawn at another size now: what was rendered ahead at the
    // old one would never be shown.
    connect(stage, &Stage::scaled, this, &MainWindow::prepareComing);
    // A double-click on a file, or Enter in the list, loads it, as the load
    // button would: only while it is open.
    connect(fileList, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (!loadButton->isEnabled())
            return;
        // Enter loads the file that the keyboard stands on, chosen or not.
        fileList->setCurrentItem(item);
        item->setSelected(true);
        loadQuestionFile();
    });
}

void MainWindow::connectKeys() {
    // Every key of the window, once. A key that stands for a button acts
    // only while the button is enabled and shown, in the window, which
    // itself hides while the board alone shows. The keys of a presenter's
    // remote act as commands also in a box, unless it is being typed in,
    // where they are text ("0.5" in the speed box); see TypingGuard.
    const auto asButton = [this](QPushButton* button) {
        return [this, button] {
            if (button->isEnabled() && button->isVisibleTo(this))
                button->click();
        };
    };
    // A start from the keyboard takes the focus to スタート, as a click on it
    // does, so that no box keeps it.
    const auto startKey = [this](QPushButton* button) {
        return [this, button] {
            if (fileLoading || !button->isEnabled() || !button->isVisibleTo(this))
                return;
            startButton->setFocus(Qt::ShortcutFocusReason);
            button->click();
        };
    };
    struct Key {
        QKeySequence sequence;
        bool remote;
        std::function<void()> action;
    };
    const Key keys[] = {
        {QKeySequence(Qt::Key_F5), true, startKey(startButton)},
        {QKeySequence(Qt::SHIFT | Qt::Key_F5), true, startKey(randomButton)},
        {QKeySequence(Qt::Key_B), true, asButton(pauseButton)},
        {QKeySequence(Qt::Key_Period), true, asButton(pauseButton)},
        {QKeySequence(Qt::Key_PageUp), true, asButton(stepButtons[0])},
        {QKeySequence(Qt::Key_PageDown), true, [this] { onNextKey(); }},
        {QKeySequence(Qt::Key_Escape), false, [this] { onStopKey(); }},
        {QKeySequence(Qt::Key_F11), false, [this] { toggleFullScreen(); }},
        {QKeySequence(Qt::SHIFT | Qt::Key_F11), false, [this] { toggleBoardAlone(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_T), false, [this] { toggleTeacherView(); }},
        {QKeySequence(Qt::Key_M), false, [this] { onMarkKey(); }},
        {QKeySequence(Qt::SHIFT | Qt::Key_M), false, [this] { onMarkedRunKey(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_Q), false, asButton(exitButton)},
        {QKeySequence(Qt::CTRL | Qt::Key_L), false, [this] { openCardPreview(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_P), false, [this] { openPrintPreview(); }},
    };
    QList<QKeySequence> remoteKeys;
    for (const Key& key : keys) {
        auto* shortcut = new QShortcut(key.sequence, this);
        connect(shortcut, &QShortcut::activated, this, key.action);
        if (key.remote)
            remoteKeys << key.sequence;
    }
    typingGuard = new TypingGuard({speedBox, countBox}, remoteKeys, this);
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
    pausedLabel->hide();
    resumeLabel->hide();
    stepButtons[0]->hide();
    stepButtons[1]->hide();
    updateViews();
}

// What a load's worker leaves for the window: its own copy, which the
// worker may write until the window reads it.
struct MainWindow::LoadResult {
    OpenProblem openProblem = OpenProblem::None;
    QuestionFileText read;
};

void MainWindow::loadQuestionFile() {
    if (drill.hasEnded() || fileLoading)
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
    // once. The other commands wait for the load (they do nothing meanwhile,
    // and the focus stays where it is), and a load that takes longer than a
    // moment says so. The worker has its own opener and result, for it may
    // go on after the window is gone.
    fileLoading = name;
    slowLoadNotice =
        platform.schedule(platform.monotonicNs() + kSlowLoadMs * 1'000'000, [this, name] {
            slowLoadNotice = 0;
            showNotice(LoadingText(shortName(name)));
        });
    const auto result = std::make_shared<LoadResult>();
    platform.runOffThread(
        this,
        [open = platform.fileOpener(name), result] {
            try {
                const OpenedFile file = open();
                result->openProblem = file.problem;
                if (file.device)
                    result->read = ReadQuestionFileForLoad(*file.device);
            } catch (const std::exception&) {
                // Memory short of a 64 MiB read, say: no bank of it.
                *result = LoadResult{OpenProblem::CannotOpen, {}};
            }
        },
        [this, name, result] { showLoadResult(name, *result); });
}

void MainWindow::showLoadResult(const QString& name, const LoadResult& result) {
    fileLoading.reset();
    platform.cancel(std::exchange(slowLoadNotice, 0));
    if (drill.hasEnded())
        return;
    // A load that fails leaves the window as it was, with the loaded
    // questions still there to be run, and says why.
    if (result.openProblem != OpenProblem::None) {
        showNotice(FailedLoadText(shortName(name), OpenProblemText(result.openProblem)));
        return;
    }
    if (result.read.problem != LoadProblem::None) {
        showNotice(FailedLoadText(shortName(name), LoadProblemText(result.read.problem)));
        return;
    }
    bank.store(result.read.lines);
    drill.forgetBank();
    loadedFile = result.read;
    loadedName = name;
    if (preview)
        preview->setFile(name, loadedFile);
    showLoaded();
    showNotice(LoadNoticeSentences(result.read, RowFacesDraw).join(u'\n'));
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
    showPaused(false);
    updateViews();
}

void MainWindow::showNotice(const QString& text) {
    folderNoticeShown = false;
    // Its sentences, one a line, kept to the notice's lines.
    notice->setText(FitNotice(text.split(u'\n', Qt::SkipEmptyParts), notice->font(),
                              notice->width(), kNoticeLines));
    notice->setVisible(!text.isEmpty());
    if (classroom)
        classroom->showNotice(text);
}

QString MainWindow::shortName(const QString& name) const {
    // Half the notice for a name leaves the rest of its sentence in view.
    return ElidedName(name, notice->font(), notice->width() / 2);
}

void MainWindow::showAnswerRows(const RowSet& rows) {
    answerSet = rows;
    setCaptions(answerRows, answerSet);
}

void MainWindow::setAnswerColour(const QColor& colour) {
    for (RowLabel* row : answerRows)
        SetColours(row, QColor(), colour);
}

void MainWindow::endProgram() {
    if (drill.hasEnded())
        return;
    drill.end();
    platform.cancel(std::exchange(slowLoadNotice, 0));
    classroom->hideAll();
    // The window goes at once, before the event loop returns: while a load
    // waits on a share that does not answer, the process may not end until
    // the share lets its worker go, and the window is not to stay on the
    // screen, dead, meanwhile.
    hide();
    platform.endProgram();
}

void MainWindow::startRun(const std::function<void()>& start) {
    if (fileLoading)
        return;
    typingGuard->stopTyping();
    showNotice(QString());
    start();
    noticeManualAdvance();
}

void MainWindow::onStartClicked() {
    startRun([this] { drill.start(bank, Order::File); });
}

void MainWindow::onRandomClicked() {
    startRun([this] { drill.start(bank, Order::Random); });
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
    close();
}

void MainWindow::onStopKey() {
    if (drill.hasEnded())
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
    if (stepButtons[1]->isEnabled() && stepButtons[1]->isVisibleTo(this)) {
        stepButtons[1]->click();
        return;
    }
    drill.skipWait();
}

void MainWindow::onMarkKey() {
    drill.toggleMark();
    updateViews();
}

void MainWindow::onMarkedRunKey() {
    if (!drill.isRunning())
        startRun([this] { drill.startMarked(bank); });
}

void MainWindow::noticeManualAdvance() {
    // Said when a drill at speed 0 starts: it waits for the teacher.
    const std::optional<DrillWait>& wait = drill.currentWait();
    if (drill.isRunning() && wait && wait->isManual())
        showNotice(ManualAdvanceText());
}

bool MainWindow::betweenDrills() const {
    return !drill.hasEnded() && !drill.isRunning() && !fileLoading;
}

void MainWindow::openCardPreview() {
    // As the load button, only between drills.
    if (!betweenDrills())
        return;
    if (bank.lineCount() == 0) {
        showNotice(NothingToPreviewText());
        return;
    }
    if (!preview) {
        preview = new CardPreview(this);
        preview->setFile(loadedName, loadedFile);
    }
    preview->show();
    preview->raise();
    preview->activateWindow();
}

CardPreview* MainWindow::cardPreview() const {
    return preview;
}

void MainWindow::openPrintPreview() {
    if (!betweenDrills())
        return;
    if (bank.lineCount() == 0) {
        showNotice(NothingToPrintText());
        return;
    }
    if (bank.pairCount() == 0) {
        showNotice(StartProblemText(StartProblem::NoCompletePair));
        return;
    }
    OpenPrintPreview(this, bank, loadedName, PrintKind::Cards,
                     LoadNoticeSentences(loadedFile, RowFacesDraw));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Closing from the frame ends the program as the exit button does, also
    // in the middle of a run, whose waits would otherwise go on unseen.
    event->accept();
    endProgram();
}

void MainWindow::showHeader(double questionNo, double total) {
    // The board repaints the number, and the total only where it changes.
    board->setLines(HeaderLines(questionNo, total));
    updateBoards();
}

void MainWindow::showQuestion(const Line& line) {
    questionSet = LayoutQuestion(line);
    setCaptions(questionRows, questionSet);
    showAnswerRows(BlankAnswer());
    updateBoards();
}

void MainWindow::showAnswer(const Line& line) {
    for (RowLabel* row : answerRows)
        row->show();
    setAnswerColour(kAnswerBlue);
    showAnswerRows(LayoutAnswer(line));
    updateBoards();
}

void MainWindow::hideAnswer() {
    for (RowLabel* row : answerRows)
        row->hide();
    updateBoards();
}

qint64 MainWindow::present() {
    // The class's board first, the window's or the board alone: the wait
    // counts from when the class sees it. The teacher's view follows, within
    // the wait; it takes as long again.
    PaintNow(*this);
    classroom->paintBoardNow();
    const qint64 shown = platform.monotonicNs();
    if (teacherBehind)
        updateViews();
    classroom->paintTeacherNow();
    return shown;
}

// The wait in progress and what comes after it show in the teacher's view,
// which reads them from the drill.
void MainWindow::showWait(const std::optional<DrillWait>&) {
    updateViews();
}

void MainWindow::showComing(const ComingLines&) {
    updateViews();
    prepareComing();
}

void MainWindow::prepareComing() {
    // During the wait, so that its deadline shows what comes by copies of
    // pixels: in the boards that are shown, at their present scale.
    if (!drawingAhead || !drill.isRunning())
        return;
    // A wait of no time leaves none: a run of them draws only what it shows
    // last, when it ends.
    const std::optional<DrillWait>& wait = drill.currentWait();
    if (!wait || (!wait->held && wait->deadlineNs && *wait->deadlineNs <= wait->startNs))
        return;
    const ComingLines& coming = drill.comingLines();
    const BoardAhead ahead = ClassBoardAhead(coming, drill.questionCount());
    if (isVisible())
        PrepareBoard(*board, questionRows, answerRows, ahead);
    classroom->prepare(ahead, coming);
}

void MainWindow::setPauseAvailable(bool available) {
    pauseButton->setEnabled(available);
}

void MainWindow::setLoadAvailable(bool available) {
    loadButton->setEnabled(available);
    updateViews();
}

void MainWindow::showPaused(bool paused) {
    pausedLabel->setVisible(paused);
    resumeLabel->setVisible(paused);
    stepButtons[0]->setVisible(paused);
    stepButtons[1]->setVisible(paused);
    updateViews();
}

void MainWindow::showResumeFrom(double questionNo) {
    resumeLabel->setText(ResumeFromText(questionNo));
    resumeLabel->adjustSize();
    updateViews();
}

void MainWindow::refuseStart(StartProblem problem) {
    showNotice(StartProblemText(problem));
    QComboBox* box = nullptr;
    switch (problem) {
    case StartProblem::SpeedIsNoNumber:
    case StartProblem::SpeedIsNegative:
        box = speedBox;
        break;
    case StartProblem::CountIsNoNumber:
    case StartProblem::CountIsNotPositiveWhole:
        box = countBox;
        break;
    case StartProblem::NoCompletePair:
    case StartProblem::NoMarkedPair:
        break;
    }
    if (!box)
        return;
    // In the window the teacher works in: the teacher's view when it is the
    // active one, or when the board alone has taken the window's place.
    TeacherView* teacher = classroom->isTeacherOpen() ? classroom->teacherView() : nullptr;
    if (teacher && (isHidden() || QApplication::activeWindow() == teacher) &&
        teacher->focusTwinOf(box)) {
        teacher->activateWindow();
        return;
    }
    box->setFocus();
    box->lineEdit()->selectAll();
}

std::optional<double> MainWindow::speed() const {
    return TypedNumber(speedBox->currentText());
}

std::optional<QuestionCount> MainWindow::count() const {
    const QString text = countBox->currentText();
    // Blanks around the word, which an input method easily leaves behind
    // ("すべて　"), still mean every question rather than none.
    if (Trim(text) == QStringLiteral("すべて"))
        return QuestionCount::all();
    if (const std::optional<double> number = TypedNumber(text))
        return QuestionCount::of(*number);
    return std::nullopt;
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
}

void MainWindow::enterFullScreen() {
    if (!drill.hasEnded())
        stage->enterFullScreen();
}

void MainWindow::leaveFullScreen() {
    if (drill.hasEnded())
        return;
    classroom->leaveBoardAlone();
    stage->leaveFullScreen();
}

void MainWindow::toggleFullScreen() {
    if (classroom->isBoardAlone()) {
        classroom->leaveBoardAlone();
        enterFullScreen();
        return;
    }
    if (stage->isFullScreen())
        leaveFullScreen();
    else
        enterFullScreen();
}

// The classroom: the board alone for the class and the teacher's view, two
// more views of the drill, which the window keeps up to date.

void MainWindow::setUpClassroom() {
    classroom = new Classroom(platform, *this, *stage);
    connect(classroom, &Classroom::windowMade, this, &MainWindow::shareKeys);
    connect(classroom, &Classroom::nextAsked, this, &MainWindow::onNextKey);
    connect(classroom, &Classroom::markAsked, this, &MainWindow::onMarkKey);
    connect(classroom, &Classroom::markedRunAsked, this, &MainWindow::onMarkedRunKey);
}

void MainWindow::shareKeys(QWidget* other) {
    // The same keys in another window of the program, each acting through
    // the window's own: a presenter's remote sends them to whichever window
    // is active, and the board alone hides this one.
    for (QShortcut* own : findChildren<QShortcut*>(Qt::FindDirectChildrenOnly)) {
        auto* copy = new QShortcut(other);
        copy->setKeys(own->keys());
        connect(copy, &QShortcut::activated, own, &QShortcut::activated);
    }
    // Its boxes are typed in as the window's are.
    for (QComboBox* box : other->findChildren<QComboBox*>())
        typingGuard->watch(box);
}

void MainWindow::toggleBoardAlone() {
    if (drill.hasEnded())
        return;
    if (classroom->isBoardAlone())
        classroom->leaveBoardAlone();
    else
        classroom->showBoardAlone();
    updateViews();
    prepareComing();
}

void MainWindow::toggleTeacherView() {
    if (drill.hasEnded())
        return;
    classroom->toggleTeacher();
    updateViews();
    prepareComing();
}

BoardWindow* MainWindow::boardAloneWindow() const {
    return classroom->boardWindow();
}

TeacherView* MainWindow::teacherView() const {
    return classroom->teacherView();
}

BoardPicture MainWindow::boardPicture() const {
    // What the window's own board shows, as its controls stand.
    BoardPicture picture;
    picture.header = board->lines();
    picture.bannersShown = !welcomeBanner->isHidden();
    picture.questionShown = !questionRows[0]->isHidden();
    picture.question = questionSet;
    picture.answerShown = !answerRows[0]->isHidden();
    picture.answer = answerSet;
    picture.answerInk = answerRows[0]->palette().color(QPalette::WindowText);
    picture.paused = !pausedLabel->isHidden();
    return picture;
}

void MainWindow::updateViews() {
    // Worked out only while someone looks: a run of ten thousand questions
    // of no time tells the view some sixty thousand times.
    teacherBehind = false;
    if (!classroom || !classroom->isShowing())
        return;
    classroom->showPictures(boardPicture(), TeacherPictureOf(drill, bank));
}

void MainWindow::updateBoards() {
    if (!classroom || !classroom->isShowing())
        return;
    classroom->showBoardPicture(boardPicture());
    // The teacher's view follows once the class's board has been handed
    // over: its two boards and labels take as long again as the class's
    // board at 3840 x 2160, which would delay the class's question. The
    // drill tells the wait right after; the queued call catches up with a
    // showing that no wait follows.
    if (teacherBehind || !classroom->isTeacherOpen())
        return;
    teacherBehind = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (teacherBehind)
                updateViews();
        },
        Qt::QueuedConnection);
}

qreal MainWindow::designScale() const {
    return stage->scale();
}
