/*
 * Builds the teacher's window row by row and fills it from two pictures: what the class's board
 * shows, and what the teacher is told besides. showPicture is the way in for the state of the
 * drill. It changes a copy of the class's picture, draws in grey what the class does not see, and
 * compares with the picture kept from the last call to lay out the next question and the marks
 * only when they change. prepare does the same greying ahead of time, with the ruby setting
 * showPicture kept. The other way, buttons trigger the window's commands, boxes edit the shared
 * settings, and swapping and closing leave as signals.
 */
#include "classroom/TeacherView.h"

#include "bank/QuestionBank.h"
#include "board/Frames.h"
#include "board/Scale.h"
#include "board/Stage.h"
#include "board/Styling.h"
#include "board/TimeBar.h"
#include "classroom/RunTime.h"
#include "drill/Drill.h"
#include "layout/Layout.h"
#include "messages/Messages.h"
#include "paint/Fonts.h"
#include "window/Commands.h"
#include "window/DrillSettings.h"
#include "window/FaceBox.h"
#include "window/Twins.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The boards of the view, at this part of the class's board: two side by
// side fit a 1366 × 768 laptop at 125 % with the controls below them, and
// the view fits beside the window on a 1920 × 1080 screen.
constexpr qreal kBoardScale = 0.44;

// The answer on the teacher's copy of the board while the class does not
// see it.
const QColor kUnseenInk(140, 140, 140);

// The face of a button of the view: the window's, with room around its
// caption, for here the layout sizes the buttons to their captions.
QString buttonStyle(const QColor& back) {
    // arg() binds to the literal alone, so the style from ButtonStyleSheet is joined on untouched.
    // The checked face matters for the one checkable button, the mark.
    return ButtonStyleSheet(back, 1) +
           QStringLiteral("QPushButton { padding: 4px 10px; min-height: 22px; }"
                          "QPushButton:checked { background-color: %1; border: 3px solid #202020;"
                          " font-weight: bold; }")
               .arg(back.darker(135).name());
}

QFont gothic(qreal points, bool bold = false) {
    QFont font(kGothicFace);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QLabel* label(const QString& text, QWidget* parent, const QColor& ink = kWhite) {
    auto* made = new QLabel(text, parent);
    SetColours(made, QColor(), ink);
    return made;
}

// The control of `role` must exist and be a T when the view is built: the cast gives null
// otherwise, which the assert reports in a debug build.
template <typename T> T* sourceOf(const Stage& stage, Role role) {
    auto* found = qobject_cast<T*>(stage.control(role));
    Q_ASSERT_X(found, "TeacherView", "a control the window did not build");
    return found;
}

} // namespace

TeacherView::TeacherView(Platform& platform, const Stage& stage, const Commands& commands,
                         DrillSettings& settings)
    : QWidget(nullptr) {
    setObjectName(QStringLiteral("TeacherView"));
    setWindowTitle(tr("カリナム（先生の画面）"));
    // Closing it gives the one window back; it never ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    SetColours(this, kWindowGreen, kWhite);
    setFont(gothic(11));
    build(platform, stage, commands, settings);
    commands.addTo(*this);
    // An empty picture gives the captions, the buttons and both boards their first state. It has
    // to follow build(), which makes the widgets it writes to.
    showPicture(BoardPicture{}, TeacherPicture{});
}

// Makes the widgets once, from the top row to the bottom one, and connects them at the end. The
// order in which they are made is also the order in which Tab visits them, unless it is set
// otherwise.
void TeacherView::build(Platform& platform, const Stage& stage, const Commands& commands,
                        DrillSettings& settings) {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    root->setSpacing(6);
    // A button for a command the window has a button for too: colours and design come from that
    // button's role, only the size of the font is the view's.
    const auto twin = [&](QAction* command, Role role, qreal points) {
        QPushButton* button = TwinButton(*command, DesignOf(role), this);
        button->setStyleSheet(buttonStyle(DesignOf(role).back));
        button->setFont(gothic(points));
        return button;
    };
    // A button the view designs itself, with its own caption and object name. It does nothing
    // until it is connected or bound at the end of build().
    const auto own = [this](const QString& caption, const char* name, const QColor& back) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(QString::fromLatin1(name));
        button->setStyleSheet(buttonStyle(back));
        button->setFont(gothic(12));
        return button;
    };

    // The state, the time left, and what moves the run on.
    auto* top = new QHBoxLayout;
    state = label(QString(), this, kYellow);
    state->setObjectName(QStringLiteral("Teacher.State"));
    state->setFont(gothic(15.75, true));
    state->setMinimumWidth(190);
    top->addWidget(state);
    bar = new TimeBar(platform, this);
    bar->setObjectName(QStringLiteral("Teacher.Bar"));
    bar->setMinimumHeight(28);
    top->addWidget(bar, 1);
    nextButton = own(tr("次へ"), "Teacher.NextButton", kYellow);
    nextButton->setFont(gothic(14, true));
    nextButton->setMinimumWidth(90);
    nextButton->setToolTip(TeacherButtonTip(TeacherButton::Next));
    top->addWidget(nextButton);
    swapButton = own(tr("画面を入れかえる"), "Teacher.SwapButton", DesignOf(Role::LoadButton).back);
    swapButton->setToolTip(TeacherButtonTip(TeacherButton::Swap));
    top->addWidget(swapButton);
    top->addWidget(twin(commands.quit, Role::ExitButton, 12));
    root->addLayout(top);

    // The class's board and the next question.
    auto* boards = new QHBoxLayout;
    // Caption and board are references to the members, which the call fills in. Both columns get
    // the same stretch, so the two boards share the width equally.
    const auto column = [&](QLabel*& caption, BoardView*& view, const char* name) {
        auto* box = new QVBoxLayout;
        caption = label(QString(), this);
        box->addWidget(caption);
        view = new BoardView(kBoardScale, this);
        view->setObjectName(QString::fromLatin1(name));
        box->addWidget(view, 1);
        boards->addLayout(box, 1);
    };
    column(boardCaption, classBoard, "Teacher.Board");
    column(nextCaption, nextBoard, "Teacher.Next");
    root->addLayout(boards, 1);

    // The buttons of a run, and the marks.
    auto* run = new QHBoxLayout;
    run->addWidget(twin(commands.start, Role::StartButton, 14));
    run->addWidget(twin(commands.random, Role::RandomButton, 13));
    run->addWidget(twin(commands.pause, Role::PauseButton, 12));
    run->addWidget(twin(commands.stepBack, Role::BackButton, 11));
    run->addWidget(twin(commands.stepForward, Role::ForwardButton, 11));
    run->addStretch(1);
    markButton = own(tr("もう一度"), "Teacher.MarkButton", DesignOf(Role::ForwardButton).back);
    markButton->setCheckable(true);
    markButton->setToolTip(TeacherButtonTip(TeacherButton::Mark));
    run->addWidget(markButton);
    markedRunButton = own(tr("「もう一度」の問題だけ"), "Teacher.MarkedRunButton",
                          DesignOf(Role::RandomButton).back);
    markedRunButton->setToolTip(TeacherButtonTip(TeacherButton::MarkedRun));
    run->addWidget(markedRunButton);
    root->addLayout(run);

    // The settings, and the window's notice.
    auto* settingsRow = new QHBoxLayout;
    settingsRow->addWidget(label(DesignOf(Role::SpeedLabel).caption, this));
    QComboBox* speed = TwinBox(settings, DesignOf(Role::SpeedBox), this);
    speed->setFont(gothic(12));
    speed->setMinimumWidth(70);
    settingsRow->addWidget(speed);
    settingsRow->addSpacing(8);
    settingsRow->addWidget(label(DesignOf(Role::CountLabel).caption, this));
    QComboBox* count = TwinBox(settings, DesignOf(Role::CountBox), this);
    // The boxes focusBox can reach; the ruby and face boxes are left out of it.
    boxes = {{{Role::SpeedBox, speed}, {Role::CountBox, count}}};
    count->setFont(gothic(12));
    count->setMinimumWidth(90);
    settingsRow->addWidget(count);
    settingsRow->addSpacing(8);
    for (Role role : {Role::AnswersCheck, Role::MuteCheck}) {
        QCheckBox* check = TwinCheck(settings, DesignOf(role), this);
        check->setFont(gothic(12));
        settingsRow->addWidget(check);
    }
    settingsRow->addSpacing(8);
    settingsRow->addWidget(label(RubyCaption(), this));
    QComboBox* ruby = TwinBox(settings, RubyBoxDesign(), this);
    ruby->setFont(gothic(12));
    settingsRow->addWidget(ruby);
    settingsRow->addWidget(label(tr("書体"), this));
    QComboBox* face = MakeFaceBox(settings, QStringLiteral("Teacher.FaceBox"), this);
    face->setFont(gothic(12));
    settingsRow->addWidget(face);
    // The time of the drill, beside the settings it follows from.
    runTime = new RunTimeLabel(platform, this);
    runTime->setObjectName(QStringLiteral("Teacher.Time"));
    SetColours(runTime, QColor(), kYellow);
    runTime->setFont(gothic(12));
    settingsRow->addWidget(runTime);
    notice = new QLabel(this);
    notice->setObjectName(QStringLiteral("Teacher.Notice"));
    SetColours(notice, DesignOf(Role::Board).back, DesignOf(Role::Notice).text);
    notice->setWordWrap(true);
    // Hidden until showNotice has a text, for an empty label would still show its coloured ground.
    notice->hide();
    settingsRow->addWidget(notice, 1);
    settingsRow->addStretch(0);
    root->addLayout(settingsRow);

    // The file list and the load button; the marked questions.
    auto* files = new QHBoxLayout;
    // The list is made from the window's own file list, so the stage must have built that control
    // before the view is made.
    QListView* list = TwinList(sourceOf<QAbstractItemView>(stage, Role::FileList),
                               DesignOf(Role::FileList), this);
    list->setFont(gothic(12));
    list->setFixedHeight(104);
    files->addWidget(list, 3);
    auto* load = new QVBoxLayout;
    load->addStretch(1);
    QPushButton* loadButton = twin(commands.load, Role::LoadButton, 12);
    // The text the window shows as a hint beside its button is a tooltip here, without the spaces
    // around it.
    loadButton->setToolTip(DesignOf(Role::LoadHint).caption.trimmed());
    load->addWidget(loadButton);
    files->addLayout(load);
    // Enter or a double click on a name loads it, as in the window.
    connect(list, &QListView::activated, loadButton, &QPushButton::click);
    auto* marks = new QVBoxLayout;
    marksCaption = label(QString(), this);
    marks->addWidget(marksCaption);
    markList = new QListWidget(this);
    markList->setObjectName(QStringLiteral("Teacher.Marks"));
    markList->setFont(gothic(12));
    markList->setFixedHeight(80);
    // The marks are only there to be read: with neither selection nor focus, a click on the list
    // does not take the keys away from where they were.
    markList->setSelectionMode(QAbstractItemView::NoSelection);
    markList->setFocusPolicy(Qt::NoFocus);
    // What is done with the marks, beside them.
    auto* marked = new QHBoxLayout;
    marked->addWidget(markList, 1);
    auto* markFile = new QVBoxLayout;
    clearMarksButton =
        own(tr("しるしを消す"), "Teacher.ClearMarksButton", DesignOf(Role::ForwardButton).back);
    clearMarksButton->setToolTip(TeacherButtonTip(TeacherButton::ClearMarks));
    saveMarkedButton = own(tr("「もう一度」の問題を保存"), "Teacher.SaveMarkedButton",
                           DesignOf(Role::LoadButton).back);
    saveMarkedButton->setToolTip(TeacherButtonTip(TeacherButton::SaveMarked));
    for (QPushButton* button : {clearMarksButton, saveMarkedButton}) {
        button->setFont(gothic(10.5));
        markFile->addWidget(button);
    }
    markFile->addStretch(1);
    marked->addLayout(markFile);
    marks->addLayout(marked);
    files->addLayout(marks, 3);
    root->addLayout(files);

    // Whether these three buttons can be pressed is set in showPicture from the phase and the
    // marks, not here.
    connect(nextButton, &QPushButton::clicked, commands.next, &QAction::trigger);
    connect(markButton, &QPushButton::clicked, commands.mark, &QAction::trigger);
    connect(markedRunButton, &QPushButton::clicked, commands.markedRun, &QAction::trigger);
    BindButton(*clearMarksButton, *commands.clearMarks);
    BindButton(*saveMarkedButton, *commands.saveMarked);
    connect(swapButton, &QPushButton::clicked, this, &TeacherView::swapClicked);
    // Off until the classroom finds the board alone and this view on different screens; its
    // updateSwap turns it on.
    setSwapAvailable(false);
}

void TeacherView::applyFace() {
    classBoard->applyFace();
    nextBoard->applyFace();
}

void TeacherView::showPicture(const BoardPicture& board, const TeacherPicture& teacher) {
    // The board as the class sees it, and its question's answer in grey
    // where the class does not see it yet.
    BoardPicture copy = board;
    // An answer that is shown but blank does not count as seen. With answerShown true and a blank
    // answer, the teacher's copy still gets the real answer in grey, provided the picture has one.
    const bool classSeesAnswer = board.answerShown && board.answer != BlankAnswer();
    const bool unseen = teacher.answer && !classSeesAnswer;
    if (unseen) {
        copy.answer = LayoutShownAnswer(*teacher.answer, board.rubyShown);
        copy.answerShown = true;
        copy.answerInk = kUnseenInk;
    }
    // So are the question's readings that the class sees with the answer.
    if (!board.questionReadings) {
        // The readings are switched on in the copy whatever the class sees; only their ink tells
        // the teacher that the class is still without them.
        copy.questionReadings = true;
        copy.questionReadingInk = kUnseenInk;
    }
    classBoard->showPicture(copy);
    // At the end the class sees おわり over the board, not its answer.
    boardCaption->setText(ClassBoardCaption(unseen && !board.ended));

    // Told again at each step of a wait (its showing, the wait, what comes),
    // the next question is laid out only when it changes.
    if (!shownOnce || teacher.next != shown.next || board.rubyShown != shownRuby) {
        // As any change of the ruby setting comes through here, shownRuby is the setting of the
        // last picture shown, and prepare can rely on it.
        shownRuby = board.rubyShown;
        BoardPicture card;
        card.bannersShown = false;
        if (teacher.next) {
            card.header = {NumberLine(teacher.next->number)};
            card.questionShown = true;
            card.question = LayoutShownQuestion(teacher.next->question, board.rubyShown);
            // The card shows question and answer together, so grey marks the readings the class
            // will get only with the answer.
            if (board.rubyShown == RubyShown::WithAnswer)
                card.questionReadingInk = kUnseenInk;
            card.answerShown = true;
            card.answer = LayoutShownAnswer(teacher.next->answer, board.rubyShown);
            card.answerInk = kAnswerBlue;
        }
        // Without a next question the card is empty, and showing it wipes the question before.
        nextBoard->showPicture(card);
        nextCaption->setText(NextQuestionCaption(teacher.next.has_value()));
    }

    // The number in the text depends on the phase: once the run is over it is how many were asked,
    // otherwise the question to resume from.
    state->setText(TeacherPhaseText(
        teacher.phase, teacher.phase == TeacherPhase::Over ? teacher.asked : teacher.resumeFrom));
    // Told at each picture, so that going on after a pause clears the paused state with nullopt
    // before the wait is shown.
    bar->showPaused(teacher.phase == TeacherPhase::Paused ? std::optional(teacher.resumeFrom)
                                                          : std::nullopt);
    bar->showWait(teacher.wait);
    runTime->showTimes(teacher);
    const bool running =
        teacher.phase == TeacherPhase::Asking || teacher.phase == TeacherPhase::Paused;
    nextButton->setEnabled(running);
    markButton->setEnabled(running);
    // A click has already flipped the checkable button, so the picture sets it to what really
    // holds. setChecked does not emit clicked, so this does not trigger the command again.
    markButton->setChecked(teacher.markedNow);
    // A run of the marked questions starts only between runs, and only when there is a mark.
    markedRunButton->setEnabled(!running && !teacher.marks.empty());
    // The question on the board is compared too, since its entry is the bold one: moving on must
    // redraw the list even when the marks stay the same.
    if (!shownOnce || teacher.marks != shown.marks || teacher.pairOnBoard != shown.pairOnBoard)
        showMarks(teacher);
    // Kept last, for the comparisons above need the picture of the call before.
    shown = teacher;
    shownOnce = true;
}

// Renders ahead the teacher's copy of the class's board, greyed as showPicture will grey it.
// Layout and inks have to stay the same in both, or what was rendered ahead is not what is then
// shown.
void TeacherView::prepare(const BoardAhead& classAhead, const ComingLines& coming) {
    BoardAhead copy = classAhead;
    // When a question comes without its answer, the class gets none yet but the teacher's copy
    // will show it in grey, so it is laid out now.
    if (!coming.answer && coming.next) {
        copy.answer = LayoutShownAnswer(coming.next->answer, shownRuby);
        copy.answerInk = kUnseenInk;
    }
    // The question's readings that the class does not see yet, in grey.
    if (!copy.questionReadings) {
        copy.questionReadings = true;
        copy.questionReadingInk = kUnseenInk;
    }
    classBoard->prepare(copy);
}

void TeacherView::showMarks(const TeacherPicture& teacher) {
    // The list is built anew each time; clear() deletes the old items, and each new one adds
    // itself to the list it is given as parent.
    markList->clear();
    for (const auto& [pair, question] : teacher.marks) {
        auto* item = new QListWidgetItem(MarkEntryText(pair, WithoutRuby(question).text), markList);
        // The question on the board, in bold.
        if (teacher.pairOnBoard == pair) {
            QFont bold = markList->font();
            bold.setBold(true);
            item->setFont(bold);
        }
    }
    marksCaption->setText(MarksCaption(qsizetype(teacher.marks.size())));
}

void TeacherView::showNotice(const QString& text) {
    notice->setText(text);
    notice->setVisible(!text.isEmpty());
}

// Puts the cursor in the speed or the count box with its text selected, so that typing replaces
// the value. False for a role that has no box in `boxes`. Those boxes must be editable, as
// lineEdit() is null for others.
bool TeacherView::focusBox(Role role) {
    for (const auto& [boxRole, box] : boxes) {
        if (boxRole != role)
            continue;
        box->setFocus();
        box->lineEdit()->selectAll();
        return true;
    }
    return false;
}

void TeacherView::setSwapAvailable(bool available) {
    swapButton->setEnabled(available);
}

void TeacherView::closeEvent(QCloseEvent* event) {
    // Accepted first, so the view goes whatever the receiver does. During the signal it is still
    // visible: the classroom, when the board alone shows, hides it itself before the window comes
    // back.
    event->accept();
    emit closed();
}
