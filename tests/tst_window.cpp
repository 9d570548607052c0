/*
 * Drives the window through start-up, file loads, runs and exit, and reads back what its rows,
 * buttons and notice show. One temporary folder of question files, written before the first window
 * opens, serves all the tests, while init and cleanup give each test a window of its own. The
 * tests act by loading a file or clicking, let the test's platform run the work that is due, and
 * then compare captions and states with literal values. Two helpers hold the states that several
 * tests must find again: the one before any load, and the one a failed load leaves. The last test
 * measures the cells of single row labels instead.
 */
#include "board/Board.h"
#include "board/RowLabel.h"
#include "support/WindowDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The ideographic space. Rows can hold it as blank room, so a row that looks empty is compared
// with this and not with an empty string.
const QString W = QStringLiteral("\u3000");

} // namespace

class TestWindow : public QObject, WindowDriver {
    Q_OBJECT

    QTemporaryDir files;
    // Shared by startUpState and failedFirstLoad, so it checks nothing that a failed load may add,
    // such as the notice. A failing QVERIFY returns from this helper only: the calling test is
    // marked as failed but runs on.
    void verifyResetState() {
        QVERIFY(shown(Role::WelcomeBanner));
        QVERIFY(shown(Role::StartBanner));
        for (int i = 0; i < 4; ++i) {
            QVERIFY(!shown(kQuestionRows[std::size_t(i)]));
            QVERIFY(!shown(kAnswerRows[std::size_t(i)]));
        }
        QVERIFY(!enabled(Role::StartButton));
        QVERIFY(!enabled(Role::PauseButton));
        QVERIFY(!enabled(Role::RandomButton));
        QVERIFY(enabled(Role::LoadButton));
        QVERIFY(enabled(Role::ExitButton));
        for (Role name : kPauseDisplay)
            QVERIFY2(!shown(name), qPrintable(DesignOf(name).objectName));
    }

private slots:
    void initTestCase() {
        QVERIFY(files.isValid());
        folder = files.path();
        // Ten pairs under a title and a subtitle make 2 + 10 * 2 = 22 lines, the count that later
        // tests use to tell that this file is the one loaded.
        QVERIFY(WriteFile(path("b-ten.txt"), DrillFile("十問ドリル", 10)));
        QVERIFY(WriteFile(path("a-one-line.txt"), ShiftJis("ひとつだけ")));
        QVERIFY(WriteFile(path("empty.txt"), {}));
        // The title has an ideographic space to be split at, and the subtitle has 15 characters,
        // one more than loadLaysOutTextLines finds in its first row. With one pair the file has 4
        // lines, so its count differs from the 22 of b-ten.txt.
        QVERIFY(WriteFile(path("c-text-lines.txt"),
                          ShiftJis("漢字の読み" + W + "一年生\r\n" +
                                   QStringLiteral("あいうえおかきくけこさしすせそ") +
                                   "\r\n山\r\nやま\r\n")));
        // This file and the folder made below are there to be left out of the file list.
        QVERIFY(WriteFile(path("notes.md"), "not a question file"));
        QVERIFY(WriteFile(path("removed.txt"), DrillFile("消える", 1)));
        QVERIFY(QDir(folder).mkdir("folder"));
    }
    // Runs before each test function and each of its data rows. The window lists the folder's
    // files as it opens, so a file must be written before this to be listed.
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void startUpState() {
        verifyResetState();
        QCOMPARE(control<QComboBox>(Role::SpeedBox)->currentText(), QString("1"));
        QCOMPARE(control<QComboBox>(Role::CountBox)->currentText(), QString("すべて"));
        QVERIFY(!control<QCheckBox>(Role::AnswersCheck)->isChecked());
        QVERIFY(!control<QCheckBox>(Role::MuteCheck)->isChecked());
        QCOMPARE(platform->seedCalls, 1);
        QCOMPARE(window->windowTitle(), QString("【 カリナム 】  by q.Vellor"));
        QCOMPARE(window->size(), QSize(1008, 700));
    }

    // This must run before failedLoadKeepsTheDrillUsable, which deletes removed.txt from the
    // shared folder; Qt Test calls the slots in the order of their declaration. The list does not
    // look inside files: the empty one is named too.
    void fileListShowsOnlyTextFilesOnce() {
        const QListWidget* list = control<QListWidget>(Role::FileList);
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        QCOMPARE(names, QStringList({"a-one-line.txt", "b-ten.txt", "c-text-lines.txt", "empty.txt",
                                     "removed.txt"}));
        // A file written after the window opened does not join the list, so the count stays at 5.
        QVERIFY(WriteFile(path("late.txt"), DrillFile("後から", 1)));
        QCOMPARE(list->count(), 5);
        QFile::remove(path("late.txt"));
    }

    // Qt keeps child widgets in stacking order, the rearmost first, so the list of children shows
    // which row covers which. Creating the rows in another order, or a call to raise() or lower(),
    // changes it. The notice comes last and so lies over all the rows.
    void rowsAreInFrontOfTheirMainRow() {
        const QObjectList children = control<QWidget>(Role::Board)->children();
        QStringList backToFront;
        for (QObject* child : children)
            if (!child->objectName().isEmpty())
                backToFront << child->objectName();
        QCOMPARE(backToFront,
                 QStringList({"Label2(1)", "Label2(0)", "mon(0)", "mon(1)", "mon(3)", "kota(0)",
                              "kota(1)", "kota(2)", "kota(3)", "mon(2)", "Notice"}));
    }

    void tabOrderFromStart() {
        window->activateWindow();
        QWidget* start = control<QWidget>(Role::StartButton);
        QStringList order;
        // The focus chain is a ring, so the walk ends on coming back to the start button; the
        // limit of 40 names stops it if that never happens. Disabled widgets stay in the chain and
        // are skipped here, which is why the buttons closed at start-up are missing from the
        // expected names.
        for (QWidget* w = start->nextInFocusChain(); w != start && order.size() < 40;
             w = w->nextInFocusChain())
            if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible() &&
                !w->objectName().isEmpty())
                order << w->objectName();
        QCOMPARE(order.mid(0, 6),
                 QStringList({"Command2", "Combo1", "Check1", "Check2", "File1", "Command6"}));
    }

    void loadShowsTitleAndSubtitle() {
        load("b-ten.txt");
        QCOMPARE(window->questionBank().lineCount(), 22);
        QVERIFY(!shown(Role::WelcomeBanner));
        QVERIFY(!shown(Role::StartBanner));
        for (int i = 0; i < 4; ++i) {
            QVERIFY(shown(kQuestionRows[std::size_t(i)]));
            QVERIFY(shown(kAnswerRows[std::size_t(i)]));
            const QColor text = control<QWidget>(kAnswerRows[std::size_t(i)])
                                    ->palette()
                                    .color(QPalette::WindowText);
            QCOMPARE(text, QColor(0, 0, 0));
        }
        QCOMPARE(questionRow(0), QString("十問ドリル"));
        QCOMPARE(answerRow(0), QString("サブタイトル"));
        QCOMPARE(answerRow(1), W);
        QCOMPARE(answerRow(3), W + W);
        QVERIFY(enabled(Role::StartButton));
        QVERIFY(enabled(Role::RandomButton));
        QVERIFY(!enabled(Role::PauseButton));
        // A widget's font gives the family that was asked for, so this holds even where that face
        // is not installed.
        QCOMPARE(control<QWidget>(Role::QuestionMain)->font().family(), QString("HG行書体"));
    }

    // The title breaks at its ideographic space, which stays at the head of the second row. The
    // subtitle has no such space: 14 of its 15 characters fill the first row, and the last goes to
    // the second after a plain space.
    void loadLaysOutTextLines() {
        load("c-text-lines.txt");
        QCOMPARE(questionRow(1), QString("漢字の読み"));
        QCOMPARE(questionRow(2), W + "一年生");
        QCOMPARE(answerRow(1), QString("あいうえおかきくけこさしすせ"));
        QCOMPARE(answerRow(2), QString(" そ"));
    }

    // What a failed load leaves: the window as it was before the load was
    // tried, rows and buttons alike, the loaded questions ready to run, and a
    // notice that names the file and says why.
    void verifyStillLoaded(const QuestionBank& before) {
        QVERIFY(!shown(Role::WelcomeBanner));
        QCOMPARE(questionRow(0), QString("十問ドリル"));
        QCOMPARE(answerRow(0), QString("サブタイトル"));
        QVERIFY(shown(Role::QuestionMain));
        QVERIFY(enabled(Role::StartButton));
        QVERIFY(enabled(Role::RandomButton));
        QVERIFY(shown(Role::Notice));
        // Compares the whole bank, since the rows above show only the title and subtitle and would
        // not reveal a changed question.
        QVERIFY(window->questionBank() == before);
    }

    // A double-click on a file, or Enter in the list, loads it; during a
    // drill, when the load button is closed, neither does.
    void doubleClickAndEnterLoad() {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        auto* list = control<QListWidget>(Role::FileList);
        // As the window system delivers a double-click: two presses, which
        // Qt makes one.
        const auto doubleClick = [this, list](const QString& name) {
            const QList<QListWidgetItem*> items = list->findItems(name, Qt::MatchExactly);
            QVERIFY(!items.isEmpty());
            // The item's rectangle is in the viewport's coordinates but the click goes to the
            // top-level window, so the point has to be mapped up to it.
            const QPoint at =
                list->viewport()->mapTo(window.get(), list->visualItemRect(items.first()).center());
            QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        };
        doubleClick("b-ten.txt");
        platform->runDue();
        QCOMPARE(questionRow(0), QString("十問ドリル"));

        list->setFocus();
        list->setCurrentItem(list->findItems("c-text-lines.txt", Qt::MatchExactly).first());
        QTest::keyClick(list, Qt::Key_Return);
        platform->runDue();
        QCOMPARE(questionRow(1), QString("漢字の読み"));

        load("b-ten.txt");
        button(Role::StartButton)->click();
        QVERIFY(window->runState().isRunning());
        doubleClick("c-text-lines.txt");
        platform->runDue();
        QVERIFY(window->runState().isRunning());
        // Still the 22 lines of b-ten.txt; had the double-click loaded the other file, there would
        // be 4.
        QCOMPARE(window->questionBank().lineCount(), 22);
    }

    void failedLoadKeepsTheDrillUsable() {
        load("b-ten.txt");
        // Held by value, so that a load that altered the window's bank could not alter this copy
        // with it.
        const QuestionBank before = window->questionBank();

        // With no file selected, the load has nothing to open, and the notice asks for a choice.
        control<QListWidget>(Role::FileList)->clearSelection();
        button(Role::LoadButton)->click();
        verifyStillLoaded(before);
        QVERIFY(caption(Role::Notice).contains("選んで"));

        // The file has to exist for the removal to mean anything; the list was filled when the
        // window opened and still offers the name, so the load gets as far as finding the file
        // gone.
        QVERIFY(WriteFile(path("removed.txt"), DrillFile("消える", 1)));
        QFile::remove(path("removed.txt"));
        load("removed.txt");
        verifyStillLoaded(before);
        QVERIFY(caption(Role::Notice).contains("removed.txt"));
        QVERIFY(caption(Role::Notice).contains("見つかりません"));

        // Files that hold no question are no question files.
        load("a-one-line.txt");
        verifyStillLoaded(before);
        QVERIFY(caption(Role::Notice).contains("問題がありません"));
        load("empty.txt");
        verifyStillLoaded(before);
        QVERIFY(caption(Role::Notice).contains("何も書かれていません"));

        // The kept questions run, and the next load that works clears the
        // notice.
        run(Role::StartButton);
        QCOMPARE(header(), QStringList({"No. 10 ", "全 10 問"}));
        load("c-text-lines.txt");
        QVERIFY(!shown(Role::Notice));
        QCOMPARE(window->questionBank().lineCount(), 4);
    }

    // Before the first load a failed one leaves the start-up state, with the
    // notice added.
    void failedFirstLoad() {
        load("empty.txt");
        verifyResetState();
        QVERIFY(shown(Role::Notice));
        QVERIFY(caption(Role::Notice).contains("empty.txt"));
    }

    // A load that worked but left something out says so until the next load
    // or run.
    void notesAfterALoad() {
        QVERIFY(WriteFile(path("odd.txt"), ShiftJis("題\r\n副題\r\n1+1\r\n2\r\n2+2\r\n")));
        // The window from init listed the folder before odd.txt was there, so a new one is opened
        // to offer it. The file's five lines are title, subtitle, one full pair and a second
        // question without its answer, hence the notice about question 2.
        openWindow();
        load("odd.txt");
        QVERIFY(shown(Role::Notice));
        QVERIFY2(caption(Role::Notice).contains("第2問"), qPrintable(caption(Role::Notice)));
        control<QComboBox>(Role::SpeedBox)->setEditText("0.0001"); // no time
        run(Role::StartButton);
        QVERIFY(!shown(Role::Notice));
        // The unpaired last line is not asked.
        QCOMPARE(header(), QStringList({"No. 1 ", "全 1 問"}));
        QFile::remove(path("odd.txt"));
    }

    // The exit button and the close box end the program, the window going
    // at once; nothing acts after that.
    void exitEndsTheProgram_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("the exit button") << false;
        QTest::newRow("the close box") << true;
    }
    void exitEndsTheProgram() {
        QFETCH(bool, closeBox);
        load("b-ten.txt");
        if (closeBox)
            window->close();
        else
            control<QPushButton>(Role::ExitButton)->click();
        QCOMPARE(platform->endCalls, 1);
        QVERIFY(!window->isVisible());
        QVERIFY(window->runState().hasEnded());
        // click() does not need a visible button, so the start button is tried even though its
        // window is gone.
        button(Role::StartButton)->click();
        QVERIFY(!window->runState().isRunning());
        QCOMPARE(platform->pending(), 0);
    }

    void rowsDrawOnTheWidthGrid() {
        RowLabel* main = control<RowLabel>(Role::QuestionMain);
        main->setCaption(QStringLiteral("１(２)＋√a"));
        QCOMPARE(main->cellWidth(), 64.0);
        // Where each character begins, in quarters of the 64 px cell, which are 16 px each.
        // Full-width characters and the root take 4 quarters, brackets and the Latin letter 2: the
        // first bracket begins at 4, the "２" at 6. The eighth entry is the end of the last of the
        // seven characters, 22 quarters or 352 px, which is also the row's width.
        const int quarters[] = {0, 4, 6, 10, 12, 16, 20, 22};
        for (int k = 0; k < 8; ++k)
            QCOMPARE(main->cellX(k), quarters[k] * 16.0);
        QCOMPARE(main->width(), 22 * 16);

        // A character is a cluster: the mark of "が" and the low half of "𠮷"
        // lie in the cell of their character.
        main->setCaption(QStringLiteral("か\u3099(𠮷)"));
        // The index counts UTF-16 units, so the mark repeats the 0 of its base and the low
        // surrogate the 6 of its high one. The closing bracket begins at 10 and ends at 12.
        const int clusterQuarters[] = {0, 0, 4, 6, 6, 10};
        for (int k = 0; k < 6; ++k)
            QCOMPARE(main->cellX(k), clusterQuarters[k] * 16.0);
        QCOMPARE(main->width(), 12 * 16);

        RowLabel* exponent = control<RowLabel>(Role::QuestionExponent);
        // The exponent's cell is half the main row's, 32 px, on the same grid: three full-width
        // characters put the plain space at 96 px.
        exponent->setCaption(W + W + QStringLiteral("２ "));
        QCOMPARE(exponent->cellWidth(), 32.0);
        QCOMPARE(exponent->cellX(3), 3 * 32.0);
    }
};

// Q_OBJECT stands in a source file here, so moc's output has to be included below the class for
// the test to link.
QTEST_MAIN(TestWindow)
#include "tst_window.moc"
