// The question files of the folder without a window: the edits that turn
// one listing into the next, and QuestionFiles on the fake platform, whose
// clock the tests drive: what it tells of a change, how it lists a folder
// that keeps changing, a folder that goes and comes, and its loads.

#include "files/QuestionFiles.h"
#include "platform/FakePlatform.h"
#include "platform/FolderListing.h"
#include "support/Files.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(QList<NameEdit>)

namespace {

QStringList Numbered(int count) {
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("%1.txt").arg(i, 6, 10, QLatin1Char('0'));
    return names;
}

} // namespace

class TestFiles : public QObject {
    Q_OBJECT

private slots:
    // The edits lead from one list to the other, in as few runs as the
    // change has, whatever the change.
    void editsBetween_data() {
        QTest::addColumn<QStringList>("from");
        QTest::addColumn<QStringList>("to");
        QTest::addColumn<int>("edits");
        const QStringList abc{"a", "b", "c"};
        QTest::newRow("the same") << abc << abc << 0;
        QTest::newRow("from none") << QStringList() << abc << 1;
        QTest::newRow("to none") << abc << QStringList() << 1;
        QTest::newRow("one at the top") << abc << QStringList{"0", "a", "b", "c"} << 1;
        QTest::newRow("one in the middle") << abc << QStringList{"a", "ab", "b", "c"} << 1;
        QTest::newRow("one at the end") << abc << QStringList{"a", "b", "c", "d"} << 1;
        QTest::newRow("one goes") << abc << QStringList{"a", "c"} << 1;
        QTest::newRow("one renamed in place") << abc << QStringList{"a", "b2", "c"} << 1;
        QTest::newRow("two apart") << abc << QStringList{"0", "a", "c"} << 2;
        QTest::newRow("renamed elsewhere") << abc << QStringList{"b", "c", "d"} << 2;
        QTest::newRow("another order") << abc << QStringList{"c", "b", "a"} << 1;
        QTest::newRow("another order between the same ends")
            << QStringList{"a", "b", "c", "d"} << QStringList{"a", "c", "b", "d"} << 1;
        QTest::newRow("two renamed between the same ends")
            << QStringList{"a", "b", "c", "d", "e"} << QStringList{"a", "b2", "c", "d2", "e"} << 2;
        QTest::newRow("the first and last go")
            << QStringList{"a", "b", "c", "d"} << QStringList{"b", "c"} << 2;
        QTest::newRow("a name told apart")
            << QStringList{"問題.txt", "x.txt"}
            << QStringList{"問題.txt [Shift-JIS]", "問題.txt [UTF-8]", "x.txt"} << 1;
    }
    void editsBetween() {
        QFETCH(QStringList, from);
        QFETCH(QStringList, to);
        QFETCH(int, edits);
        const QList<NameEdit> made = EditsBetween(from, to);
        QCOMPARE(AppliedEdits(from, made), to);
        QCOMPARE(made.size(), edits);
    }

    // A file that comes into a folder of 10,000 is one edit of one row, and
    // one that goes is one edit of one row: the view spends in proportion
    // to the change.
    void aChangeIsTheSizeOfTheChange() {
        FakePlatform platform;
        const QStringList names = Numbered(10'000);
        for (const QString& name : names)
            platform.files[name] = "t\r\ns\r\n";
        QuestionFiles files(platform);
        QSignalSpy edited(&files, &QuestionFiles::namesEdited);
        files.start();
        platform.runUntilIdle();
        QCOMPARE(files.names(), names);
        QCOMPARE(edited.size(), 1);

        platform.files["005000a.txt"] = "t\r\ns\r\n";
        platform.files.remove(names[7'000]);
        platform.folderChanged();
        platform.runUntilIdle();
        QCOMPARE(edited.size(), 2);
        const auto edits = edited.last().first().value<QList<NameEdit>>();
        QCOMPARE(edits.size(), 2);
        QCOMPARE(edits[0], (NameEdit{5'001, 0, {"005000a.txt"}}));
        QCOMPARE(edits[1], (NameEdit{7'001, 1, {}}));
        QCOMPARE(files.folderState(), QuestionFiles::FolderState::Files);

        // A change that changes no name edits nothing.
        platform.folderChanged();
        platform.runUntilIdle();
        QCOMPARE(edited.size(), 2);
    }

    // A slow listing is said while the folder has no names to show: at the
    // first reading, and after a reading that found none. Once its files
    // are shown, a slow listing again (any of 100,000 files while files come
    // and go) is not said, so that no notice comes and goes at each.
    void aSlowListingIsSaidUntilFilesAreShown() {
        FakePlatform platform;
        platform.listMs = QuestionFiles::kSlowMs + 200;
        platform.files["a.txt"] = "t\r\ns\r\n";
        QuestionFiles files(platform);
        QSignalSpy slow(&files, &QuestionFiles::listingIsSlow);
        files.start();
        platform.runUntilIdle();
        QCOMPARE(slow.size(), 1);
        QCOMPARE(files.folderState(), QuestionFiles::FolderState::Files);

        platform.files["b.txt"] = "t\r\ns\r\n";
        platform.folderChanged();
        platform.runUntilIdle();
        QCOMPARE(files.names(), QStringList({"a.txt", "b.txt"}));
        QCOMPARE(slow.size(), 1);

        platform.files.clear();
        platform.folderChanged();
        platform.runUntilIdle();
        QCOMPARE(files.folderState(), QuestionFiles::FolderState::NoFiles);
        QCOMPARE(slow.size(), 1);
        platform.files["c.txt"] = "t\r\ns\r\n";
        platform.folderChanged();
        platform.runUntilIdle();
        QCOMPARE(files.names(), QStringList{"c.txt"});
        QCOMPARE(slow.size(), 2);
    }

    // A folder that keeps changing: changes during a listing make one more
    // listing, which waits for the gap after the last one; a change after a
    // quiet time is listed at once.
    void aFolderThatKeepsChanging() {
        FakePlatform platform;
        platform.listMs = 500;
        QuestionFiles files(platform);
        files.start();
        platform.runUntilIdle();
        QCOMPARE(platform.listingsStarted, 1);
        for (int i = 0; i < 5; ++i) {
            platform.files[QStringLiteral("%1.txt").arg(i)] = "t";
            platform.folderChanged();
            platform.runUntil(platform.nowMs() + 100);
        }
        // One listing at the first change, which runs for 500 ms; the others
        // wait for it and make one.
        QCOMPARE(platform.listingsStarted, 2);
        const qint64 firstDone = 1000;
        platform.runUntil(firstDone);
        QCOMPARE(platform.listingsStarted, 2);
        // Twice as long as the listing took, after it.
        platform.runUntil(firstDone + 999);
        QCOMPARE(platform.listingsStarted, 2);
        platform.runUntil(firstDone + 1000);
        QCOMPARE(platform.listingsStarted, 3);
        platform.runUntilIdle();
        QCOMPARE(files.names().size(), 5);

        const int before = platform.listingsStarted;
        platform.setNowMs(platform.nowMs() + 60'000);
        platform.files["late.txt"] = "t";
        platform.folderChanged();
        platform.runDue();
        QCOMPARE(platform.listingsStarted, before + 1);
    }

    // The folder goes: its names go, and it says so; it is looked for again
    // until a folder is at its path, whose files are then listed, with no
    // change told by the watch.
    void aFolderThatGoesAndComes() {
        QTemporaryDir parent;
        QVERIFY(parent.isValid());
        const QString path = parent.filePath("drills");
        QVERIFY(QDir().mkdir(path));
        QVERIFY(WriteFile(path + "/a.txt", "t\r\ns\r\n"));
        FakePlatform platform;
        platform.folder = path;
        QuestionFiles files(platform);
        QSignalSpy read(&files, &QuestionFiles::folderRead);
        files.start();
        platform.runDue();
        QCOMPARE(files.names(), QStringList{"a.txt"});

        QVERIFY(QDir().rename(path, parent.filePath("away")));
        platform.folderChanged();
        platform.runWhile(
            [&] { return files.folderState() != QuestionFiles::FolderState::Missing; });
        QVERIFY(files.names().isEmpty());
        QCOMPARE(read.last().first().value<QuestionFiles::FolderState>(),
                 QuestionFiles::FolderState::Missing);

        QVERIFY(QDir().mkdir(path));
        QVERIFY(WriteFile(path + "/b.txt", "t\r\ns\r\n"));
        platform.runWhile([&] { return files.names() != QStringList{"b.txt"}; });
        QCOMPARE(files.folderState(), QuestionFiles::FolderState::Files);

        // Gone again, and back with a watch that tells it: listed at once,
        // not at the next look.
        QVERIFY(QDir(path).removeRecursively());
        platform.folderChanged();
        platform.runWhile(
            [&] { return files.folderState() != QuestionFiles::FolderState::Missing; });
        QVERIFY(QDir().mkdir(path));
        QVERIFY(WriteFile(path + "/c.txt", "t\r\ns\r\n"));
        const qint64 back = platform.nowMs();
        platform.folderChanged();
        platform.runDue();
        QCOMPARE(files.names(), QStringList{"c.txt"});
        QCOMPARE(platform.nowMs(), back);
    }

    // A load reads on the worker: one at a time, slow ones said, and none
    // once the files have stopped.
    void loads() {
        FakePlatform platform;
        platform.files["a.txt"] = "題\r\n副\r\n1+1\r\n2\r\n";
        platform.workMs = 1000;
        QuestionFiles files(platform);
        QSignalSpy slow(&files, &QuestionFiles::loadIsSlow);
        QSignalSpy finished(&files, &QuestionFiles::loadFinished);
        QVERIFY(files.load("a.txt"));
        QVERIFY(!files.load("a.txt"));
        QCOMPARE(files.loading(), std::optional<QString>("a.txt"));
        platform.runUntilIdle();
        QCOMPARE(slow.size(), 1);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().at(1).value<OpenProblem>(), OpenProblem::None);
        QVERIFY(!files.loading());

        QVERIFY(files.load("none.txt"));
        platform.runUntilIdle();
        QCOMPARE(finished.last().at(1).value<OpenProblem>(), OpenProblem::NotFound);

        QVERIFY(files.load("a.txt"));
        files.stop();
        platform.runUntilIdle();
        QCOMPARE(finished.size(), 2);
        QVERIFY(!files.load("a.txt"));
    }
};

QTEST_GUILESS_MAIN(TestFiles)
#include "tst_files.moc"
