// The window's language, chosen at the start from the desktop's: the rule
// over the environment's variables, and the real window on an English, a C
// and a Japanese desktop. The check's two languages do not follow it.

#include "app/Language.h"
#include "messages/Messages.h"
#include "support/WindowDriver.h"

#include "board/Frames.h"
#include "board/TeacherPhase.h"
#include "preview/PrintPreview.h"

#include <QApplication>
#include <QComboBox>
#include <QPrintPreviewDialog>
#include <QProcessEnvironment>

#include <functional>

namespace {

using Variables = QList<QPair<QString, QString>>;

// The variables that choose the language, and nothing else.
QProcessEnvironment environmentOf(const Variables& variables) {
    // A default-constructed environment is empty and does not inherit the process's variables, so
    // the rule sees just what the row names, whatever the desktop running the test has set.
    QProcessEnvironment environment;
    for (const auto& [name, value] : variables)
        environment.insert(name, value);
    return environment;
}

// Cleared before LANG is set in theWindowSpeaksIt. A LANGUAGE, LC_ALL or LC_MESSAGES left over
// from the machine would win over LANG and decide the row in its place.
const char* const kLanguageVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

} // namespace

// QObject has to come first among the bases, as moc requires. A slot with a companion ending in
// _data runs once for each row of that table, and QFETCH finds a column by its name and exact
// type, so both must change together.
class TestLanguage : public QObject, WindowDriver {
    Q_OBJECT

private slots:
    // The rows fix an order of precedence: the first non-empty one of LC_ALL, LC_MESSAGES and LANG
    // gives the locale. LANGUAGE is consulted only when that locale is set and is not C; its first
    // entry in Japanese or English then decides, and without one the locale does. Whatever is not
    // recognised as English, French or C for example, gives false.
    void chosenFromTheEnvironment_data() {
        QTest::addColumn<Variables>("variables");
        QTest::addColumn<bool>("english");
        // The typed parameter lets the rows write their variables as a braced list, which could
        // not stand directly on the right of the << operator.
        const auto row = [](const char* name, const Variables& variables, bool english) {
            QTest::newRow(name) << variables << english;
        };
        // With no locale to go by the window is not English; the C and POSIX rows below come out
        // the same.
        row("nothing set", {}, false);
        row("C", {{"LANG", "C"}}, false);
        row("POSIX", {{"LANG", "POSIX"}}, false);
        row("C.UTF-8", {{"LANG", "C.UTF-8"}}, false);
        row("Japanese", {{"LANG", "ja_JP.UTF-8"}}, false);
        row("English", {{"LANG", "en_US.UTF-8"}}, true);
        row("British, no codeset", {{"LANG", "en_GB"}}, true);
        row("plain en", {{"LANG", "en"}}, true);
        row("French", {{"LANG", "fr_FR.UTF-8"}}, false);
        row("LANGUAGE over LANG", {{"LANG", "ja_JP.UTF-8"}, {"LANGUAGE", "en_GB:en"}}, true);
        row("LANGUAGE ja over LANG en", {{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "ja"}}, false);
        // fr and de are passed over and en is taken, although LANG=fr_FR.UTF-8 alone gives false
        // in the row above.
        row("LANGUAGE's first known entry", {{"LANG", "fr_FR.UTF-8"}, {"LANGUAGE", "fr:de:en"}},
            true);
        // Neither de nor fr is known, so the choice falls back to LANG, which is English.
        row("LANGUAGE without a known entry", {{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "de:fr"}},
            true);
        // As in gettext, a C locale switches LANGUAGE off, so its en has no effect.
        row("LANGUAGE not read in C", {{"LANG", "C"}, {"LANGUAGE", "en"}}, false);
        // An unset locale counts as C, so LANGUAGE is not read here either.
        row("LANGUAGE alone", {{"LANGUAGE", "en"}}, false);
        row("LC_ALL over LANG", {{"LANG", "en_US.UTF-8"}, {"LC_ALL", "ja_JP.UTF-8"}}, false);
        // C counts as a real setting here and hides the English LANG, unlike the empty value in
        // the last row.
        row("LC_ALL C over LANG", {{"LANG", "en_US.UTF-8"}, {"LC_ALL", "C"}}, false);
        row("LC_MESSAGES over LANG", {{"LANG", "ja_JP.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}},
            true);
        row("LC_ALL over LC_MESSAGES", {{"LC_MESSAGES", "en_US.UTF-8"}, {"LC_ALL", "ja_JP.UTF-8"}},
            false);
        // The name is present in the environment with an empty value, so the rule must test the
        // value and not merely whether the variable exists. LANG then decides.
        row("empty LC_ALL is unset", {{"LC_ALL", ""}, {"LANG", "en_US.UTF-8"}}, true);
    }
    // The result is reduced to a yes or no, so a false row asserts only that the language is not
    // English.
    void chosenFromTheEnvironment() {
        QFETCH(Variables, variables);
        QFETCH(bool, english);
        QCOMPARE(WindowLanguageOf(environmentOf(variables)) == WindowLanguage::English, english);
    }

    // The program's own start: the variables of the process, the
    // translators installed from them, and the real window's words.
    void theWindowSpeaksIt_data() {
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("passed");
        QTest::newRow("English desktop")
            << QByteArray("en_US.UTF-8")
            << QStringLiteral(
                   "Load a question file first, then open the list of its questions with Ctrl+L.")
            << QStringLiteral("Paused, from question 3");
        // C expects the very words of the Japanese row: Japanese is what the window speaks when
        // the desktop names no language.
        QTest::newRow("C")
            << QByteArray("C")
            << QStringLiteral("問題ファイルを読み込んでから、Ctrl+L で問題の一覧を開いてください。")
            << QStringLiteral("停止中　第 3問から");
        QTest::newRow("Japanese desktop")
            << QByteArray("ja_JP.UTF-8")
            << QStringLiteral("問題ファイルを読み込んでから、Ctrl+L で問題の一覧を開いてください。")
            << QStringLiteral("停止中　第 3問から");
    }
    // The steps depend on each other: the variables are set first, the language is read from them,
    // and only then is the window opened, so that its words are made under the chosen translators.
    void theWindowSpeaksIt() {
        QFETCH(QByteArray, lang);
        QFETCH(QString, notice);
        QFETCH(QString, passed);
        // These calls change the real process environment, and the change outlives the row, so
        // each row clears the variables again before setting its own LANG.
        for (const char* name : kLanguageVariables)
            qunsetenv(name);
        qputenv("LANG", lang);
        // This has to be a named local: a temporary would be destroyed at the end of the
        // statement, before the window opens.
        const InstalledLanguage language(
            WindowLanguageOf(QProcessEnvironment::systemEnvironment()));
        // The file is offered by the fake platform but not loaded, which is the state the expected
        // notice speaks of.
        openWindow([](FakePlatform& platform) {
            platform.files[QStringLiteral("sums.txt")] = DrillFile(QStringLiteral("たし算"), 4);
        });
        window->activateWindow();
        // Qt delivers a window's shortcuts only while that window is active, so the key press has
        // to wait for the activation.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // Asking for the list of questions with no file loaded brings up the notice compared next.
        QTest::keyClick(window.get(), Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(caption(Role::Notice), notice);
        // Called directly, not through the window; it takes its words from the translators
        // installed above.
        QCOMPARE(TeacherPhaseText(TeacherPhase::Paused, 3), passed);
        // The check of files says each sentence in both, on every desktop.
        QCOMPARE(LineNoticeText(LineNotice::LongLine, Language::Japanese),
                 QStringLiteral("長すぎるので、始めの 4096 文字だけを読み込みました。"));
        // The number is written by each language's habit too: 4,096 with a comma here, 4096
        // without one in the Japanese sentence.
        QCOMPARE(LineNoticeText(LineNotice::LongLine, Language::English),
                 QStringLiteral("too long; only its first 4,096 characters were read."));
        // The window goes before the installed language, which is destroyed when the function
        // returns, and the next row opens a fresh one.
        window.reset();
    }

    // The words of the board's header and of the print preview, opened from
    // the window by its key.
    void theBoardAndThePrintPreview_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("layouts");
        // The layouts stand in the order of the choice's entries, since they are compared by
        // index.
        QTest::newRow("English") << true << QStringLiteral("10 in all")
                                 << QStringLiteral("Print preview: sums.txt")
                                 << QStringList{"Flash cards", "Worksheet"};
        QTest::newRow("Japanese") << false << QStringLiteral("全 10 問")
                                  << QStringLiteral("印刷プレビュー　sums.txt")
                                  << QStringList{"問題カード", "プリント"};
    }
    void theBoardAndThePrintPreview() {
        QFETCH(bool, english);
        QFETCH(QString, total);
        QFETCH(QString, title);
        QFETCH(QStringList, layouts);
        // The language is given directly here, without going through the environment.
        const InstalledLanguage language(english ? WindowLanguage::English
                                                 : WindowLanguage::Japanese);
        // value(1) yields a default-constructed line if the list is too short, so a missing line
        // fails the comparison instead of reading out of range.
        QCOMPARE(HeaderLines(3, 10).value(1).text, total);
        openWindow([](FakePlatform& platform) {
            platform.files[QStringLiteral("sums.txt")] = DrillFile(QStringLiteral("たし算"), 4);
        });
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // The title to be compared contains the name of the loaded file, so loading comes before
        // the preview key.
        load(QStringLiteral("sums.txt"));
        // The lines below rely on this call returning while the preview is open. A dialog run with
        // exec() would hold the test here until it was closed.
        QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier);
        QPrintPreviewDialog* dialog = nullptr;
        // The test holds no pointer to the dialog, so it looks through the application's top-level
        // widgets. Hidden ones are skipped, so that a preview closed earlier but not yet deleted
        // is not taken for the new one.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<QPrintPreviewDialog*>(widget);
                found && found->isVisible())
                dialog = found;
        }
        // QVERIFY returns from the function on failure, so the null pointer is not used below; the
        // same holds for the choice.
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), title);
        // Looked up by object name because Qt's preview dialog has a combo box of its own, for the
        // zoom.
        auto* choice = dialog->findChild<QComboBox*>(kPrintLayoutChoice);
        QVERIFY(choice);
        QCOMPARE(choice->itemText(0), layouts.value(0));
        QCOMPARE(choice->itemText(1), layouts.value(1));
        dialog->close();
        window.reset();
    }

    // Sentences of several parts, each in its place in both languages, made
    // under the language's translators.
    void sentences_data() {
        // The sentences are made here, while the table is built, and sentences() merely compares
        // the finished strings.
        QTest::addColumn<QString>("made");
        QTest::addColumn<QString>("expected");
        const FileNotice once{LineNotice::EmptyLine, {7}};
        const FileNotice thrice{LineNotice::EmptyLine, {7, 9, 11}};
        // The row takes a function and not a finished string: an argument would be evaluated
        // before the language inside is installed. The function runs at once, so capturing the
        // notices by reference is sound, and the language ends with each call, so rows of both
        // languages can alternate.
        const auto row = [](const char* name, bool english, const std::function<QString()>& make,
                            const QString& expected) {
            const InstalledLanguage language(english ? WindowLanguage::English
                                                     : WindowLanguage::Japanese);
            QTest::newRow(name) << make() << expected;
        };
        row(
            "notice of one line, English", true, [&] { return FileNoticeText(once); },
            QStringLiteral("Line 7: an empty line; it still counts as a question or an answer "
                           "line."));
        row(
            "notice of one line, Japanese", false, [&] { return FileNoticeText(once); },
            QStringLiteral("7行目：空の行です。空の行も問題か答えの一行に数えます。"));
        row(
            "notice of three lines, English", true, [&] { return FileNoticeText(thrice); },
            QStringLiteral("Line 7 and 2 others: an empty line; it still counts as a question "
                           "or an answer line."));
        row(
            "notice of three lines, Japanese", false, [&] { return FileNoticeText(thrice); },
            QStringLiteral("7行目ほか 2 行：空の行です。空の行も問題か答えの一行に数えます。"));
        const FileNotice shifting{LineNotice::ShiftedPairs, {5}};
        row(
            "shifting blank line, English", true, [&] { return FileNoticeText(shifting); },
            QStringLiteral("Line 5: an empty line; it counts as a line, so from question 2 on "
                           "every question and answer moves one line on, and questions show as "
                           "answers. If it is a slip, remove it."));
        row(
            "shifting blank line, Japanese", false, [&] { return FileNoticeText(shifting); },
            QStringLiteral("5行目：空の行です。空の行も一行に数えるので、第2問から後の問題と答えが"
                           "一行ずつずれて、問題が答えとして出ます。まちがいなら、この行を消して"
                           "ください。"));
        // The caption is given only the question's line, 7; the answer's line is the next one, 7 +
        // 1 = 8.
        row(
            "card caption, English", true, [] { return CardCaptionText(3, 7); },
            QStringLiteral("Question 3, lines 7 and 8"));
        row(
            "card caption, Japanese", false, [] { return CardCaptionText(3, 7); },
            QStringLiteral("第 3問　7・8行目"));
        // A count of 1 needs the singular in English, \"card\" with \"has\"; the Japanese row uses
        // 2 to show the count in its place.
        row(
            "one marked card, English", true, [] { return CardPreviewLegend(1); },
            QStringLiteral("The 1 card in a red frame has a line that does not show as it is "
                           "written; under the card are the line's number and why. Ctrl+P "
                           "prints, Esc closes."));
        row(
            "two marked cards, Japanese", false, [] { return CardPreviewLegend(2); },
            QStringLiteral("赤い枠の 2 枚のカードには、書いたとおりに表示されない行があります。"
                           "カードの下に、その行の番号とわけがあります。Ctrl+P で印刷、Esc "
                           "で閉じます。"));
        row(
            "marked entry, English", true, [] { return MarkEntryText(12, QStringLiteral("3+3")); },
            QStringLiteral("Question 12: 3+3"));
        row(
            "marked entry, Japanese", false,
            [] { return MarkEntryText(12, QStringLiteral("3+3")); },
            QStringLiteral("第 12問　3+3"));
        // The reason is a translated text as well, so it is made inside the function, under the
        // same language as the sentence round it.
        row(
            "failed load, English", true,
            [] {
                return FailedLoadText(QStringLiteral("a.txt"),
                                      OpenProblemText(OpenProblem::NotFound));
            },
            QStringLiteral("\"a.txt\" cannot be loaded (the file is not there)."));
        row(
            "failed load, Japanese", false,
            [] {
                return FailedLoadText(QStringLiteral("a.txt"),
                                      OpenProblemText(OpenProblem::NotFound));
            },
            QStringLiteral("「a.txt」を読み込めません（ファイルが見つかりません）。"));
        // Both texts look like placeholders of QString::arg. Filling them in one after the other
        // would replace the %2 inside the name with the reason; the expected sentence keeps both
        // as they were given.
        row(
            "a name with a number sign, English", true,
            [] { return FailedLoadText(QStringLiteral("%2.txt"), QStringLiteral("%1")); },
            QStringLiteral("\"%2.txt\" cannot be loaded (%1)."));
    }
    void sentences() {
        QFETCH(QString, made);
        QFETCH(QString, expected);
        QCOMPARE(made, expected);
    }

    // Numbers of one and of many in English, and the same Japanese for both.
    void countedWords_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("one, English") << true << 1 << QStringLiteral("There is 1 more notice.");
        QTest::newRow("many, English") << true << 3 << QStringLiteral("There are 3 more notices.");
        QTest::newRow("one, Japanese")
            << false << 1 << QStringLiteral("ほかにも注意が 1 件あります。");
        QTest::newRow("many, Japanese")
            << false << 3 << QStringLiteral("ほかにも注意が 3 件あります。");
    }
    void countedWords() {
        QFETCH(bool, english);
        QFETCH(int, count);
        QFETCH(QString, text);
        // Here the sentence is made in the test itself, so the language is installed here and not
        // in the table.
        const InstalledLanguage language(english ? WindowLanguage::English
                                                 : WindowLanguage::Japanese);
        QCOMPARE(MoreNoticesText(count), text);
    }
};

// This main creates the application object that the real window and its dialogs need.
QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
