// The loop of a lesson through the real windows: the marks that last from
// one start to the next, しるしを消す, the marked questions saved as a new
// question file beside the loaded one and printed alone, the time of a
// drill in the teacher's view, and the header of a re-run.

#include "bank/AgainFile.h"
#include "board/BoardView.h"
#include "classroom/TeacherView.h"
#include "messages/Messages.h"
#include "preview/PrintPreview.h"
#include "support/WindowDriver.h"
#include "window/KeptMarks.h"
#include "window/KeptSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <set>

namespace {

// The text of a file of `pairs`, each a question and its answer, under a
// title and a subtitle, with `end` after every line.
QString fileText(const QList<std::pair<QString, QString>>& pairs, const QString& end) {
    QString text = QStringLiteral("九九") + end + QStringLiteral("7のだん") + end;
    for (const auto& [question, answer] : pairs)
        text += question + end + answer + end;
    return text;
}

const QList<std::pair<QString, QString>> kSevens = {
    {"7*1", "7"}, {"7*2", "14"}, {"7*3", "21"}, {"7*4", "28"}, {"7*5", "35"}};

QPrintPreviewDialog* openDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QPrintPreviewDialog*>(widget);
            dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace

class TestLessonLoop : public QObject, public WindowDriver {
    Q_OBJECT

    QTemporaryDir config;
    QTemporaryDir drills;
    // The settings file of these starts, in the temporary configuration
    // folder.
    QString settingsFile;

    // A window as the program starts it, with its settings file in the
    // configuration folder, listing the drills folder.
    void start() {
        openWindow([this](FakePlatform& platform) { platform.keepSettingsIn(settingsFile); });
        platform->runDue();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    // The window ended as the exit button ends it.
    void end() {
        button(Role::ExitButton)->click();
        closeWindow();
    }
    // A key as the user presses it: to the control that has the focus, in
    // the window that is active.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTRY_VERIFY(QApplication::activeWindow());
        QWidget* target = QApplication::focusWidget();
        if (!target)
            target = QApplication::activeWindow();
        QTest::keyClick(target, key, modifiers);
        QCoreApplication::processEvents();
    }
    void teacherOpen() {
        press(Qt::Key_T, Qt::ControlModifier);
        QVERIFY(teacher() && teacher()->isVisible());
        teacher()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(teacher()));
    }
    TeacherView* teacher() const { return window->teacherView(); }
    template <typename T> T* inTeacher(const char* name) const {
        T* found = teacher()->findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no %s in the teacher's view", name);
        return found;
    }
    int marksShown() const { return inTeacher<QListWidget>("Teacher.Marks")->count(); }
    std::set<int> marks() const { return window->runState().markedPairs(); }
    void settings(const QString& speed, const QString& count, bool answers) {
        control<QComboBox>(Role::SpeedBox)->setEditText(speed);
        control<QComboBox>(Role::CountBox)->setEditText(count);
        control<QCheckBox>(Role::AnswersCheck)->setChecked(answers);
    }
    // A run in file order at a second a question without answers, in which
    // M is pressed on each of the questions `marked`.
    void runMarking(const QList<int>& marked) {
        settings(QStringLiteral("0.25"), QStringLiteral("すべて"), false);
        const qint64 from = platform->nowMs();
        for (const int k : marked)
            platform->at(from + qint64(k - 1) * 1000 + 500, [this] { press(Qt::Key_M); });
        press(Qt::Key_F5);
        finishRun();
    }
    QString notice() const { return caption(Role::Notice); }
    QStringList entries() const {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    void write(const QString& name, const QByteArray& bytes) {
        QVERIFY(WriteFile(path(name), bytes));
    }
    // Lets the save's work and the listing after it come in.
    void settle() {
        for (int i = 0; i < 4; ++i)
            platform->runDue();
    }

private slots:
    void initTestCase() {
        QApplication::setDoubleClickInterval(0);
        QVERIFY(config.isValid() && drills.isValid());
        settingsFile = config.filePath(QStringLiteral("karinam/karinam.ini"));
#ifndef Q_OS_WIN
        // Qt takes the configuration folder of Windows from the system, not
        // from XDG_CONFIG_HOME (see TemporaryConfig.cpp).
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        QCOMPARE(KeptSettingsFile(), settingsFile);
#endif
    }
    void init() {
        QFile::setPermissions(drills.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir(config.path()).removeRecursively();
        QDir(drills.path()).removeRecursively();
        QVERIFY(QDir().mkpath(drills.path()));
        folder = drills.path();
    }
    void cleanup() {
        while (QPrintPreviewDialog* dialog = openDialog())
            dialog->close();
        closeWindow();
    }

    // The marks of a file come back at the next start, also once the file
    // is edited: by their pairs' content, wherever the pairs moved; a pair
    // that changed loses its mark. Another file of the same content has
    // none.
    void marksLastFromOneStartToTheNext() {
        write("seven.txt", ShiftJis(fileText(kSevens, "\r\n")));
        write("copy.txt", ShiftJis(fileText(kSevens, "\r\n")));
        start();
        load("seven.txt");
        runMarking({2, 4});
        QCOMPARE(marks(), std::set<int>({2, 4}));
        end();
        QVERIFY(QFileInfo(KeptMarksFile(settingsFile)).isFile());

        // The last file is loaded again at the start, with its marks, which
        // the teacher's view lists.
        start();
        QCOMPARE(window->questionBank().question(2).text, QStringLiteral("7*2"));
        QCOMPARE(marks(), std::set<int>({2, 4}));
        teacherOpen();
        QCOMPARE(marksShown(), 2);
        load("copy.txt");
        QVERIFY(marks().empty());
        QCOMPARE(marksShown(), 0);
        load("seven.txt");
        QCOMPARE(marks(), std::set<int>({2, 4}));
        end();

        // A pair put in front, and the answer of 7*4 corrected.
        write("seven.txt", ShiftJis(fileText({{"7*0", "0"},
                                              {"7*1", "7"},
                                              {"7*2", "14"},
                                              {"7*3", "21"},
                                              {"7*4", "29"},
                                              {"7*5", "35"}},
                                             "\r\n")));
        start();
        QCOMPARE(window->questionBank().question(3).text, QStringLiteral("7*2"));
        QCOMPARE(marks(), std::set<int>({3}));
    }

    // しるしを消す from its key and from its button in the teacher's view:
    // the marks go at once in every view, and stay gone at the next start.
    void clearMarksByKeyAndButton() {
        write("seven.txt", ShiftJis(fileText(kSevens, "\r\n")));
        start();
        load("seven.txt");
        teacherOpen();
        auto* clear = inTeacher<QPushButton>("Teacher.ClearMarksButton");
        QVERIFY(!clear->isEnabled());
        runMarking({1, 3});
        QCOMPARE(marksShown(), 2);
        QVERIFY(clear->isEnabled());
        press(Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(marks().empty());
        QCOMPARE(marksShown(), 0);
        QVERIFY(!clear->isEnabled());
        // Shift+M has nothing to run now.
        press(Qt::Key_M, Qt::ShiftModifier);
        QVERIFY(!window->runState().isRunning());

        runMarking({2});
        QCOMPARE(marksShown(), 1);
        QTest::mouseClick(clear, Qt::LeftButton);
        QVERIFY(marks().empty());
        QCOMPARE(marksShown(), 0);
        end();
        start();
        QCOMPARE(window->questionBank().pairCount(), 5);
        QVERIFY(marks().empty());
    }

    // A marks file that is no marks file is taken for none: no crash, and
    // the next marks replace it.
    void brokenMarksFileIsIgnored_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("garbage") << QByteArray("\xff\xfe\x00{[\x01", 6);
        QTest::newRow("not an object") << QByteArray("[1, 2, 3]");
        QTest::newRow("files of the wrong kind")
            << QByteArray(R"({"files": [7, "x", {"path": 3, "marks": "no"}]})");
        QTest::newRow("marks of the wrong kind")
            << QByteArray(R"({"files": [{"path": "P", "marks": [{"q": 1}, {"q": "7*2", )"
                          R"("a": "14", "n": -4}, {"q": "7*2", "a": "14", "n": 1e300}]}]})");
    }
    void brokenMarksFileIsIgnored() {
        QFETCH(QByteArray, bytes);
        write("seven.txt", ShiftJis(fileText(kSevens, "\r\n")));
        const QString store = KeptMarksFile(settingsFile);
        QVERIFY(QDir().mkpath(QFileInfo(store).path()));
        bytes.replace("\"P\"", QJsonDocument(QJsonArray{path("seven.txt")})
                                   .toJson(QJsonDocument::Compact)
                                   .mid(1)
                                   .chopped(1));
        QVERIFY(WriteFile(store, bytes));
        start();
        load("seven.txt");
        QVERIFY(marks().empty());
        runMarking({5});
        end();
        start();
        QCOMPARE(marks(), std::set<int>({5}));
    }

    // The store keeps the files marked last, no more than its bound.
    void marksFileIsBounded() {
        const QString store = KeptMarksFile(settingsFile);
        QuestionBank bank;
        bank.store(fileText(kSevens, "\n").split(u'\n'));
        for (int i = 0; i < kMostKeptMarkFiles + 20; ++i)
            WriteKeptMarks(store, QStringLiteral("/f%1.txt").arg(i), bank, {1, 2});
        const QJsonArray files =
            QJsonDocument::fromJson(ReadFile(store)).object()["files"].toArray();
        QCOMPARE(files.size(), kMostKeptMarkFiles);
        QCOMPARE(ReadKeptMarks(store, QStringLiteral("/f119.txt"), bank), std::set<int>({1, 2}));
        QVERIFY(ReadKeptMarks(store, QStringLiteral("/f0.txt"), bank).empty());
        // No marks for a file that had none writes nothing.
        QDir(QFileInfo(store).path()).removeRecursively();
        WriteKeptMarks(store, QStringLiteral("/g.txt"), bank, {});
        QVERIFY(!QFileInfo::exists(store));
    }

    // Ctrl+S writes the marked pairs beside the loaded file, in its
    // encoding and line ends: the bytes as an editor would have written
    // them. The file is listed at once and loads as a drill of its own.
    void saveMarkedFile_data() {
        QTest::addColumn<QByteArray>("loaded");
        QTest::addColumn<QByteArray>("saved");
        const QList<std::pair<QString, QString>> marked = {{"7*2", "14"}, {"7*5", "35"}};
        const auto again = [&marked](const QString& end) {
            QString text = fileText(marked, end);
            return text.replace(QStringLiteral("7のだん"), QStringLiteral("7のだん（もう一度）"));
        };
        QTest::newRow("Shift-JIS, CR LF")
            << ShiftJis(fileText(kSevens, "\r\n")) << ShiftJis(again("\r\n"));
        QTest::newRow("Shift-JIS, LF")
            << ShiftJis(fileText(kSevens, "\n")) << ShiftJis(again("\n"));
        QTest::newRow("UTF-8, CR LF")
            << fileText(kSevens, "\r\n").toUtf8() << again("\r\n").toUtf8();
        QTest::newRow("UTF-8, LF") << fileText(kSevens, "\n").toUtf8() << again("\n").toUtf8();
        QTest::newRow("UTF-8 with its mark, LF")
            << QByteArray("\xEF\xBB\xBF") + fileText(kSevens, "\n").toUtf8()
            << QByteArray("\xEF\xBB\xBF") + again("\n").toUtf8();
    }
    void saveMarkedFile() {
        QFETCH(QByteArray, loaded);
        QFETCH(QByteArray, saved);
        write("seven.txt", loaded);
        start();
        load("seven.txt");
        runMarking({5, 2});
        press(Qt::Key_S, Qt::ControlModifier);
        settle();
        const QString name = QStringLiteral("seven-もう一度.txt");
        QCOMPARE(ReadFile(path(name)), saved);
        QCOMPARE(notice(), MarksSavedText(name, 2));
        QVERIFY(listed().contains(name));
        // The bank loaded stays, with its marks.
        QCOMPARE(window->questionBank().pairCount(), 5);
        QCOMPARE(marks(), std::set<int>({2, 5}));
        load(name);
        QCOMPARE(window->questionBank().pairCount(), 2);
        QCOMPARE(window->questionBank().subtitle().text, QStringLiteral("7のだん（もう一度）"));
    }

    // A name that is taken is never written over: the next number is.
    // From the teacher's view's button as from Ctrl+S.
    void savedNameNeverOverwrites() {
        write("seven.txt", ShiftJis(fileText(kSevens, "\r\n")));
        write("seven-もう一度.txt", "kept");
        start();
        load("seven.txt");
        runMarking({1});
        teacherOpen();
        auto* save = inTeacher<QPushButton>("Teacher.SaveMarkedButton");
        QTest::mouseClick(save, Qt::LeftButton);
        settle();
        QCOMPARE(ReadFile(path("seven-もう一度.txt")), QByteArray("kept"));
        QVERIFY(ReadFile(path("seven-もう一度2.txt")).startsWith(ShiftJis("九九\r\n")));
        press(Qt::Key_S, Qt::ControlModifier);
        settle();
        QCOMPARE(ReadFile(path("seven-もう一度2.txt")), ReadFile(path("seven-もう一度3.txt")));
        QCOMPARE(entries(), QStringList({"seven-もう一度.txt", "seven-もう一度2.txt",
                                         "seven-もう一度3.txt", "seven.txt"}));
        QVERIFY(listed().contains(QStringLiteral("seven-もう一度3.txt")));
    }

    // With no marks Ctrl+S says so and writes nothing.
    void saveWithoutMarksWritesNothing() {
        write("seven.txt", ShiftJis(fileText(kSevens, "\r\n")));
        start();
        load("seven.txt");
        press(Qt::Key_S, Qt::ControlModifier);
        settle();
        QCOMPARE(notice(), NoMarksToSaveText());
        QCOMPARE(entries(), QStringList({"seven.txt"}));
    }

    // A save that fails says why, writes nothing and leaves the bank as it
    // was, ready to run.
    void failedSaveKeepsTheBank_data() {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("why");
        QTest::newRow("disk full") << ENOSPC << QStringLiteral("ディスクがいっぱいです");
        QTest::newRow("read-only folder")
            << EROFS << QStringLiteral("このフォルダーには書き込めません");
        QTest::newRow("no permission")
            << EACCES << QStringLiteral("このフォルダーには書き込めません");
    }
    void failedSaveKeepsTheBank() {
        QFETCH(int, error);
        QFETCH(QString, why);
        write("seven.txt", ShiftJis(fileText(kSevens, "\r\n")));
        start();
        load("seven.txt");
        runMarking({3});
        platform->saveError = error;
        press(Qt::Key_S, Qt::ControlModifier);
        settle();
        QVERIFY2(notice().contains(why), qPrintable(notice()));
        QCOMPARE(entries(), QStringList({"seven.txt"}));
        QCOMPARE(window->questionBank().pairCount(), 5);
        QCOMPARE(marks(), std::set<int>({3}));
        QVERIFY(button(Role::StartButton)->isEnabled());
        // And it saves once it can.
        platform->saveError = 0;
        press(Qt::Key_S, Qt::ControlModifier);
        settle();
        QVERIFY(QFileInfo::exists(path("seven-もう一度.txt")));
    }

    // A folder that may not be written, on the disk: the same.
    void saveIntoReadOnlyFolder() {
        write("seven.txt", ShiftJis(fileText(kSevens, "\r\n")));
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        const auto writable = [this] {
            QFile probe(path(QStringLiteral("probe")));
            const bool made = probe.open(QIODevice::WriteOnly | QIODevice::NewOnly);
            probe.remove();
            return made;
        };
        if (writable()) {
            QVERIFY(QFile::setPermissions(folder,
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            QSKIP("this user writes into any folder");
        }
        start();
        load("seven.txt");
        runMarking({3});
        press(Qt::Key_S, Qt::ControlModifier);
        settle();
        QVERIFY(
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY2(notice().contains(QStringLiteral("このフォルダーには書き込めません")),
                 qPrintable(notice()));
        QCOMPARE(entries(), QStringList({"seven.txt"}));
        QCOMPARE(window->questionBank().pairCount(), 5);
    }

    // The print dialog prints the marked questions alone, as cards and as
    // a worksheet; with none marked the choice is off.
    void printMarkedOnly() {
        QList<std::pair<QString, QString>> many;
        for (int k = 1; k <= 12; ++k)
            many.append({QStringLiteral("7*%1").arg(k), QString::number(7 * k)});
        write("seven.txt", ShiftJis(fileText(many, "\r\n")));
        start();
        load("seven.txt");
        press(Qt::Key_P, Qt::ControlModifier);
        QPrintPreviewDialog* dialog = openDialog();
        QVERIFY(dialog);
        QVERIFY(!dialog->findChild<QCheckBox*>(kPrintMarkedOnly)->isEnabled());
        dialog->close();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));

        runMarking({2, 11});
        press(Qt::Key_P, Qt::ControlModifier);
        dialog = openDialog();
        QVERIFY(dialog);
        auto* preview = dialog->findChild<QPrintPreviewWidget*>();
        auto* choice = dialog->findChild<QComboBox*>(kPrintLayoutChoice);
        auto* markedOnly = dialog->findChild<QCheckBox*>(kPrintMarkedOnly);
        QVERIFY(preview && choice && markedOnly && markedOnly->isEnabled());
        // 12 cards are two sheets of 8, fronts and backs; 2 are one.
        QTRY_COMPARE(preview->pageCount(), 4);
        markedOnly->click();
        QTRY_COMPARE(preview->pageCount(), 2);
        choice->setCurrentIndex(1);
        QuestionBank marked;
        marked.store(AgainFileLines(fileText(many, "\n").split(u'\n'), {2, 11}));
        QTRY_COMPARE(preview->pageCount(), PrintPageCount(marked, PrintKind::Sheet));
        markedOnly->click();
        QTRY_COMPARE(preview->pageCount(),
                     PrintPageCount(window->questionBank(), PrintKind::Sheet));
    }

    // The teacher's view tells how long a start would take, as the
    // settings stand, and during the run the time passed and left; at
    // speed 0 nothing.
    void timeOfTheDrill_data() {
        QTest::addColumn<QString>("speed");
        QTest::addColumn<QString>("count");
        QTest::addColumn<bool>("answers");
        QTest::addColumn<QString>("shown");
        QTest::newRow("65 of 2 s with answers") << "0.5"
                                                << "65" << true << "約 4分20秒";
        QTest::newRow("all 5 of 4 s, no answers") << "1"
                                                  << "すべて" << false << "約 20秒";
        QTest::newRow("all 5 of 4 s, answers") << "1"
                                               << "すべて" << true << "約 40秒";
        QTest::newRow("an hour and more") << "4"
                                          << "240" << false << "約 1時間04分";
        QTest::newRow("speed 0") << "0"
                                 << "10" << true << "";
        QTest::newRow("speed no number") << "abc"
                                         << "10" << true << "";
        QTest::newRow("count 0") << "1"
                                 << "0" << true << "";
    }
    void timeOfTheDrill() {
        QFETCH(QString, speed);
        QFETCH(QString, count);
        QFETCH(bool, answers);
        QFETCH(QString, shown);
        write("seven.txt", ShiftJis(fileText(kSevens, "\r\n")));
        start();
        load("seven.txt");
        teacherOpen();
        auto* time = inTeacher<QLabel>("Teacher.Time");
        settings(speed, count, answers);
        QCOMPARE(time->text(), shown);
    }
    void timeDuringTheDrill() {
        write("seven.txt", ShiftJis(fileText(kSevens, "\r\n")));
        start();
        load("seven.txt");
        teacherOpen();
        auto* time = inTeacher<QLabel>("Teacher.Time");
        settings(QStringLiteral("0.25"), QStringLiteral("4"), true);
        QCOMPARE(time->text(), QStringLiteral("約 8秒"));
        const qint64 from = platform->nowMs();
        QStringList seen;
        platform->at(from + 1500, [&] { seen << time->text(); });
        platform->at(from + 6200, [&] { seen << time->text(); });
        press(Qt::Key_F5);
        seen.prepend(time->text());
        finishRun();
        QCOMPARE(seen, QStringList({"経過 0秒　のこり 約 8秒", "経過 1秒　のこり 約 7秒",
                                    "経過 6秒　のこり 約 2秒"}));
        QCOMPARE(time->text(), QStringLiteral("約 8秒"));
        // At speed 0 the teacher sets the pace: no time, and nothing is
        // scheduled for it.
        settings(QStringLiteral("0"), QStringLiteral("4"), true);
        press(Qt::Key_F5);
        QCOMPARE(time->text(), QString());
        QCOMPARE(platform->pending(), 0);
        press(Qt::Key_Escape);
    }

    // A re-run of the marked questions says so in its header, through the
    // lesson that every view draws: the window's board and the teacher's
    // copy of it. A run in file order after it has its own header again.
    void reRunHeader() {
        write("seven.txt", ShiftJis(fileText(kSevens, "\r\n")));
        start();
        load("seven.txt");
        teacherOpen();
        runMarking({2, 3, 5});
        QStringList headers;
        platform->at(platform->nowMs() + 1500, [&] { headers << header().value(1); });
        press(Qt::Key_M, Qt::ShiftModifier);
        headers.prepend(window->lessonShown().board().header.value(1).text);
        finishRun();
        headers << header().value(1);
        QCOMPARE(headers, QStringList({"もう一度 1/3", "もう一度 2/3", "もう一度 3/3"}));
        const auto* copy = inTeacher<BoardView>("Teacher.Board")->findChild<Board*>();
        QVERIFY(copy);
        QCOMPARE(copy->lines().value(1).text, QStringLiteral("もう一度 3/3"));
        press(Qt::Key_F5);
        QCOMPARE(header().value(1), QStringLiteral("全 5 問"));
        press(Qt::Key_Escape);
    }
};

QTEST_MAIN(TestLessonLoop)
#include "tst_lesson_loop.moc"
