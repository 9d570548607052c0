// The lesson that every view draws: what each showing of the drill makes of
// the class's board, signalled once for each change and not for a showing
// that changes nothing, and what the teacher sees besides, read from the
// drill and the bank.

#include "bank/QuestionBank.h"
#include "board/Frames.h"
#include "board/Lesson.h"
#include "drill/Drill.h"
#include "layout/Layout.h"
#include "paint/Design.h"
#include "platform/FakePlatform.h"
#include "support/RecordingView.h"

#include <QSignalSpy>
#include <QTest>

class TestLesson : public QObject {
    Q_OBJECT

private slots:
    // Each showing sets its part of the picture and keeps the rest.
    void showingsMakeThePicture() {
        FakePlatform platform;
        RecordingView view(platform);
        Drill drill(platform, view);
        QuestionBank bank;
        bank.store({"たし算", "１年生", "1+1", "2"});
        Lesson lesson(drill, bank);
        QSignalSpy changes(&lesson, &Lesson::boardChanged);

        // Before a load: the welcome, in the design's ink.
        QVERIFY(lesson.board().bannersShown);
        QVERIFY(!lesson.board().questionShown);
        QCOMPARE(lesson.board().answerInk, DesignOf(kAnswerRows[0]).text);
        lesson.showWelcome();
        QCOMPARE(changes.count(), 0);

        // The loaded file's card, in black, without a header.
        lesson.showCard(LayoutQuestion(bank.title()), LayoutAnswer(bank.subtitle()));
        QCOMPARE(changes.count(), 1);
        QVERIFY(!lesson.board().bannersShown);
        QVERIFY(lesson.board().questionShown && lesson.board().answerShown);
        QCOMPARE(lesson.board().answerInk, kAnswerBlack);
        QCOMPARE(lesson.board().answer, LayoutAnswer(bank.subtitle()));

        // A question blanks the answer rows, which stay shown; its answer is
        // blue; hidden, the rows keep it.
        lesson.showHeader(HeaderLines(1, 1));
        lesson.showHeader(HeaderLines(1, 1));
        QCOMPARE(changes.count(), 2);
        lesson.showQuestion(LayoutQuestion(bank.question(1)));
        QCOMPARE(lesson.board().answer, BlankAnswer());
        QVERIFY(lesson.board().answerShown);
        lesson.hideAnswer();
        QVERIFY(!lesson.board().answerShown);
        lesson.showAnswer(LayoutAnswer(bank.answer(1)));
        QVERIFY(lesson.board().answerShown);
        QCOMPARE(lesson.board().answerInk, kAnswerBlue);
        QCOMPARE(lesson.board().header, HeaderLines(1, 1));
        lesson.showPaused(true);
        QVERIFY(lesson.board().paused);
        QCOMPARE(changes.count(), 6);

        // The welcome again: no header, no rows, no pause; the ink stays.
        lesson.showWelcome();
        QVERIFY(lesson.board().bannersShown && !lesson.board().questionShown);
        QVERIFY(!lesson.board().answerShown && !lesson.board().paused);
        QVERIFY(lesson.board().header.isEmpty());
        QCOMPARE(lesson.board().answerInk, kAnswerBlue);
        QCOMPARE(lesson.teacher().phase, TeacherPhase::Ready);
        QVERIFY(lesson.teacher().marks.empty());
    }

    // ふりがな: under 答えで the question's readings show once its answer
    // does, and on a card; a change of the setting shows or hides them at
    // once, signalled once.
    void questionReadingsFollowTheSetting() {
        FakePlatform platform;
        RecordingView view(platform);
        Drill drill(platform, view);
        QuestionBank bank;
        bank.store({"漢字", "よみ", "海《うみ》", "うみ"});
        Lesson lesson(drill, bank);
        QSignalSpy changes(&lesson, &Lesson::boardChanged);
        QVERIFY(lesson.board().questionReadings);
        lesson.setRubyShown(RubyShown::WithAnswer);
        QCOMPARE(lesson.board().rubyShown, RubyShown::WithAnswer);
        QCOMPARE(changes.count(), 1);
        // No card yet: nothing revealed.
        QVERIFY(!lesson.board().questionReadings);
        lesson.showCard(LayoutRubyQuestion(bank.title()), LayoutRubyAnswer(bank.subtitle()));
        QVERIFY(lesson.board().questionReadings);
        lesson.showQuestion(LayoutRubyQuestion(bank.question(1)));
        QVERIFY(!lesson.board().questionReadings);
        QVERIFY(!lesson.board().question.ruby[RowSet::Main].isEmpty());
        lesson.showAnswer(LayoutRubyAnswer(bank.answer(1)));
        QVERIFY(lesson.board().questionReadings);
        lesson.showQuestion(LayoutRubyQuestion(bank.question(1)));
        QVERIFY(!lesson.board().questionReadings);
        const int before = int(changes.count());
        lesson.setRubyShown(RubyShown::Always);
        QVERIFY(lesson.board().questionReadings);
        lesson.setRubyShown(RubyShown::Always);
        QCOMPARE(changes.count(), before + 1);
        lesson.setRubyShown(RubyShown::Never);
        QVERIFY(lesson.board().questionReadings);
        QCOMPARE(lesson.board().rubyShown, RubyShown::Never);
    }
};

QTEST_MAIN(TestLesson)
#include "tst_lesson.moc"
