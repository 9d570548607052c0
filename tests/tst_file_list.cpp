// The file list of the window, on the offscreen platform: it follows its
// folder by the folder's path, lists the names that answer while one entry
// hangs, and takes in a change where it happened, keeping the selection and
// the row at the top of its view. The timing is the fake platform's, but for
// two tests on the program's own platform and a real folder, which wait for
// the list's state.

#include "classroom/TeacherView.h"
#include "platform/LocalFile.h"
#include "platform/QtPlatform.h"
#include "support/WindowDriver.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <future>
#include <mutex>

#include <unistd.h>

class TestFileList : public QObject, WindowDriver {
    Q_OBJECT

    QListWidget* list() const { return control<QListWidget>(Role::FileList); }
    // Runs the fake's queue until `state` holds: never for a time.
    void runUntil(const std::function<bool()>& state) {
        platform->runWhile([&] { return !state(); });
    }

private slots:
    void cleanup() {
        closeWindow();
        folder.clear();
    }

    // A folder moved away and made anew at its path: the list says that the
    // folder has gone, and lists the new folder once it is there, with no
    // change told by the watch.
    void folderMadeAnewAtItsPath() {
        QTemporaryDir parent;
        QVERIFY(parent.isValid());
        folder = parent.filePath("ドリル");
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(WriteFile(path("a.txt"), DrillFile("エー", 1)));
        openWindow();
        QCOMPARE(listed(), QStringList{"a.txt"});
        select("a.txt");

        QVERIFY(QDir().rename(folder, parent.filePath("old")));
        platform->folderChanged();
        runUntil([&] { return listed().isEmpty(); });
        QVERIFY(shown(Role::Notice));
        QVERIFY2(caption(Role::Notice).contains("見つかりません"),
                 qPrintable(caption(Role::Notice)));
        QVERIFY(caption(Role::Notice).contains("ドリル"));

        QVERIFY(QDir().mkdir(folder));
        QVERIFY(WriteFile(path("b.txt"), DrillFile("ビー", 2)));
        runUntil([&] { return listed() == QStringList{"b.txt"}; });
        QVERIFY(!shown(Role::Notice));
        load("b.txt");
        platform->runUntilIdle();
        QCOMPARE(questionRow(0), QString("ビー"));
    }

    // One entry that does not answer its look (a link into a share that
    // hangs): the others are listed before it is given up, the window
    // works meanwhile, and it is listed greyed with a note, not to be
    // chosen, until a later listing finds it answering.
    void oneEntryThatHangs() {
        openWindow([](FakePlatform& fake) {
            fake.files["a.txt"] = DrillFile("エー", 1);
            fake.files["b.txt"] = DrillFile("ビー", 1);
            fake.files["c.txt"] = DrillFile("シー", 1);
            fake.hangingLooks = {"b.txt"};
        });
        QCOMPARE(listed(), QStringList({"a.txt", "c.txt"}));
        load("c.txt");
        QCOMPARE(questionRow(0), QString("シー"));

        runUntil([&] { return list()->count() == 3; });
        QListWidgetItem* hanging = list()->item(1);
        QVERIFY(hanging->text().startsWith("b.txt"));
        QVERIFY(hanging->text().contains("応答がありません"));
        QVERIFY(!(hanging->flags() & Qt::ItemIsEnabled));
        QVERIFY(!(hanging->flags() & Qt::ItemIsSelectable));
        QCOMPARE(list()->item(0)->text(), QString("a.txt"));
        QVERIFY(list()->item(0)->flags() & Qt::ItemIsEnabled);

        platform->hangingLooks.clear();
        runUntil([&] { return list()->item(1)->text() == "b.txt"; });
        QVERIFY(list()->item(1)->flags() & Qt::ItemIsEnabled);
        load("b.txt");
        QCOMPARE(questionRow(0), QString("ビー"));
    }

    // A change is taken in where it happened: rows are inserted and removed,
    // the model is never reset, the file chosen stays chosen and the row at
    // the top of the view stays at the top; every row is of one size.
    void aChangeKeepsTheSelectionAndTheView() {
        openWindow([](FakePlatform& fake) {
            for (int i = 0; i < 300; ++i)
                fake.files[QStringLiteral("q%1.txt").arg(i, 3, 10, QLatin1Char('0'))] = "t";
        });
        QVERIFY(list()->uniformItemSizes());
        QCOMPARE(list()->count(), 300);
        select("q150.txt");
        list()->scrollToItem(list()->item(100), QAbstractItemView::PositionAtTop);
        QCOMPARE(list()->indexAt(QPoint(0, 0)).row(), 100);
        QSignalSpy reset(list()->model(), &QAbstractItemModel::modelReset);
        QSignalSpy inserted(list()->model(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(list()->model(), &QAbstractItemModel::rowsRemoved);

        platform->files["a.txt"] = "t";
        platform->files["q050a.txt"] = "t";
        platform->files.remove("q010.txt");
        platform->files["q200a.txt"] = "t";
        platform->folderChanged();
        platform->runUntilIdle();
        QCOMPARE(reset.size(), 0);
        QCOMPARE(inserted.size(), 3);
        QCOMPARE(removed.size(), 1);
        QCOMPARE(list()->count(), 302);
        QCOMPARE(list()->selectedItems().size(), 1);
        QCOMPARE(list()->selectedItems().first()->text(), QString("q150.txt"));
        QCOMPARE(list()->indexAt(QPoint(0, 0)).data().toString(), QString("q100.txt"));

        // The chosen file goes: nothing is chosen, and the load asks for one.
        platform->files.remove("q150.txt");
        platform->folderChanged();
        platform->runUntilIdle();
        QVERIFY(list()->selectedItems().isEmpty());
        QVERIFY(list()->findItems("q150.txt", Qt::MatchExactly).isEmpty());

        // The teacher's view shows the same rows, of one size too.
        window->toggleTeacherView();
        QVERIFY(window->teacherView());
        const auto* twin = window->teacherView()->findChild<QListView*>("Teacher.File1");
        QVERIFY(twin);
        QVERIFY(twin->uniformItemSizes());
        QCOMPARE(twin->model()->rowCount(), list()->count());
    }

    // On the program's own platform, started in the folder as a teacher
    // starts it: the folder moved away and made anew at its path with a file
    // in it is listed again, with no help from the test.
    void realFolderMadeAnew() {
#ifdef Q_OS_WIN
        // Windows holds the current folder of a process open, so that it
        // cannot be renamed, as the test does with the folder it lists.
        QSKIP("Windows does not rename a process's current folder");
#else
        QTemporaryDir parent;
        QVERIFY(parent.isValid());
        const QString drills = parent.filePath("drills");
        QVERIFY(QDir().mkdir(drills));
        QVERIFY(WriteFile(drills + "/a.txt", DrillFile("エー", 1)));
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(drills));
        const auto back = qScopeGuard([&] { QDir::setCurrent(previous); });
        QtPlatform real(QString(), nullptr);
        MainWindow window(real);
        window.show();
        auto* files = window.findChild<QListWidget*>(DesignOf(Role::FileList).objectName);
        const auto names = [&] {
            QStringList shown;
            for (int i = 0; i < files->count(); ++i)
                shown << files->item(i)->text();
            return shown;
        };
        QTRY_COMPARE_WITH_TIMEOUT(names(), QStringList{"a.txt"}, 20'000);

        QVERIFY(QDir().rename(drills, parent.filePath("old")));
        QTRY_COMPARE_WITH_TIMEOUT(window.questionFiles().folderState(),
                                  QuestionFiles::FolderState::Missing, 20'000);
        QVERIFY(names().isEmpty());
        QVERIFY(QDir().mkdir(drills));
        QVERIFY(WriteFile(drills + "/b.txt", DrillFile("ビー", 1)));
        QTRY_COMPARE_WITH_TIMEOUT(names(), QStringList{"b.txt"}, 20'000);
        // And the new folder is watched: a file added now comes too.
        QVERIFY(WriteFile(drills + "/c.txt", DrillFile("シー", 1)));
        QTRY_COMPARE_WITH_TIMEOUT(names(), QStringList({"b.txt", "c.txt"}), 20'000);
#endif
    }

    // The reading of a real folder whose one link does not answer its look:
    // the others are listed, that one as not answering, and a second
    // listing does not look at it again while its look is still stuck.
    void readingWithALookThatHangs() {
#ifdef Q_OS_WIN
        // A link takes a privilege on Windows that the test does not have,
        // and wine lists a link of Linux as a plain file: no entry of a real
        // folder needs a look there. The looks themselves, bounded alike on
        // both systems, are tried by looksWithAnAllowance.
        QSKIP("links need a privilege on Windows");
#else
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QByteArray base = QFile::encodeName(folder.path()) + '/';
        QVERIFY(WriteFile(folder.filePath("target"), "t"));
        for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"})
            QCOMPARE(::symlink("target", (base + name).constData()), 0);
        QVERIFY(WriteFile(folder.filePath("plain.txt"), "t"));
        std::promise<void> answer;
        const std::shared_future<void> answered = answer.get_future().share();
        std::atomic<int> looksAtB = 0;
        const EntryLook look = [&, answered](const QByteArray& path) {
            if (path.endsWith("/b.txt")) {
                ++looksAtB;
                answered.wait();
            }
            return true;
        };
        const auto unblock = qScopeGuard([&] { answer.set_value(); });
        // Long beside a look that answers at once, also on a busy machine:
        // only the entry that hangs waits it out.
        constexpr qint64 kLookMs = 2000;
        QList<FolderRead> reports;
        const FolderRead read = ReadQuestionFolder(
            base, [&](const FolderRead& soFar) { reports << soFar; }, 200, kLookMs, look);
        QCOMPARE(read.folder, FolderListing::Folder::Listed);
        QCOMPARE(read.names(), QStringList({"a.txt", "b.txt", "c.txt", "d.txt", "plain.txt"}));
        QCOMPARE(read.unanswered(), QStringList{"b.txt"});
        // The plain file came before any look; the entry that hangs was told
        // as soon as it was given up.
        QVERIFY(!reports.isEmpty());
        QCOMPARE(reports.first().names(), QStringList{"plain.txt"});
        QVERIFY(std::any_of(reports.cbegin(), reports.cend(),
                            [](const FolderRead& r) { return !r.unanswered().isEmpty(); }));

        const FolderRead again = ReadQuestionFolder(base, {}, 200, kLookMs, look);
        QCOMPARE(again.unanswered(), QStringList{"b.txt"});
        QCOMPARE(looksAtB.load(), 1);
#endif
    }

    // The looks that the listings of both systems make at the entries that
    // need one: a look that hangs gives its entry "not answering" once its
    // allowance is out, and the others are made; while it is stuck no
    // second look is made at it, and once it answers it is looked at anew.
    // Past a few entries that hang the rest are taken to hang too.
    void looksWithAnAllowance_data() {
        QTest::addColumn<QByteArrayList>("hanging");
        QTest::addColumn<QString>("found");
        QTest::addColumn<int>("looksStuck");
        QTest::newRow("one entry hangs")
            << QByteArrayList{"b.txt"} << QStringLiteral("F?-F--") << 1;
        // Four left stuck, and no thread more for the two after them.
        QTest::newRow("the share hangs")
            << QByteArrayList{"a.txt", "b.txt", "c.txt", "d.txt", "e.txt", "f.txt"}
            << QStringLiteral("??????") << 4;
    }
    void looksWithAnAllowance() {
        QFETCH(QByteArrayList, hanging);
        QFETCH(QString, found);
        QFETCH(int, looksStuck);
        // Paths of their own for each row: the entries left stuck are kept
        // by path for the whole program.
        const QByteArray folder = "looks-" + QByteArray(QTest::currentDataTag()) + '/';
        QList<QByteArray> paths;
        for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt", "f.txt"})
            paths << folder + name;
        std::promise<void> answer;
        const std::shared_future<void> answered = answer.get_future().share();
        std::mutex looksMutex;
        QHash<QByteArray, int> looks;
        const auto looksAtHanging = [&] {
            const std::lock_guard lock(looksMutex);
            int count = 0;
            for (const QByteArray& name : hanging)
                count += looks.value(folder + name);
            return count;
        };
        const EntryLook look = [&, answered](const QByteArray& path) {
            {
                const std::lock_guard lock(looksMutex);
                ++looks[path];
            }
            if (hanging.contains(path.mid(path.lastIndexOf('/') + 1)))
                answered.wait();
            // Only a and b and d lead to files.
            return !path.endsWith("c.txt") && !path.endsWith("e.txt") && !path.endsWith("f.txt");
        };
        const auto unblock = qScopeGuard([&] {
            if (answered.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
                answer.set_value();
        });
        const auto shown = [](const QList<LookResult>& results) {
            QString text;
            for (const LookResult result : results)
                text += result == LookResult::File     ? u'F'
                        : result == LookResult::NoFile ? u'-'
                                                       : u'?';
            return text;
        };
        // Long beside a look that answers at once, also on a busy machine:
        // only the entries that hang wait it out.
        const qint64 lookMs = hanging.size() == 1 ? 2000 : 300;
        QStringList reports;
        const QList<LookResult> results =
            LookAtEntries(paths, look, lookMs, 200,
                          [&](const QList<LookResult>& soFar) { reports << shown(soFar); });
        QCOMPARE(shown(results), found);
        // The entry that hangs was told as soon as it was given up.
        QVERIFY(std::any_of(reports.cbegin(), reports.cend(),
                            [](const QString& soFar) { return soFar.contains(u'?'); }));
        QCOMPARE(looksAtHanging(), looksStuck);
        // No second look at an entry still stuck.
        QCOMPARE(shown(LookAtEntries(paths, look, lookMs, 200, {})), found);
        for (qsizetype i = 0; i < looksStuck; ++i)
            QCOMPARE(looks.value(folder + hanging[i]), 1);

        // Answered at last: looked at anew, and found.
        answer.set_value();
        const QString answeredNow = QStringLiteral("FF-F--");
        QTRY_COMPARE_WITH_TIMEOUT(shown(LookAtEntries(paths, look, lookMs, 200, {})), answeredNow,
                                  20'000);
    }
};

QTEST_MAIN(TestFileList)
#include "tst_file_list.moc"
