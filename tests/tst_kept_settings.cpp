// The settings and the last file kept from one start of the window to the
// next, in the user's configuration folder, and settings files that are no
// settings at all.

#include "support/WindowDriver.h"
#include "window/KeptSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray kSums = "たし算\r\n1けた\r\n1+1\r\n2\r\n2+2\r\n4\r\n";
const QByteArray kWords = "ことば\r\nよみ\r\n山\r\nやま\r\n";

} // namespace

class TestKeptSettings : public QObject, public WindowDriver {
    Q_OBJECT

    QTemporaryDir config;
    QString file;

    // A window as the program starts it: with its settings file in the
    // configuration folder, listing the files of `listed`.
    void start(const QMap<QString, QByteArray>& listed) {
        openWindow([this, &listed](FakePlatform& platform) {
            platform.keepSettingsIn(file);
            platform.files = listed;
        });
        platform->runDue();
    }
    // The window ended as the exit button ends it.
    void end() {
        button(Role::ExitButton)->click();
        closeWindow();
    }
    QString speed() const { return control<QComboBox>(Role::SpeedBox)->currentText(); }
    QString count() const { return control<QComboBox>(Role::CountBox)->currentText(); }
    bool answersOn() const { return control<QCheckBox>(Role::AnswersCheck)->isChecked(); }
    bool soundOff() const { return control<QCheckBox>(Role::MuteCheck)->isChecked(); }
    QStringList selected() const {
        QStringList names;
        for (const QListWidgetItem* item : control<QListWidget>(Role::FileList)->selectedItems())
            names << item->text();
        return names;
    }

private slots:
    void initTestCase() {
        QVERIFY(config.isValid());
        // The settings file of these starts: where the program keeps it in
        // the configuration folder, here a temporary one.
        file = config.filePath(QStringLiteral("karinam/karinam.ini"));
#ifdef Q_OS_WIN
        // Qt takes the configuration folder of Windows from the system, not
        // from XDG_CONFIG_HOME: the tests' test mode (TemporaryConfig.cpp)
        // keeps the program's file out of the user's folder.
        QVERIFY(KeptSettingsFile().endsWith(QStringLiteral("/qttest/karinam/karinam.ini")));
#else
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        QCOMPARE(KeptSettingsFile(), file);
#endif
    }
    void init() {
        QDir(QFileInfo(file).path()).removeRecursively();
    }
    void cleanup() {
        closeWindow();
    }

    void settingsComeBackAtTheNextStart() {
        start({{QStringLiteral("sums.txt"), kSums}, {QStringLiteral("words.txt"), kWords}});
        const QString defaultSpeed = speed();
        const QString defaultCount = count();
        control<QComboBox>(Role::SpeedBox)->setEditText(QStringLiteral("0.5"));
        control<QComboBox>(Role::CountBox)->setEditText(QStringLiteral("1"));
        load(QStringLiteral("words.txt"));
        control<QCheckBox>(Role::AnswersCheck)->click();
        control<QCheckBox>(Role::MuteCheck)->click();
        QVERIFY(answersOn() && soundOff());
        end();
        QVERIFY(QFileInfo(file).isFile());

        start({{QStringLiteral("sums.txt"), kSums}, {QStringLiteral("words.txt"), kWords}});
        QCOMPARE(speed(), QStringLiteral("0.5"));
        QCOMPARE(count(), QStringLiteral("1"));
        QVERIFY(answersOn());
        QVERIFY(soundOff());
        QCOMPARE(selected(), QStringList{QStringLiteral("words.txt")});
        QVERIFY(button(Role::StartButton)->isEnabled());
        end();

        // A file that went since is neither chosen nor loaded; the
        // settings still come back.
        start({{QStringLiteral("sums.txt"), kSums}});
        QCOMPARE(speed(), QStringLiteral("0.5"));
        QVERIFY(selected().isEmpty());
        QVERIFY(!button(Role::StartButton)->isEnabled());
        QVERIFY(defaultSpeed != speed() && defaultCount != count());
    }

    void windowWithoutSettingsFileWritesNone() {
        openWindow([](FakePlatform& platform) {
            platform.files = {{QStringLiteral("sums.txt"), kSums}};
        });
        control<QComboBox>(Role::SpeedBox)->setEditText(QStringLiteral("0.5"));
        load(QStringLiteral("sums.txt"));
        button(Role::ExitButton)->click();
        closeWindow();
        QVERIFY(!QFileInfo::exists(file));
        QVERIFY(!QFileInfo::exists(QFileInfo(file).path()));
    }

    void brokenSettingsFile_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("garbage bytes") << QByteArray("\xff\xfe\x00[\x01=\x80\n\x00\x00", 10);
        QTest::newRow("no ini at all") << QByteArray("just some text\nwithout=sections=or\n");
        QTest::newRow("speed abc") << QByteArray("[drill]\nspeed=abc\n");
        QTest::newRow("count 10^30")
            << QByteArray("[drill]\ncount=1000000000000000000000000000000\n");
        QTest::newRow("count fraction") << QByteArray("[drill]\ncount=2.5\n");
        QTest::newRow("negative speed") << QByteArray("[drill]\nspeed=-1\n");
        QTest::newRow("speed too long")
            << QByteArray("[drill]\nspeed=" + QByteArray(5000, '1') + "\n");
        QTest::newRow("flags not flags")
            << QByteArray("[drill]\nanswers=7\nsoundOff=@Variant(\\0\\0\\0\\x7f)\n");
        QTest::newRow("list for a speed") << QByteArray("[drill]\nspeed=1, 2, 3\n");
        QTest::newRow("variant of a size") << QByteArray("[drill]\ncount=@Size(3 4)\n");
        QTest::newRow("file a path") << QByteArray("[files]\nfolder=/\nfile=../../etc/passwd\n");
        QTest::newRow("relative folder") << QByteArray("[files]\nfolder=here\nfile=sums.txt\n");
        QTest::newRow("ruby of no choice") << QByteArray("[drill]\nruby=sometimes\n");
        QTest::newRow("ruby a number") << QByteArray("[drill]\nruby=2\n");
    }
    void brokenSettingsFile() {
        QFETCH(QByteArray, bytes);
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QVERIFY(WriteFile(file, bytes));
        start({{QStringLiteral("sums.txt"), kSums}});
        QCOMPARE(speed(), DesignOf(Role::SpeedBox).caption);
        QCOMPARE(count(), DesignOf(Role::CountBox).caption);
        QVERIFY(!answersOn());
        QVERIFY(!soundOff());
        QVERIFY(selected().isEmpty());
        QCOMPARE(window->findChild<QComboBox*>(QStringLiteral("RubyBox"))->currentIndex(),
                 int(RubyShown::Always));
        // And the window still runs and keeps what is changed now.
        control<QComboBox>(Role::SpeedBox)->setEditText(QStringLiteral("0.25"));
        end();
        QCOMPARE(ReadKeptValues(file).speedText, QStringLiteral("0.25"));
    }

    void settingsFileAsTextComesBack() {
        // As a start reads it: the settings as text, written by an earlier
        // run of the program.
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QVERIFY(WriteFile(
            file, "[drill]\nspeed=0\ncount=すべて\nanswers=true\nsoundOff=false\nruby=answer\n"));
        start({{QStringLiteral("sums.txt"), kSums}});
        QCOMPARE(window->findChild<QComboBox*>(QStringLiteral("RubyBox"))->currentIndex(),
                 int(RubyShown::WithAnswer));
        QCOMPARE(speed(), QStringLiteral("0"));
        QCOMPARE(count(), QStringLiteral("すべて"));
        QVERIFY(answersOn());
        QVERIFY(!soundOff());
    }

    void settingsPathNotAFile() {
        // A folder where the settings file should be: nothing read, nothing
        // written, no crash.
        QVERIFY(QDir().mkpath(file));
        start({{QStringLiteral("sums.txt"), kSums}});
        QCOMPARE(speed(), DesignOf(Role::SpeedBox).caption);
        control<QComboBox>(Role::SpeedBox)->setEditText(QStringLiteral("0.25"));
        end();
        QVERIFY(QFileInfo(file).isDir());
    }
};

QTEST_MAIN(TestKeptSettings)
#include "tst_kept_settings.moc"
