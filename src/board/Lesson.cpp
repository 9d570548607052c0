/*
 * Keeps one stored BoardPicture for the class's board and reads the teacher's picture afresh from
 * the drill and the bank at each request. A show function copies the stored picture, alters its
 * own fields and hands the copy to change(), which signals only a real difference. The flag
 * revealed lasts between calls and must be set before change(), which reads it.
 */
#include "board/Lesson.h"

#include "bank/QuestionBank.h"
#include "board/Frames.h"
#include "drill/Drill.h"
#include "layout/Layout.h"
#include "paint/Design.h"

TeacherPicture TeacherPictureOf(const Drill& drill, const QuestionBank& bank) {
    TeacherPicture picture;
    const std::optional<int> pair = drill.pairOnBoard();
    if (drill.isRunning()) {
        picture.phase = drill.isPaused() ? TeacherPhase::Paused : TeacherPhase::Asking;
        picture.next = drill.comingLines().next;
        picture.wait = drill.currentWait();
    } else {
        // With no run going, a pair left on the board means that a run has ended.
        picture.phase = pair ? TeacherPhase::Over : TeacherPhase::Ready;
    }
    // Before a start, and after a run's end, the teacher sees what F5 asks
    // first: the file's first question (a random start shuffles anew, so
    // its first is not known).
    if (!drill.isRunning() && bank.pairCount() > 0) {
        const int first = bank.pairAsked(1, Order::File);
        picture.next = ComingLines::Question{1, bank.question(first), bank.answer(first)};
    }
    // The run goes on with the question after the current one: with questionNumber() at 4, from 5.
    if (picture.phase == TeacherPhase::Paused)
        picture.resumeFrom = drill.questionNumber() + 1;
    if (picture.phase == TeacherPhase::Over)
        picture.asked = drill.questionCount();
    if (pair)
        picture.answer = bank.answer(*pair);
    for (const int marked : drill.markedPairs())
        picture.marks.emplace_back(marked, bank.question(marked));
    picture.pairOnBoard = pair;
    picture.markedNow = pair && drill.markedPairs().count(*pair) > 0;
    if (drill.isRunning()) {
        picture.runStartNs = drill.runStartNs();
        picture.afterWaitMs = drill.timeAfterWaitMs();
    } else {
        picture.startMs = drill.startMs(bank);
    }
    return picture;
}

Lesson::Lesson(const Drill& drill, const QuestionBank& bank, QObject* parent)
    : QObject(parent), drill(drill), bank(bank) {
    // The answer rows' ink of the design, until a card or an answer sets it.
    picture.answerInk = DesignOf(kAnswerRows[0]).text;
}

void Lesson::change(const BoardPicture& next) {
    BoardPicture shown = next;
    // Overwrites what the caller left in this field. Under WithAnswer, showQuestion() clears
    // revealed and the readings hide; showAnswer() sets it, and they appear in the same signal as
    // the answer.
    shown.questionReadings = next.rubyShown != RubyShown::WithAnswer || revealed;
    if (shown == picture)
        return;
    // Stored before the signal, so that a slot calling board() reads the new picture.
    picture = shown;
    emit boardChanged();
}

void Lesson::showWelcome() {
    BoardPicture next = picture;
    next.ended = false;
    next.header.clear();
    next.bannersShown = true;
    next.questionShown = false;
    next.answerShown = false;
    next.paused = false;
    change(next);
}

void Lesson::showCard(const RowSet& question, const RowSet& answer) {
    BoardPicture next = picture;
    next.ended = false;
    next.header.clear();
    next.bannersShown = false;
    next.questionShown = true;
    next.question = question;
    next.answerShown = true;
    next.answer = answer;
    next.answerInk = kAnswerBlack;
    // A card has no answer still to come, so its readings show at once even under WithAnswer.
    revealed = true;
    change(next);
}

void Lesson::showHeader(const QVector<Board::Line>& header) {
    BoardPicture next = picture;
    next.ended = false;
    next.header = header;
    change(next);
}

void Lesson::showHeader(qint64 questionNo, qint64 total) {
    showHeader(HeaderLines(questionNo, total, drill.isMarkedRun()));
}

// Question and blank answer go out in one change, so no view gets the new question with the old
// answer. questionShown is left as it was: showCard() turns it on, showWelcome() off.
void Lesson::showQuestion(const RowSet& question) {
    BoardPicture next = picture;
    next.ended = false;
    next.question = question;
    next.answer = BlankAnswer();
    revealed = false;
    change(next);
}

void Lesson::showAnswer(const RowSet& answer) {
    BoardPicture next = picture;
    next.answerShown = true;
    next.answerInk = kAnswerBlue;
    next.answer = answer;
    revealed = true;
    change(next);
}

// Only the flag falls: the answer's rows stay stored, and revealed is kept, so readings already
// shown do not hide again.
void Lesson::hideAnswer() {
    BoardPicture next = picture;
    next.answerShown = false;
    change(next);
}

void Lesson::showPaused(bool paused) {
    BoardPicture next = picture;
    next.paused = paused;
    change(next);
}

void Lesson::showEnd() {
    BoardPicture next = picture;
    next.ended = true;
    change(next);
}

void Lesson::setRubyShown(RubyShown shown) {
    BoardPicture next = picture;
    next.rubyShown = shown;
    change(next);
}

// Leaves revealed alone, unlike showQuestion(), so a new layout under a shown answer keeps the
// question's readings.
void Lesson::showRows(const RowSet& question, const RowSet& answer) {
    BoardPicture next = picture;
    next.question = question;
    next.answer = answer;
    change(next);
}
