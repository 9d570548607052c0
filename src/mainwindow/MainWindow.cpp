#include "mainwindow/MainWindow.h"

#include "bank/AgainFile.h"
#include "bank/QuestionFile.h"
#include "board/Board.h"
#include "board/BoardView.h"
#include "board/Frames.h"
#include "board/Lesson.h"
#include "board/RowLabel.h"
#include "board/Scale.h"
#include "board/Stage.h"
#include "board/Styling.h"
#include "classroom/BoardWindow.h"
#include "classroom/Classroom.h"
#include "classroom/TeacherView.h"
#include "layout/Layout.h"
#include "messages/Messages.h"
#include "paint/Fonts.h"
#include "paint/LoadNotices.h"
#include "platform/Platform.h"
#include "preview/CardPreview.h"
#include "preview/PrintPreview.h"
#include "text/TextHelpers.h"
#include "window/Commands.h"
#include "window/DrillSettings.h"
#include "window/FaceBox.h"
#include "window/KeptMarks.h"
#include "window/KeptSettings.h"
#include "window/Twins.h"
#include "window/TypingGuard.h"
#include "window/UniformRows.h"

#include <QAction>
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

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace {

// The setting 書体 is the program's own, beside the design's controls: its
// label over its box as Speed's are, in the free band between the title and
// Speed. Not rows of the design, which lists the seed's controls.
const ControlDesign& faceLabelDesign() {
    static const ControlDesign design{.role = Role::SpeedLabel,
                                      .kind = ControlKind::Label,
                                      .objectName = QStringLiteral("FaceLabel"),
                                      .place = {600, 12, 48, 19},
                                      .caption = QStringLiteral("書体"),
                                      .back = kWindowGreen,
                                      .text = kWhite,
                                      .points = 14.25,
                                      .bold = true,
                                      .sizing = Sizing::FitsText};
    return design;
}

const ControlDesign& faceBoxDesign() {
    static const ControlDesign design{.role = Role::SpeedBox,
                                      .kind = ControlKind::ComboBox,
                                      .objectName = QStringLiteral("FaceBox"),
                                      .place = {600, 32, 121, 27},
                                      .points = 12};
    return design;
}

// The notice in full screen, where the class reads the board: in the band
// above it between the title and the settings, on the board's yellow, in as many
// lines as that holds.
ControlDesign fullScreenNotice() {
    ControlDesign notice = DesignOf(Role::Notice);
    notice.place = QRect(248, 6, 224, 60);
    notice.onBoard = false;
    notice.back = DesignOf(Role::Board).back;
    return notice;
}
constexpr int kFullScreenNoticeLines = 3;

} // namespace

MainWindow::MainWindow(Platform& platform, QWidget* parent)
    : QWidget(parent), platform(platform), drill(platform, *this),
      lesson(new Lesson(drill, bank, this)), commands(new Commands(this)),
      settings(new DrillSettings(this)) {
    RegisterFontSubstitutes();
    createControls();
    // The window's board draws the lesson's, as every view of it does.
    drawn = lesson->board();
    designCard.draw(boardParts, drawn, drawn, stage->scale(), *this);
    connect(lesson, &Lesson::boardChanged, this, &MainWindow::drawBoard);
    connectCommands();
    connectKeys();
    setUpClassroom();
    restoreKept();
    // The start-up: seed the generator, then the reset state.
    platform.seedRandom();
    resetScreen();
}

MainWindow::~MainWindow() {
    files->stop();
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
    case ControlKind::Banner:
        widget = MakeBoardControl(design, parent, boardParts);
        stage->addControl(design, widget);
        return widget;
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
        // Every row is one line of one font: the view places 100,000 names
        // by arithmetic, and a change costs only its rows.
        auto* list = new UniformRows<QListWidget>(parent);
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

void MainWindow::addSetting(const QString& caption, const ControlDesign& labelDesign,
                            QComboBox* box, const ControlDesign& boxDesign) {
    // A setting of the program's own besides the design's controls: its
    // caption over its box, scaled with them.
    auto* label = new QLabel(caption, stage);
    label->setObjectName(labelDesign.objectName);
    SetColours(label, labelDesign.back, labelDesign.text);
    StyleLabel(label, labelDesign.sizing);
    box->setObjectName(boxDesign.objectName);
    // The box over its caption, whose line of text reaches the box's top.
    label->stackUnder(box);
    const auto place = [this, label, &labelDesign, box, &boxDesign] {
        ApplyDesign(*label, labelDesign, stage->scale(), font());
        ApplyDesign(*box, boxDesign, stage->scale(), font());
    };
    place();
    connect(stage, &Stage::scaled, this, place);
}

void MainWindow::createRubyBox() {
    auto* box = new QComboBox(stage);
    BindRubyBox(*box, *settings);
    addSetting(RubyCaption(), RubyLabelDesign(), box, RubyBoxDesign());
}

void MainWindow::createFaceBox() {
    faceBox = MakeFaceBox(*settings, faceBoxDesign().objectName, stage);
    addSetting(tr("書体"), faceLabelDesign(), faceBox, faceBoxDesign());
    connect(settings, &DrillSettings::faceChanged, this, &MainWindow::applyFace);
}

void MainWindow::applyFace(BoardFace face) {
    SetBoardFace(face);
    // Every control in the rows' face takes it anew, in this window and in
    // the classroom's, and what was drawn ahead in the old face is drawn
    // again.
    for (const ControlDesign& design : WindowDesign()) {
        if (design.face == Face::Brush)
            ApplyDesign(*stage->control(design.role), design, stage->scale(), font());
    }
    designCard.designApplied(boardParts, stage->scale(), *this);
    if (classroom) {
        if (BoardWindow* alone = classroom->boardWindow())
            alone->boardView().applyFace();
        if (TeacherView* teacher = classroom->teacherView())
            teacher->applyFace();
    }
    prepareComing();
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
            boardParts.board = board = static_cast<Board*>(widget);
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
    BindBox(*speedBox, *settings, Role::SpeedBox);
    BindBox(*countBox, *settings, Role::CountBox);
    BindCheck(*answersCheck, *settings, Role::AnswersCheck);
    BindCheck(*muteCheck, *settings, Role::MuteCheck);
    createRubyBox();
    fileList = control<QListWidget>(Role::FileList);
    // The window shows the pause beside the board, with the question to go
    // on from.
    boardParts.pausedSign = control<QLabel>(Role::PausedLabel);
    resumeLabel = control<QLabel>(Role::ResumeLabel);
    notice = control<QLabel>(Role::Notice);
    notice->hide();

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
    createFaceBox();
    if (!byTab.empty())
        setTabOrder(stage->control(byTab.back()->role), faceBox);

    // The list follows its folder, which is read off the window's thread:
    // the window opens at once, also on a share that is slow to answer.
    files = new QuestionFiles(platform, this);
    connect(files, &QuestionFiles::namesEdited, this, &MainWindow::showNameEdits);
    connect(files, &QuestionFiles::answeringChanged, this, &MainWindow::showAnswering);
    connect(files, &QuestionFiles::folderRead, this, &MainWindow::showFolderState);
    connect(files, &QuestionFiles::listingIsSlow, this,
            [this] { showFolderNotice(ListingText(shortName(shownFolder()))); });
    connect(files, &QuestionFiles::loadIsSlow, this,
            [this](const QString& name) { showNotice(LoadingText(shortName(name))); });
    connect(files, &QuestionFiles::loadFinished, this, &MainWindow::showLoadResult);
    files->start();
}

namespace {

// The name of the file that a row of the list stands for: its text, but for
// a row marked as not answering, whose text says so.
QString nameOf(const QListWidgetItem* item) {
    const QVariant name = item->data(Qt::UserRole);
    return name.isValid() ? name.toString() : item->text();
}

} // namespace

void MainWindow::showNameEdits(const QList<NameEdit>& edits) {
    // Each edit is one change of the list's model, where the names changed:
    // the rest of the list, its selection and its current row stay as they
    // are, and with rows of one size the view lays them out without
    // measuring each. So a file that comes into a folder of 100,000 costs a
    // row, not a relist. The row at the top of the view stays at the top.
    QAbstractItemModel* model = fileList->model();
    const int topBefore = fileList->indexAt(QPoint(0, 0)).row();
    qsizetype top = topBefore;
    for (const NameEdit& edit : edits) {
        if (edit.removed > 0)
            model->removeRows(int(edit.row), int(edit.removed));
        if (!edit.inserted.isEmpty())
            fileList->insertItems(int(edit.row), edit.inserted);
        if (top < 0)
            continue;
        if (edit.row + edit.removed <= top)
            top += edit.inserted.size() - edit.removed;
        else if (edit.row <= top)
            top = edit.row;
    }
    if (topBefore >= 0 && top != topBefore && top < fileList->count())
        fileList->scrollToItem(fileList->item(int(top)), QAbstractItemView::PositionAtTop);
}

void MainWindow::showAnswering(qsizetype row, bool answering) {
    QListWidgetItem* item = fileList->item(int(row));
    if (!item)
        return;
    // Greyed, with a note, and not to be chosen until it answers.
    const QString name = nameOf(item);
    item->setData(Qt::UserRole, answering ? QVariant() : QVariant(name));
    item->setText(answering ? name : NotAnsweringEntryText(name));
    const Qt::ItemFlags usable = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    item->setFlags(answering ? item->flags() | usable : item->flags() & ~usable);
}

void MainWindow::showFolderState(QuestionFiles::FolderState state) {
    const QString folder = shortName(shownFolder());
    switch (state) {
    case QuestionFiles::FolderState::Reading:
        break;
    case QuestionFiles::FolderState::Files:
        if (folderNoticeShown)
            showNotice(QString());
        restoreFile();
        break;
    case QuestionFiles::FolderState::NoFiles:
        showFolderNotice(NoQuestionFilesText(folder));
        break;
    case QuestionFiles::FolderState::Missing:
        showFolderNotice(FolderGoneText(folder));
        break;
    case QuestionFiles::FolderState::Unreadable:
        showFolderNotice(FolderUnreadableText(folder));
        break;
    }
}

QString MainWindow::shownFolder() const {
    return QDir::toNativeSeparators(platform.questionFolder());
}

void MainWindow::showFolderNotice(const QString& text) {
    showNotice(text);
    folderNoticeShown = true;
}

void MainWindow::connectCommands() {
    // Each button shows its command's state and triggers it; the keys are
    // the commands' own, in every window of the program that adds them.
    BindButton(*startButton, *commands->start);
    BindButton(*randomButton, *commands->random);
    BindButton(*pauseButton, *commands->pause);
    BindButton(*stepButtons[0], *commands->stepBack);
    BindButton(*stepButtons[1], *commands->stepForward);
    BindButton(*loadButton, *commands->load);
    BindButton(*exitButton, *commands->quit);
    commands->addTo(*this);

    connect(commands->start, &QAction::triggered, this, [this] { onStartCommand(Order::File); });
    connect(commands->random, &QAction::triggered, this, [this] { onStartCommand(Order::Random); });
    connect(commands->pause, &QAction::triggered, this, &MainWindow::onPauseClicked);
    connect(commands->stepBack, &QAction::triggered, this, &MainWindow::onBackClicked);
    connect(commands->stepForward, &QAction::triggered, this, &MainWindow::onForwardClicked);
    connect(commands->next, &QAction::triggered, this, &MainWindow::onNextKey);
    connect(commands->mark, &QAction::triggered, this, &MainWindow::onMarkKey);
    connect(commands->markedRun, &QAction::triggered, this, &MainWindow::onMarkedRunKey);
    connect(commands->stop, &QAction::triggered, this, &MainWindow::onStopKey);
    connect(commands->load, &QAction::triggered, this, &MainWindow::loadQuestionFile);
    connect(commands->fullScreen, &QAction::triggered, this, &MainWindow::toggleFullScreen);
    connect(commands->boardAlone, &QAction::triggered, this, &MainWindow::toggleBoardAlone);
    connect(commands->teacherView, &QAction::triggered, this, &MainWindow::toggleTeacherView);
    connect(commands->preview, &QAction::triggered, this, &MainWindow::openCardPreview);
    connect(commands->print, &QAction::triggered, this, &MainWindow::openPrintPreview);
    connect(commands->quit, &QAction::triggered, this, &MainWindow::onExitClicked);
    connect(commands->clearMarks, &QAction::triggered, this, &MainWindow::clearMarks);
    connect(commands->saveMarked, &QAction::triggered, this, &MainWindow::saveMarked);
    // The time a start would take follows the settings in the teacher's
    // view.
    for (auto changed : {&DrillSettings::speedTextChanged, &DrillSettings::countTextChanged})
        connect(settings, changed, this, &MainWindow::updateViews);
    connect(settings, &DrillSettings::answersOnChanged, this, &MainWindow::updateViews);
    connect(settings, &DrillSettings::answersOnChanged, this, [this] { drill.answersChanged(); });
    // The question's readings show or hide at once; what is rendered ahead
    // is rendered for the new setting.
    connect(settings, &DrillSettings::rubyShownChanged, this, [this](RubyShown shown) {
        lesson->setRubyShown(shown);
        relayRuby(shown);
        if (preview)
            preview->setRubyShown(shown);
        prepareComing();
    });
    // The rows are drawn at another size now: what was rendered ahead at the
    // old one would never be shown.
    connect(stage, &Stage::scaled, this,
            [this] { designCard.designApplied(boardParts, stage->scale(), *this); });
    connect(stage, &Stage::scaled, this, &MainWindow::prepareComing);
    connect(stage, &Stage::scaled, this, &MainWindow::placeNotice);
    // A double-click on a file, or Enter in the list, loads it, as the load
    // button would: only while it is open.
    connect(fileList, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (!commands->load->isEnabled())
            return;
        // Enter loads the file that the keyboard stands on, chosen or not.
        fileList->setCurrentItem(item);
        item->setSelected(true);
        loadQuestionFile();
    });
}

void MainWindow::connectKeys() {
    // The keys of a presenter's remote, and M, act as commands also in a
    // box, unless it is being typed in, where they are text ("0.5" in the
    // speed box); see TypingGuard. The boxes of the teacher's view are
    // watched as they are made.
    typingGuard = new TypingGuard({speedBox, countBox}, commands->boxKeys(), this);
    typingGuard->watchWindow(this);
}

void MainWindow::resetScreen() {
    lesson->showWelcome();
    commands->start->setEnabled(false);
    commands->pause->setEnabled(false);
    commands->random->setEnabled(false);
    resumeLabel->hide();
    commands->stepBack->setVisible(false);
    commands->stepForward->setVisible(false);
    updateMarkCommands();
    updateViews();
}

void MainWindow::loadQuestionFile() {
    if (drill.hasEnded() || files->loading())
        return;
    const QList<QListWidgetItem*> selected = fileList->selectedItems();
    if (selected.isEmpty()) {
        showNotice(ChooseFileText());
        return;
    }
    showNotice(QString());
    // The other commands wait for the load (they do nothing meanwhile, and
    // the focus stays where it is); the exit button and the close box act at
    // once.
    files->load(nameOf(selected.first()));
}

void MainWindow::showLoadResult(const QString& name, OpenProblem openProblem,
                                const QuestionFileText& read) {
    if (drill.hasEnded())
        return;
    // A load that fails leaves the window as it was, with the loaded
    // questions still there to be run, and says why.
    if (openProblem != OpenProblem::None) {
        showNotice(FailedLoadText(shortName(name), OpenProblemText(openProblem)));
        return;
    }
    if (read.problem != LoadProblem::None) {
        showNotice(FailedLoadText(shortName(name), LoadProblemText(read.problem)));
        return;
    }
    // The marks of the file before are kept before its bank goes.
    keepMarks();
    bank.store(read.lines, read.pictures);
    drill.forgetBank();
    lesson->measureFile();
    loadedFile = read;
    loadedName = name;
    keptMarks = ReadKeptMarks(KeptMarksFile(platform.settingsFile()), loadedPath(), bank);
    drill.restoreMarks(bank, keptMarks);
    updateMarkCommands();
    keepSettings();
    if (preview)
        preview->setFile(name, loadedFile);
    showLoaded();
    showNotice(LoadNoticeSentences(read, RowFacesDraw).join(u'\n'));
}

void MainWindow::showLoaded() {
    // The title and subtitle of the loaded file, ready for a run: what a load
    // shows, and what a drill ended early returns to.
    lesson->showCard(LayoutShownQuestion(bank.title(), settings->rubyShown()),
                     LayoutShownAnswer(bank.subtitle(), settings->rubyShown()));
    commands->start->setEnabled(true);
    commands->random->setEnabled(true);
    commands->pause->setEnabled(false);
    commands->load->setEnabled(true);
    showPaused(false);
    updateViews();
}

void MainWindow::relayRuby(RubyShown shown) {
    // なし lays a line out without its readings' room: the board's rows are
    // laid out again for the setting, the card or the question in hand.
    const BoardPicture& onBoard = lesson->board();
    if (!onBoard.questionShown || bank.lineCount() == 0)
        return;
    if (onBoard.header.isEmpty()) {
        lesson->showRows(LayoutShownQuestion(bank.title(), shown),
                         LayoutShownAnswer(bank.subtitle(), shown));
        return;
    }
    const std::optional<int> pair = drill.pairOnBoard();
    if (!pair)
        return;
    lesson->showRows(LayoutShownQuestion(bank.question(*pair), shown),
                     onBoard.answer == BlankAnswer()
                         ? BlankAnswer()
                         : LayoutShownAnswer(bank.answer(*pair), shown));
}

void MainWindow::restoreKept() {
    const QString path = platform.settingsFile();
    if (path.isEmpty())
        return;
    const KeptValues kept = ReadKeptValues(path);
    RestoreSettings(*settings, kept);
    // The last file is chosen again only in the folder it was in.
    if (kept.file && kept.folder == QDir(platform.questionFolder()).absolutePath())
        fileToRestore = kept.file;
    for (auto changed : {&DrillSettings::speedTextChanged, &DrillSettings::countTextChanged})
        connect(settings, changed, this, &MainWindow::keepSettings);
    for (auto changed : {&DrillSettings::answersOnChanged, &DrillSettings::soundOffChanged})
        connect(settings, changed, this, &MainWindow::keepSettings);
    connect(settings, &DrillSettings::rubyShownChanged, this, &MainWindow::keepSettings);
    connect(settings, &DrillSettings::faceChanged, this, &MainWindow::keepSettings);
    if (kept.boardScreen)
        classroom->preferBoardScreen(*kept.boardScreen);
    connect(classroom, &Classroom::boardScreenChosen, this, [this](const QString& name) {
        classroom->preferBoardScreen(name);
        KeptValues chosen;
        chosen.boardScreen = name;
        WriteKeptValues(platform.settingsFile(), chosen);
    });
}

void MainWindow::restoreFile() {
    if (!fileToRestore)
        return;
    const QString name = *std::exchange(fileToRestore, std::nullopt);
    const qsizetype row = files->names().indexOf(name);
    if (row < 0)
        return;
    // A file that has gone is not listed, and nothing is loaded; one that is
    // listed is chosen and loaded as the teacher left it.
    fileList->setCurrentRow(int(row));
    loadQuestionFile();
}

void MainWindow::keepSettings() const {
    const QString path = platform.settingsFile();
    if (path.isEmpty())
        return;
    KeptValues values;
    values.speedText = settings->speedText();
    values.countText = settings->countText();
    values.answersOn = settings->answersOn();
    values.soundOff = settings->soundOff();
    values.rubyShown = settings->rubyShown();
    values.face = settings->face();
    if (!loadedName.isEmpty()) {
        values.folder = QDir(platform.questionFolder()).absolutePath();
        values.file = loadedName;
    }
    WriteKeptValues(path, values);
}

QString MainWindow::loadedPath() const {
    if (loadedName.isEmpty())
        return {};
    return QDir(platform.questionFolder()).absoluteFilePath(loadedName);
}

void MainWindow::keepMarks() {
    if (loadedName.isEmpty() || drill.markedPairs() == keptMarks)
        return;
    keptMarks = drill.markedPairs();
    WriteKeptMarks(KeptMarksFile(platform.settingsFile()), loadedPath(), bank, keptMarks);
}

void MainWindow::updateMarkCommands() {
    commands->clearMarks->setEnabled(!drill.markedPairs().empty());
    commands->saveMarked->setEnabled(bank.pairCount() > 0 && !saving);
}

void MainWindow::clearMarks() {
    if (drill.hasEnded() || files->loading())
        return;
    drill.clearMarks();
    keepMarks();
    updateMarkCommands();
    updateViews();
}

void MainWindow::saveMarked() {
    if (drill.hasEnded() || files->loading() || saving || bank.pairCount() == 0)
        return;
    const QStringList lines = AgainFileLines(loadedFile.lines, drill.markedPairs());
    if (lines.isEmpty()) {
        showNotice(NoMarksToSaveText());
        return;
    }
    // Written on a worker, as a load is read: a share that is slow to
    // answer leaves the window live. The bank stays as it is, whatever
    // comes of it.
    saving = true;
    updateMarkCommands();
    const qsizetype count = (lines.size() - 2) / 2;
    const auto saved = std::make_shared<SavedFile>();
    const QString loaded = loadedName;
    platform.runOffThread(
        this,
        [saver =
             platform.newFileSaver([loaded](int attempt) { return AgainFileName(loaded, attempt); },
                                   QuestionFileBytes(lines, loadedFile)),
         saved] { *saved = saver(); },
        [this, saved, count] {
            saving = false;
            updateMarkCommands();
            if (drill.hasEnded())
                return;
            if (saved->result.problem != SaveProblem::None) {
                showNotice(MarksNotSavedText(shortName(saved->name), saved->result.error));
                return;
            }
            showNotice(MarksSavedText(shortName(saved->name), count));
            files->listAgainSoon();
        });
}

void MainWindow::showNotice(const QString& text) {
    folderNoticeShown = false;
    noticeText = text;
    fitNotice();
    if (classroom)
        classroom->showNotice(text);
}

void MainWindow::fitNotice() {
    // Its sentences, one a line, kept to the notice's lines.
    const int lines = stage->isFullScreen() ? kFullScreenNoticeLines : kNoticeLines;
    notice->setText(FitNotice(noticeText.split(u'\n', Qt::SkipEmptyParts), notice->font(),
                              notice->width(), lines));
    notice->setVisible(!noticeText.isEmpty());
}

void MainWindow::placeNotice() {
    const bool fullScreen = stage->isFullScreen();
    QWidget* parent = fullScreen ? static_cast<QWidget*>(stage) : board;
    if (notice->parentWidget() != parent)
        notice->setParent(parent);
    const ControlDesign& design = fullScreen ? fullScreenNotice() : DesignOf(Role::Notice);
    ApplyDesign(*notice, design, stage->scale(), font());
    SetColours(notice, design.back, design.text);
    notice->setAutoFillBackground(fullScreen);
    fitNotice();
}

void MainWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && stage)
        placeNotice();
}

QString MainWindow::shortName(const QString& name) const {
    // Half the notice for a name leaves the rest of its sentence in view.
    return ElidedName(name, notice->font(), notice->width() / 2);
}

void MainWindow::endProgram() {
    if (drill.hasEnded())
        return;
    drill.end();
    files->stop();
    keepSettings();
    keepMarks();
    classroom->hideAll();
    // The window goes at once, before the event loop returns: while a load
    // waits on a share that does not answer, the process may not end until
    // the share lets its worker go, and the window is not to stay on the
    // screen, dead, meanwhile.
    hide();
    platform.endProgram();
}

void MainWindow::startRun(const std::function<void()>& start) {
    if (files->loading())
        return;
    typingGuard->stopTyping();
    showNotice(QString());
    start();
    noticeManualAdvance();
}

void MainWindow::onStartCommand(Order order) {
    if (files->loading())
        return;
    // A start from the keyboard takes the focus to スタート, as a click on it
    // does, so that no box of the window keeps it.
    if (commands->triggeredByKey())
        startButton->setFocus(Qt::ShortcutFocusReason);
    startRun([this, order] { drill.start(bank, order); });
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
    // Esc ends the drill in progress; with none, it leaves full screen or
    // the board alone, but not just after a run ended, while the class still
    // looks at it.
    if (!drill.isRunning()) {
        if (classroom->isBoardAlone() && runEndNs &&
            platform.monotonicNs() - *runEndNs < kEscKeepsBoardMs * 1'000'000)
            return;
        leaveFullScreen();
        return;
    }
    drill.stop();
    showLoaded();
}

void MainWindow::onNextKey() {
    // While paused PageDown is the step forward; in a running wait the class
    // has answered, and the answer or the next question comes now.
    if (commands->stepForward->isEnabled() && commands->stepForward->isVisible()) {
        commands->stepForward->trigger();
        return;
    }
    drill.skipWait();
}

void MainWindow::onMarkKey() {
    drill.toggleMark();
    updateMarkCommands();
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
    return !drill.hasEnded() && !drill.isRunning() && !files->loading();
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
        preview->setRubyShown(settings->rubyShown());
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
    QuestionBank marked;
    marked.store(AgainFileLines(loadedFile.lines, drill.markedPairs()), loadedFile.pictures);
    OpenPrintPreview(this, bank, loadedName, PrintKind::Cards,
                     LoadNoticeSentences(loadedFile, RowFacesDraw), marked, settings->rubyShown());
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Closing from the frame ends the program as the exit button does, also
    // in the middle of a run, whose waits would otherwise go on unseen.
    event->accept();
    endProgram();
}

void MainWindow::showHeader(qint64 questionNo, qint64 total) {
    // The board repaints the number, and the total only where it changes.
    lesson->showHeader(questionNo, total);
}

void MainWindow::showQuestion(const Line& line) {
    // A board that shows only the card keeps the answer's room under the
    // question, so that the question stays where it is when the answer comes.
    std::optional<RowSet> answerRoom;
    if (const std::optional<int> pair = drill.pairOnBoard(); pair && answersOn())
        answerRoom = LayoutShownAnswer(bank.answer(*pair), settings->rubyShown());
    lesson->showQuestion(LayoutShownQuestion(line, settings->rubyShown()), answerRoom);
}

void MainWindow::showAnswer(const Line& line) {
    lesson->showAnswer(LayoutShownAnswer(line, settings->rubyShown()));
}

void MainWindow::hideAnswer() {
    lesson->hideAnswer();
}

qint64 MainWindow::present() {
    // The class's board first, the window's or the board alone: the wait
    // counts from when the class sees it, once the display server has the
    // frame (the platform knows when that is). The teacher's view follows,
    // within the wait; it takes as long again.
    PaintNow(*this);
    classroom->paintBoardNow();
    const qint64 shown = platform.frameShownNs();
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
    const BoardAhead ahead =
        ClassBoardAhead(coming, drill.questionCount(), drill.isMarkedRun(), settings->rubyShown(),
                        lesson->board().question, answersOn());
    if (isVisible())
        designCard.prepare(boardParts, ahead, stage->scale(), *this);
    classroom->prepare(ahead, coming);
}

void MainWindow::setPauseAvailable(bool available) {
    commands->pause->setEnabled(available);
}

void MainWindow::setLoadAvailable(bool available) {
    // Load opens again when a run ends, by itself or by Esc.
    if (available)
        runEndNs = platform.monotonicNs();
    // A run that ended by itself keeps its last question on the board: the
    // class sees its end. One that Esc stopped shows the loaded file again.
    if (available && drill.pairOnBoard())
        lesson->showEnd();
    // A run's marks are kept once it is over, not during its waits.
    if (available)
        keepMarks();
    commands->load->setEnabled(available);
    updateViews();
}

void MainWindow::showPaused(bool paused) {
    lesson->showPaused(paused);
    resumeLabel->setVisible(paused);
    commands->stepBack->setVisible(paused);
    commands->stepForward->setVisible(paused);
    updateViews();
}

void MainWindow::showResumeFrom(qint64 questionNo) {
    resumeLabel->setText(ResumeFromText(questionNo));
    resumeLabel->adjustSize();
    updateViews();
}

void MainWindow::refuseStart(StartProblem problem) {
    showNotice(StartProblemText(problem));
    std::optional<Role> role;
    switch (problem) {
    case StartProblem::SpeedIsNoNumber:
    case StartProblem::SpeedIsNegative:
        role = Role::SpeedBox;
        break;
    case StartProblem::CountIsNoNumber:
    case StartProblem::CountIsNotPositiveWhole:
    case StartProblem::CountIsTooLarge:
        role = Role::CountBox;
        break;
    case StartProblem::NoCompletePair:
    case StartProblem::NoMarkedPair:
        break;
    }
    if (!role)
        return;
    // In the window the teacher works in: the teacher's view when it is the
    // active one, or when the board alone has taken the window's place.
    TeacherView* teacher = classroom->isTeacherOpen() ? classroom->teacherView() : nullptr;
    if (teacher && (isHidden() || QApplication::activeWindow() == teacher) &&
        teacher->focusBox(*role)) {
        teacher->activateWindow();
        return;
    }
    QComboBox* box = *role == Role::SpeedBox ? speedBox : countBox;
    box->setFocus();
    box->lineEdit()->selectAll();
}

std::optional<double> MainWindow::speed() const {
    return settings->speed();
}

std::optional<QuestionCount> MainWindow::count() const {
    return settings->count();
}

bool MainWindow::answersOn() const {
    return settings->answersOn();
}

bool MainWindow::soundOff() const {
    return settings->soundOff();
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
    classroom = new Classroom(platform, *this, *stage, *commands, *settings);
    // Its boxes are typed in as the window's are.
    connect(classroom, &Classroom::windowMade, this, [this](QWidget* other) {
        typingGuard->watchWindow(other);
        for (QComboBox* box : other->findChildren<QComboBox*>())
            typingGuard->watch(box);
    });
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

void MainWindow::drawBoard() {
    designCard.draw(boardParts, lesson->board(), drawn, stage->scale(), *this);
    drawn = lesson->board();
    updateBoards();
}

void MainWindow::updateViews() {
    // Worked out only while someone looks: a run of ten thousand questions
    // of no time tells the view some sixty thousand times.
    teacherBehind = false;
    if (!classroom || !classroom->isShowing())
        return;
    classroom->showPictures(lesson->board(), lesson->teacher());
}

void MainWindow::updateBoards() {
    if (!classroom || !classroom->isShowing())
        return;
    classroom->showBoardPicture(lesson->board());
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

const RowSet& MainWindow::questionRowSet() const {
    return lesson->board().question;
}

const RowSet& MainWindow::answerRowSet() const {
    return lesson->board().answer;
}
