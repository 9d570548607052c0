// 問題の一覧 and the print preview, opened from the real window by their keys
// (Ctrl+L, Ctrl+P): every card with its number and lines, the marks of the
// lines that the board shows otherwise than meant, Esc, a new load, and the
// two layouts of the print preview. Neither opens during a drill or before a
// file is loaded.

#include "app/Check.h"
#include "classroom/TeacherView.h"
#include "messages/Messages.h"
#include "preview/CardPreview.h"
#include "preview/PrintPreview.h"
#include "print/PrintLayout.h"
#include "support/Files.h"
#include "support/WindowDriver.h"

#include <QApplication>
#include <QComboBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Lines 5, 7, 9 and 10 are shown otherwise than meant, line 11 is a question
// without its answer line (the blank line 9 moved it there).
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
            return AtLineText(line, LineNoticeText(notice, line));
        };
        const QList<QStringList> marks = {
            {},
            {},
            {at(5, LineNotice::FullWidthMarkup)},
            {at(7, LineNotice::UnclosedBracket)},
            {at(9, LineNotice::ShiftedPairs), at(10, LineNotice::CutOff)},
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
        QCOMPARE(
            preview->fileNotes(),
            QStringList{QStringLiteral("11行目：最後の問題（第5問）には答えの行がありません。")});
        QVERIFY(preview->findChild<QLabel*>(QStringLiteral("legend"))
                    ->text()
                    .contains(QStringLiteral("赤い枠の 3 枚")));
    }

    // Each slip that shows wrong without a word, as a teacher writes it,
    // goes through the notice after the load (which begins so), the check
    // (which names these lines) and the preview (which frames these cards).
    void slipsAreToldEverywhere_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QList<int>>("checked");
        QTest::addColumn<QList<int>>("framed");
        QTest::newRow("a mixed number written with と")
            << "算数\r\n副\r\n2と1/3+1と1/3\r\n3と2/3\r\n"
            << "3行目ほか 1 行：帯分数は、[ ] の外の「/」が「÷」になり「2と1÷3」と出ます。"
               "2[1/3] のように"
            << QList<int>{3, 4} << QList<int>{1};
        QTest::newRow("a mixed number written as the markup's")
            << "算数\r\n副\r\n2[1/3]\r\n[7/3]\r\n"
            << "" << QList<int>{} << QList<int>{};
        QTest::newRow("an English word without &")
            << "英語\r\n副\r\nりんご\r\napple\r\nみかん\r\norange\r\n"
            << "6行目：英語の単語は、行の始めに & をつけてください。" << QList<int>{6}
            << QList<int>{2};
        QTest::newRow("English words with &") << "英語\r\n副\r\nみかん\r\n&orange\r\n"
                                              << "" << QList<int>{} << QList<int>{};
        QTest::newRow("roots and products of variables")
            << "ルート\r\n副\r\nr2*r8\r\n4\r\nπr^2\r\nrxy\r\n"
            << "" << QList<int>{} << QList<int>{};
        QTest::newRow("a blank line in the middle shifts every pair after it")
            << "たし算\r\n副\r\n1+1\r\n2\r\n\r\n2+2\r\n4\r\n3+3\r\n6\r\n4+4\r\n8\r\n"
            << "5行目：空の行です。空の行も一行に数えるので、第2問から後の問題と答えが"
            << QList<int>{5, 11} << QList<int>{2, 3, 4};
        QTest::newRow("a second blank line puts the pairs back")
            << "たし算\r\n副\r\n1+1\r\n2\r\n2+2\r\n\r\n4\r\n3+3\r\n\r\n6\r\n4+4\r\n8\r\n"
            << "6行目：空の行です。空の行も一行に数えるので、第2問から後の" << QList<int>{6, 9}
            << QList<int>{2, 3, 4};
        QTest::newRow("a last question without its answer line")
            << "たし算\r\n副\r\n1+1\r\n2\r\n2+2\r\n"
            << "5行目：最後の問題（第2問）には答えの行がありません。" << QList<int>{5}
            << QList<int>{};
        QTest::newRow("a trailing blank changes nothing")
            << "漢字\r\n副\r\n試験\u3000しけん \r\nしけん \r\n"
            << "" << QList<int>{} << QList<int>{};
        QTest::newRow("furigana without its close")
            << "漢字\r\n副\r\n海《うみ\r\nうみ\r\n"
            << "3行目：ふりがなの「《」を閉じる「》」がないので" << QList<int>{3} << QList<int>{1};
        QTest::newRow("furigana with an empty reading")
            << "漢字\r\n副\r\n山\r\nやま\r\n海《》\r\nうみ\r\n"
            << "5行目：ふりがなの「《》」の中が空なので" << QList<int>{5} << QList<int>{2};
        QTest::newRow("furigana with no base")
            << "漢字\r\n副\r\nうみ\r\nうみ《うみ》\r\n"
            << "4行目：ふりがなをつける漢字が「《」の前にありません。" << QList<int>{4}
            << QList<int>{1};
        QTest::newRow("furigana too long")
            << "漢字\r\n副\r\n字《あいうえおかきくけこさしすせそたちつてとな》\r\nx\r\n"
            << "3行目：ふりがなが 20 文字より長いので" << QList<int>{3} << QList<int>{1};
        QTest::newRow("furigana inside a fraction")
            << "算数\r\n副\r\n[1/円《えん》]\r\n1\r\n"
            << "3行目：分数・累乗・平方根の中には、ふりがなをつけられません。" << QList<int>{3}
            << QList<int>{1};
        QTest::newRow("furigana written right")
            << "漢字\r\n副\r\n｜図書館《としょかん》\r\n海《うみ》の水\r\n"
               "|お茶《おちゃ》\r\n&tea　茶《ちゃ》\r\n"
            << "" << QList<int>{} << QList<int>{};
        QTest::newRow("notices in the order of their lines")
            << "算数\r\n副\r\norange\r\nx\r\n2と1/3\r\ny\r\n［１／２］\r\n1\r\n"
            << "3行目：英語の単語は" << QList<int>{3, 5, 7} << QList<int>{1, 2, 3};
    }
    void slipsAreToldEverywhere() {
        QFETCH(QString, file);
        QFETCH(QString, notice);
        QFETCH(QList<int>, checked);
        QFETCH(QList<int>, framed);
        const QByteArray bytes = file.toUtf8();
        closeWindow();
        openWindow([&](FakePlatform& fake) { fake.files[QStringLiteral("slip.txt")] = bytes; });
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        load(QStringLiteral("slip.txt"));
        QVERIFY(window->questionBank().pairCount() > 0);
        if (notice.isEmpty())
            QVERIFY2(caption(Role::Notice).isEmpty(), qPrintable(caption(Role::Notice)));
        else
            QVERIFY2(caption(Role::Notice).startsWith(notice), qPrintable(caption(Role::Notice)));

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("slip.txt"));
        QVERIFY(WriteFile(path, bytes));
        const CheckResult check = CheckQuestionFiles({QFile::encodeName(path)});
        QCOMPARE(check.exitStatus, checked.isEmpty() ? 0 : 1);
        QList<int> named;
        static const QRegularExpression lead(QStringLiteral("^[^\\n]*slip\\.txt:(\\d+): "),
                                             QRegularExpression::MultilineOption);
        for (auto match = lead.globalMatch(check.output); match.hasNext();) {
            const int line = match.next().captured(1).toInt();
            if (!named.contains(line))
                named << line;
        }
        QCOMPARE(named, checked);
        if (!notice.isEmpty())
            QVERIFY2(check.output.contains(notice.section(u'：', 1)), qPrintable(check.output));

        CardPreview* preview = openPreview();
        QVERIFY(preview);
        QList<int> marked;
        for (int k = 0; k < preview->cardCount(); ++k) {
            if (!preview->cardMarks(k).isEmpty())
                marked << k;
        }
        QCOMPARE(marked, framed);
    }

    // The print preview of a file with notices says them in a line above
    // its pages; a file without has no such line.
    void printPreviewSaysTheNotices() {
        load(QStringLiteral("problems.txt"));
        press(window.get(), Qt::Key_P, Qt::ControlModifier);
        QPrintPreviewDialog* dialog = openDialog();
        QVERIFY(dialog);
        auto* line = dialog->findChild<QLabel*>(kPrintNotices);
        QVERIFY(line);
        QVERIFY(line->isVisible());
        QVERIFY2(line->text().startsWith(QStringLiteral("5行目：全角の")),
                 qPrintable(line->text()));
        QVERIFY(line->text().contains(QStringLiteral("9行目：空の行です。")));
        QVERIFY(line->text().contains(QStringLiteral("11行目：最後の問題（第5問）")));
        auto* pages = dialog->findChild<QPrintPreviewWidget*>();
        QVERIFY(pages);
        QVERIFY(line->mapTo(dialog, QPoint(0, line->height())).y() <=
                pages->mapTo(dialog, QPoint(0, 0)).y());
        closeDialogs();

        load(QStringLiteral("sums.txt"));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        press(window.get(), Qt::Key_P, Qt::ControlModifier);
        dialog = openDialog();
        QVERIFY(dialog);
        QVERIFY(!dialog->findChild<QLabel*>(kPrintNotices));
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

    // The worksheet's choices in the print preview: its pages and its
    // questions a page, for the 12 questions of sums.txt; off for the cards.
    void printPreviewSheetChoices_data() {
        QTest::addColumn<int>("pagesIndex");
        QTest::addColumn<int>("perPage");
        QTest::addColumn<int>("pageCount");
        QTest::newRow("both, 20 a page") << 0 << 20 << 2;
        QTest::newRow("questions only") << 1 << 20 << 1;
        QTest::newRow("answers only") << 2 << 20 << 1;
        QTest::newRow("both, 10 a page") << 0 << 10 << 4;
        QTest::newRow("questions only, 10 a page") << 1 << 10 << 2;
        QTest::newRow("answers only, 30 a page") << 2 << 30 << 1;
    }
    void printPreviewSheetChoices() {
        QFETCH(int, pagesIndex);
        QFETCH(int, perPage);
        QFETCH(int, pageCount);
        load(QStringLiteral("sums.txt"));
        press(window.get(), Qt::Key_P, Qt::ControlModifier);
        QPrintPreviewDialog* dialog = openDialog();
        QVERIFY(dialog);
        auto* preview = dialog->findChild<QPrintPreviewWidget*>();
        auto* choice = dialog->findChild<QComboBox*>(kPrintLayoutChoice);
        auto* pages = dialog->findChild<QComboBox*>(kPrintSheetPages);
        auto* count = dialog->findChild<QComboBox*>(kPrintPerPage);
        QVERIFY(preview && choice && pages && count);
        QVERIFY(!pages->isEnabled() && !count->isEnabled());
        choice->setCurrentIndex(1);
        QVERIFY(pages->isEnabled() && count->isEnabled());
        pages->setCurrentIndex(pagesIndex);
        count->setCurrentIndex(count->findData(perPage));
        QTRY_COMPARE(preview->pageCount(), pageCount);
        const SheetOptions options{SheetPages(pages->currentData().toInt()), perPage};
        QCOMPARE(PrintPageCount(window->questionBank(), PrintKind::Sheet, options), pageCount);
        choice->setCurrentIndex(0);
        QVERIFY(!pages->isEnabled() && !count->isEnabled());
        QTRY_COMPARE(preview->pageCount(), 4);
    }
};

QTEST_MAIN(TestCardPreview)
#include "tst_card_preview.moc"
