// 問題の一覧 and the print preview, opened from the real window by their keys
// (Ctrl+L, Ctrl+P): every card with its number and lines, the marks of the
// lines that the board shows otherwise than meant, Esc, a new load, and the
// two layouts of the print preview. Neither opens during a drill or before a
// file is loaded.

#include "classroom/TeacherView.h"
#include "support/WindowDriver.h"
#include "window/CardPreview.h"
#include "window/Messages.h"
#include "window/PrintLayout.h"
#include "window/PrintPreview.h"

#include <QApplication>
#include <QComboBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

namespace {

// Lines 5, 7, 9 and 10 are shown otherwise than meant, line 11 is a question
// without its answer line.
const QByteArray kWithProblems = QStringLiteral("分数のれんしゅう\r\n４年\r\n3+4\r\n7\r\n"
                                                "［１／２］\r\n1\r\n[1/2\r\nx\r\n\r\n"
                                                "123+456+789+1011\r\nq\r\n")
                                     .toUtf8();

QPrintPreviewDialog* openDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QPrintPreviewDialog*>(widget);
            dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace

class TestCardPreview : public QObject, WindowDriver {
    Q_OBJECT

    void openWithFiles() {
        openWindow([](FakePlatform& platform) {
            platform.files[QStringLiteral("problems.txt")] = kWithProblems;
            platform.files[QStringLiteral("sums.txt")] = DrillFile(QStringLiteral("たし算"), 12);
            platform.files[QStringLiteral("unpaired.txt")] = "t\r\ns\r\n3+4\r\n";
            platform.files[QStringLiteral("empty.txt")] = "";
        });
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    void press(QWidget* where, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(where, key, modifiers);
        QCoreApplication::processEvents();
    }
    CardPreview* openPreview() {
        // To the widget that has the focus, as a key of the keyboard goes.
        QWidget* focus = QApplication::focusWidget();
        press(focus ? focus : window.get(), Qt::Key_L, Qt::ControlModifier);
        CardPreview* preview = window->cardPreview();
        if (preview && !QTest::qWaitForWindowExposed(preview))
            return nullptr;
        return preview;
    }
    void closeDialogs() {
        while (QPrintPreviewDialog* dialog = openDialog()) {
            dialog->close();
            QCoreApplication::processEvents();
        }
    }

private slots:
    void init() { openWithFiles(); }
    void cleanup() {
        closeDialogs();
        closeWindow();
    }

    // Every pair is a card after the title's, with its number and its two
    // lines; the lines of section 2's notices are marked at their cards, each
    // with the notice's sentence, under the card and in its tooltip; what
    // belongs to no card heads the window.
    void previewShowsEveryCardWithItsMarks() {
        load(QStringLiteral("problems.txt"));
        CardPreview* preview = openPreview();
        QVERIFY(preview);
        QVERIFY(preview->isVisible());
        QVERIFY(preview->windowTitle().contains(QStringLiteral("problems.txt")));
        QCOMPARE(preview->cardCount(), 5);
        const auto at = [](int line, LineNotice notice) {
            return AtLineText(line, LineNoticeText(notice));
        };
        const QList<QStringList> marks = {
            {},
            {},
            {at(5, LineNotice::FullWidthMarkup)},
            {at(7, LineNotice::UnclosedBracket)},
            {at(9, LineNotice::EmptyLine), at(10, LineNotice::CutOff)},
        };
        for (int k = 0; k < preview->cardCount(); ++k) {
            QCOMPARE(preview->cardMarks(k), marks[k]);
            auto* card = preview->findChild<QWidget*>(CardPreview::cardName(k));
            QVERIFY(card);
            QCOMPARE(card->toolTip(), marks[k].join(u'\n'));
            auto* label = preview->findChild<QLabel*>(CardPreview::marksName(k));
            QVERIFY(label);
            QCOMPARE(label->isVisible(), !marks[k].isEmpty());
            QCOMPARE(label->text(), marks[k].join(u'\n'));
        }
        QVERIFY(preview->findChild<QWidget*>(CardPreview::cardName(3))
                    ->findChild<QLabel*>()
                    ->text()
                    .contains(QStringLiteral("第 3問　7・8行目")));
        QCOMPARE(preview->fileNotes(),
                 QStringList{QStringLiteral("最後の問題（第5問）には答えの行がありません。")});
        QVERIFY(preview->findChild<QLabel*>(QStringLiteral("legend"))
                    ->text()
                    .contains(QStringLiteral("赤い枠の 3 枚")));
    }

    // The teacher's view has the window's keys: Ctrl+L and Ctrl+P there
    // open the same previews.
    void keysActInTheTeachersView() {
        load(QStringLiteral("sums.txt"));
        window->toggleTeacherView();
        QWidget* teacher = window->teacherView();
        QVERIFY(teacher);
        QVERIFY(QTest::qWaitForWindowExposed(teacher));
        teacher->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(teacher));
        QTRY_COMPARE(QGuiApplication::focusWindow(), teacher->windowHandle());
        press(teacher, Qt::Key_L, Qt::ControlModifier);
        QVERIFY(window->cardPreview());
        QVERIFY(window->cardPreview()->isVisible());
        QCOMPARE(window->cardPreview()->cardCount(), 13);
        teacher->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(teacher));
        QTRY_COMPARE(QGuiApplication::focusWindow(), teacher->windowHandle());
        press(teacher, Qt::Key_P, Qt::ControlModifier);
        QVERIFY(openDialog());
    }

    // Esc closes the preview; Ctrl+L opens it again.
    void escClosesThePreview() {
        load(QStringLiteral("sums.txt"));
        CardPreview* preview = openPreview();
        QVERIFY(preview);
        preview->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(preview));
        press(preview, Qt::Key_Escape);
        QVERIFY(!preview->isVisible());
        // Back in the window, as a click on its board takes the user.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTest::mouseClick(control<QWidget>(Role::Board), Qt::LeftButton);
        QTRY_COMPARE(QGuiApplication::focusWindow(), window->windowHandle());
        QCOMPARE(openPreview(), preview);
        QVERIFY(preview->isVisible());
        QCOMPARE(preview->cardCount(), 13);
    }

    // A preview left open shows the file loaded after it; a load that fails
    // leaves it, and the window's bank, as they were.
    void previewFollowsTheLoadedFile() {
        load(QStringLiteral("sums.txt"));
        CardPreview* preview = openPreview();
        QVERIFY(preview);
        QCOMPARE(preview->cardCount(), 13);
        load(QStringLiteral("problems.txt"));
        QCOMPARE(preview->cardCount(), 5);
        QVERIFY(preview->windowTitle().contains(QStringLiteral("problems.txt")));
        load(QStringLiteral("empty.txt"));
        QCOMPARE(preview->cardCount(), 5);
        QVERIFY(preview->windowTitle().contains(QStringLiteral("problems.txt")));
    }

    // Before a load there is nothing to show or print, and the window says
    // so; a file without a complete pair has its title's card and no page.
    void keysWithNothingToShow() {
        press(window.get(), Qt::Key_L, Qt::ControlModifier);
        QVERIFY(!window->cardPreview());
        QCOMPARE(caption(Role::Notice), NothingToPreviewText());
        press(window.get(), Qt::Key_P, Qt::ControlModifier);
        QVERIFY(!openDialog());
        QCOMPARE(caption(Role::Notice), NothingToPrintText());

        load(QStringLiteral("unpaired.txt"));
        press(window.get(), Qt::Key_P, Qt::ControlModifier);
        QVERIFY(!openDialog());
        QCOMPARE(caption(Role::Notice), StartProblemText(DrillView::StartProblem::NoCompletePair));
        CardPreview* preview = openPreview();
        QVERIFY(preview);
        QCOMPARE(preview->cardCount(), 1);
        QVERIFY(preview->fileNotes().contains(
            StartProblemText(DrillView::StartProblem::NoCompletePair)));
        press(preview, Qt::Key_P, Qt::ControlModifier);
        QVERIFY(!openDialog());
    }

    // During a drill the keys do nothing, as the load button does nothing:
    // no window comes over the board while the class reads it.
    void keysDoNothingDuringADrill() {
        load(QStringLiteral("sums.txt"));
        button(Role::StartButton)->click();
        QVERIFY(window->runState().isRunning());
        press(window.get(), Qt::Key_L, Qt::ControlModifier);
        press(window.get(), Qt::Key_P, Qt::ControlModifier);
        QVERIFY(!window->cardPreview());
        QVERIFY(!openDialog());
        finishRun();
        press(window.get(), Qt::Key_P, Qt::ControlModifier);
        QVERIFY(openDialog());
    }

    // Ctrl+P, in the window or in the preview, opens the print preview of
    // the loaded file in cards, on A4; the choice of the layout turns its
    // pages into the worksheet's.
    void printPreviewOffersBothLayouts_data() {
        QTest::addColumn<bool>("fromPreview");
        QTest::newRow("from the window") << false;
        QTest::newRow("from the preview") << true;
    }
    void printPreviewOffersBothLayouts() {
        QFETCH(bool, fromPreview);
        load(QStringLiteral("sums.txt"));
        QWidget* from = window.get();
        if (fromPreview) {
            from = openPreview();
            QVERIFY(from);
            from->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(from));
        }
        press(from, Qt::Key_P, Qt::ControlModifier);
        QPrintPreviewDialog* dialog = openDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->parentWidget(), from);
        QVERIFY(dialog->windowTitle().contains(QStringLiteral("sums.txt")));
        auto* preview = dialog->findChild<QPrintPreviewWidget*>();
        auto* choice = dialog->findChild<QComboBox*>(kPrintLayoutChoice);
        QVERIFY(preview && choice);
        QTRY_COMPARE(preview->pageCount(),
                     PrintPageCount(window->questionBank(), PrintKind::Cards));
        QCOMPARE(preview->pageCount(), 4);
        QCOMPARE(dialog->printer()->pageLayout().pageSize().id(), QPageSize::A4);
        choice->setCurrentIndex(1);
        QTRY_COMPARE(preview->pageCount(), 2);
    }
};

QTEST_MAIN(TestCardPreview)
#include "tst_card_preview.moc"
