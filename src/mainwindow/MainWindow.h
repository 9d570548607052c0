#pragma once

#include "bank/QuestionBank.h"
#include "bank/QuestionFile.h"
#include "board/BoardView.h"
#include "drill/Drill.h"
#include "drill/DrillView.h"
#include "files/QuestionFiles.h"
#include "layout/RowSet.h"
#include "paint/BoardFace.h"
#include "paint/Design.h"
#include "platform/Platform.h"
#include "text/Line.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <set>

class Board;
class BoardWindow;
class CardPreview;
class Classroom;
class Commands;
class Lesson;
class DrillSettings;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class RowLabel;
class Stage;
class TeacherView;
class TypingGuard;

/// The program's main window. It builds its controls from the design table and holds the
/// program's state: the question bank, the drill with its run state, the lesson that every view
/// draws (Lesson), the commands (Commands) and the settings (DrillSettings). The work itself is
/// done by the bank, the layout and the drill; the window tells the lesson what the drill shows,
/// draws the lesson's board in its own, opens and closes the commands as the drill goes, and
/// connects each command to what it does. Its boxes edit the settings; nothing reads a widget to
/// learn the state.
///
/// The file list shows the folder's question files as QuestionFiles lists
/// them, applying each change as it comes, and a load is QuestionFiles's: it
/// reads its file on a worker while the window goes on handling its events;
/// until the result is back, Start, Random and Load do nothing. The exit button, Ctrl+Q and the
/// close box end the program through the event loop, the window going first, also while a load
/// waits on a share that does not answer.
///
/// Each control's objectName is its fixed name ("Command5(1)", "mon(3)"), by
/// which tests and tools reach it.
///
/// The keys of the keyboard and of a presenter's remote are the commands'
/// (Commands lists them) and act as the buttons do, in every window of the
/// program that is active, wherever the focus is, but for what is being
/// typed into a box (TypingGuard). For the classroom, M marks the question
/// on the board to be asked again, Shift+M runs the marked questions,
/// Shift+F11 shows the board alone for the class and Ctrl+T the teacher's
/// view. The marks of a file last from one start to the next (KeptMarks);
/// Ctrl+Shift+M takes them off, and Ctrl+S saves the marked pairs as a new
/// question file beside the loaded one, on a worker, leaving the bank as it
/// is whatever comes of it. Ctrl+L opens the preview of every card of the loaded file
/// (CardPreview), Ctrl+P its print preview (PrintPreview), both only while
/// no drill runs.
///
/// The board alone and the teacher's view (see Classroom) are views of the
/// one lesson: the window hands them its picture when they are shown, the
/// class's board first, and their buttons are the same commands.
class MainWindow : public QWidget, private DrillView {
    Q_OBJECT

public:
    /// Creates the window on `platform`, which must outlive it.
    explicit MainWindow(Platform& platform, QWidget* parent = nullptr);
    ~MainWindow() override;

    /// Read-only views of the program's state, for tests.
    const QuestionBank& questionBank() const { return bank; }
    const Drill& runState() const { return drill; }
    /// Whether a load is in progress: its file is read on a worker.
    bool isLoading() const { return files->loading().has_value(); }
    /// The question files of the folder, which the file list shows.
    const QuestionFiles& questionFiles() const { return *files; }
    /// The rows that the question rows and the answer rows show.
    const RowSet& questionRowSet() const;
    const RowSet& answerRowSet() const;
    /// The lesson that every view of it draws.
    const Lesson& lessonShown() const { return *lesson; }

    // Full screen, for a class that reads the drill from a projector: the
    // design scaled to fill the screen the window is on, in the window's
    // green beside it. F11 switches between the two; the window manager's
    // maximise also shows full screen. A drill goes on across the switch.

    /// Shows the window full screen.
    void enterFullScreen();
    /// Returns from full screen to the window's normal size; nothing when the
    /// window is not full screen. For Esc when no drill is running.
    void leaveFullScreen();
    /// Enters or leaves full screen (F11); from the board alone, enters it.
    void toggleFullScreen();
    /// Shows the board alone, for the class, or leaves it (Shift+F11).
    void toggleBoardAlone();
    /// Opens or closes the teacher's view (Ctrl+T).
    void toggleTeacherView();
    /// The board alone and the teacher's view once made, for tests; null
    /// before.
    BoardWindow* boardAloneWindow() const;
    TeacherView* teacherView() const;
    /// The factor at which the design is drawn now: 1 in a window of the
    /// design's size, more in full screen, less where the screen is too
    /// small for the design.
    qreal designScale() const;
    /// Whether the boards render what comes next during each wait (the
    /// default); off, each deadline renders what it shows. For benchmarks.
    void setDrawingAhead(bool on) { drawingAhead = on; }

    /// For this long after a run has ended, Esc leaves the board alone
    /// shown: a second Esc pressed by reflex would show the class the
    /// desktop. Shift+F11 or the teacher's view leaves it at any time.
    static constexpr qint64 kEscKeepsBoardMs = 3000;

    /// Opens 問題の一覧, the preview of every card of the loaded file (Ctrl+L).
    void openCardPreview();
    /// Opens the print preview of the loaded file (Ctrl+P).
    void openPrintPreview();
    /// The preview of every card, once opened; null before.
    CardPreview* cardPreview() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    Platform& platform;
    QuestionBank bank;
    Drill drill;
    Lesson* lesson;
    Commands* commands;
    DrillSettings* settings;
    QuestionFiles* files = nullptr;
    bool folderNoticeShown = false;
    /// The notice's sentences as given, fitted anew where it moves.
    QString noticeText;
    /// The file of the loaded bank as its load read it, and its name, for
    /// the preview and the print.
    QuestionFileText loadedFile;
    QString loadedName;
    /// The file last loaded in an earlier start, to be chosen again once the
    /// folder is listed; none once it was looked for.
    std::optional<QString> fileToRestore;
    /// Writes the settings and the loaded file into the settings file.
    void keepSettings() const;
    /// The marks of the loaded file as last kept in the marks file.
    std::set<int> keptMarks;
    /// The loaded file's path, by which its marks are kept.
    QString loadedPath() const;
    /// Keeps the marks of the loaded file, where they changed since.
    void keepMarks();
    void clearMarks();
    /// Saves the marked pairs as a new question file beside the loaded one.
    void saveMarked();
    bool saving = false;
    void updateMarkCommands();
    void restoreFile();
    void restoreKept();
    QPointer<CardPreview> preview;

    QPushButton* startButton = nullptr;
    QPushButton* exitButton = nullptr;
    QPushButton* pauseButton = nullptr;
    QPushButton* randomButton = nullptr;
    std::array<QPushButton*, 2> stepButtons{};
    QPushButton* loadButton = nullptr;
    QComboBox* speedBox = nullptr;
    QComboBox* faceBox = nullptr;
    QComboBox* countBox = nullptr;
    QCheckBox* answersCheck = nullptr;
    QCheckBox* muteCheck = nullptr;
    QListWidget* fileList = nullptr;
    Board* board = nullptr;
    QLabel* resumeLabel = nullptr;
    QLabel* notice = nullptr;
    /// The window's board, as it draws the lesson's, and what it drew last.
    BoardParts boardParts;
    BoardPicture drawn;
    /// Its card's sets as they stand on it, none cut at its edge.
    DesignCard designCard;
    Stage* stage = nullptr;
    TypingGuard* typingGuard = nullptr;
    Classroom* classroom = nullptr;
    bool drawingAhead = true;
    /// The teacher's view has yet to show the latest board.
    bool teacherBehind = false;
    /// When the last run ended, by itself or by Esc, on the platform's clock.
    std::optional<qint64> runEndNs;

    void createControls();
    /// Adds a setting's caption and box, placed by their designs (which
    /// outlive the window) and scaled with the design's controls.
    void addSetting(const QString& caption, const ControlDesign& labelDesign, QComboBox* box,
                    const ControlDesign& boxDesign);
    void createFaceBox();
    void applyFace(BoardFace face);
    QWidget* createControl(const ControlDesign& design);
    /// Makes ふりがな, which the design does not hold.
    void createRubyBox();
    /// Lays the board's rows out again for ふりがな `shown`.
    void relayRuby(RubyShown shown);
    template <typename T> T* control(Role role) const;
    void connectCommands();
    void connectKeys();
    void setUpFullScreen();
    void setUpClassroom();
    /// Shows the drill's state in the classroom's windows that are shown.
    void updateViews();
    /// Shows the class's board in the board alone, and the rest soon after.
    void updateBoards();
    void prepareComing();
    /// Draws the lesson's board in the window's, and in the board alone.
    void drawBoard();
    void noticeManualAdvance();
    /// Starts a run by `start` unless a load is in progress: the typing and
    /// the notice end first.
    void startRun(const std::function<void()>& start);
    /// No drill runs, none is loading and the program is not ending.
    bool betweenDrills() const;

    void resetScreen();
    void loadQuestionFile();
    void showNameEdits(const QList<NameEdit>& edits);
    void showAnswering(qsizetype row, bool answering);
    void showFolderState(QuestionFiles::FolderState state);
    QString shownFolder() const;
    /// A notice about the folder, which the next listing that finds files
    /// takes away again.
    void showFolderNotice(const QString& text);
    void showLoadResult(const QString& name, OpenProblem openProblem, const QuestionFileText& read);
    void showLoaded();
    void showNotice(const QString& text);
    /// Puts the notice on the board, or in full screen in the band above it,
    /// where the class does not read, and fits its text there.
    void placeNotice();
    /// Fits the notice's sentences to its place.
    void fitNotice();
    QString shortName(const QString& name) const;
    void endProgram();

    void onStartCommand(Order order);
    void onPauseClicked();
    void onBackClicked();
    void onForwardClicked();
    void onExitClicked();
    void onStopKey();
    void onNextKey();
    void onMarkKey();
    void onMarkedRunKey();

    // DrillView
    void showHeader(qint64 questionNo, qint64 total) override;
    void showQuestion(const Line& line) override;
    void showAnswer(const Line& line) override;
    void hideAnswer() override;
    qint64 present() override;
    void showWait(const std::optional<DrillWait>& wait) override;
    void showComing(const ComingLines& coming) override;
    void setPauseAvailable(bool available) override;
    void setLoadAvailable(bool available) override;
    void showPaused(bool paused) override;
    void showResumeFrom(qint64 questionNo) override;
    void refuseStart(StartProblem problem) override;
    std::optional<double> speed() const override;
    std::optional<QuestionCount> count() const override;
    bool answersOn() const override;
    bool soundOff() const override;
};
