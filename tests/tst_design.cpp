// The window as designed: every control's object name, caption, place,
// colours and font, written out here as the design gives them, compared with
// the controls that the window builds from its design table.

#include "support/WindowDriver.h"
#include "window/Design.h"
#include "window/Fonts.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QListWidget>
#include <QTest>

namespace {

enum class Fit { Fixed, ToText };

struct Expected {
    const char* name;
    const char* caption;
    QRect place;
    Fit fit;
    QColor back;
    QColor text;
    QString face;
    qreal points;
    bool boldItalic;
};

const QColor kNone;
const QColor kGreen(0, 128, 0);
const QColor kPale(255, 255, 128);
const QColor kWhite(255, 255, 255);
const QColor kYellow(255, 255, 0);
const QColor kBlue(0, 0, 255);

// clang-format off
const Expected kControls[] = {
    {"Command1", "スタート", {24, 592, 161, 65}, Fit::Fixed, kYellow, kNone, kGothicFace, 20.25, false},
    {"Command2", "終了", {888, 24, 105, 41}, Fit::Fixed, QColor(255, 192, 128), kNone, kGothicFace, 14.25, false},
    {"Command3", "停止／再開", {376, 648, 113, 41}, Fit::Fixed, QColor(255, 192, 128), kNone, kGothicFace, 12, false},
    {"Command4", " ランダム", {200, 592, 161, 65}, Fit::Fixed, kPale, kNone, kGothicFace, 18, false},
    {"Command5(0)", "１問戻る", {496, 656, 57, 33}, Fit::Fixed, QColor(192, 255, 255), kNone, kGothicFace, 9, false},
    {"Command5(1)", "１問進む", {560, 656, 57, 33}, Fit::Fixed, QColor(255, 192, 192), kNone, kGothicFace, 9, false},
    {"Command6", "問題読込", {896, 648, 89, 41}, Fit::Fixed, QColor(128, 255, 128), kNone, kGothicFace, 12, false},
    {"Combo1", "1", {736, 32, 81, 27}, Fit::Fixed, kNone, kNone, kGothicFace, 14.25, false},
    {"Combo2", "すべて", {248, 664, 113, 24}, Fit::Fixed, kNone, kNone, kGothicFace, 12, false},
    {"Check1", "答えあり", {24, 672, 89, 17}, Fit::Fixed, kGreen, kWhite, kGothicFace, 12, false},
    {"Check2", "音なし", {120, 672, 65, 17}, Fit::Fixed, kGreen, kWhite, kGothicFace, 12, false},
    {"File1", "", {632, 588, 257, 102}, Fit::Fixed, QColor(128, 255, 128), kNone, kGothicFace, 12, false},
    {"Picture1", "", {16, 72, 977, 505}, Fit::Fixed, kPale, QColor(0, 0, 0), kGothicFace, 48, false},
    {"Label1", "カリナム", {16, 16, 225, 48}, Fit::ToText, QColor(0, 255, 0), kBlue, kGothicFace, 36, false},
    {"Label3", "問題数", {200, 672, 48, 16}, Fit::ToText, kGreen, kWhite, kGothicFace, 12, false},
    {"Label4", "　問題ファイルを選んで，読み込みましょう。", {896, 590, 97, 46}, Fit::Fixed, kGreen, kWhite, kGothicFace, 11.25, false},
    {"Label5", "Speed", {744, 12, 70, 19}, Fit::ToText, kGreen, kWhite, kGothicFace, 14.25, true},
    {"Label6", "停止中", {384, 608, 105, 25}, Fit::Fixed, kGreen, kYellow, kGothicFace, 15.75, false},
    {"Label7", "第　　問から", {512, 632, 83, 16}, Fit::ToText, kGreen, kYellow, kGothicFace, 12, false},
    {"Label2(0)", "さあ! 学習を始めよう!", {8, 160, 961, 113}, Fit::Fixed, kPale, kNone, kMinchoFace, 80.25, false},
    {"Label2(1)", " 問題ファイルを読み込んで「スタート」だ！", {16, 336, 953, 73}, Fit::Fixed, kPale, kNone, kMinchoFace, 39.75, false},
    {"mon(0)", "", {20, 144, 544, 64}, Fit::ToText, kPale, kNone, kRowFace, 48, false},
    {"mon(1)", "", {15, 116, 961, 89}, Fit::Fixed, kNone, kNone, kRowFace, 48, false},
    {"mon(2)", "", {15, 178, 544, 64}, Fit::ToText, kNone, kNone, kRowFace, 48, false},
    {"mon(3)", "", {12, 136, 961, 41}, Fit::Fixed, kNone, kNone, kRowFace, 24, false},
    {"kota(0)", "", {20, 344, 192, 64}, Fit::ToText, kPale, kBlue, kRowFace, 48, false},
    {"kota(1)", "", {16, 316, 160, 64}, Fit::ToText, kNone, kBlue, kRowFace, 48, false},
    {"kota(2)", "", {15, 378, 192, 64}, Fit::ToText, kNone, kBlue, kRowFace, 48, false},
    {"kota(3)", "", {12, 336, 959, 41}, Fit::Fixed, kNone, kBlue, kRowFace, 24, false},
    // Not one of the 29 of the first design: the notices, under the answer rows.
    {"Notice", "", {16, 450, 945, 50}, Fit::Fixed, kNone, QColor(176, 0, 0), kGothicFace, 14.25, false},
};
// clang-format on

} // namespace

class TestDesign : public QObject, WindowDriver {
    Q_OBJECT

private slots:
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void theDesignTableHoldsEveryControlOnce() {
        QStringList designed;
        for (const ControlDesign& design : WindowDesign())
            designed << design.objectName;
        QStringList expected;
        for (const Expected& control : kControls)
            expected << QString::fromUtf8(control.name);
        designed.sort();
        expected.sort();
        QCOMPARE(designed, expected);
        QCOMPARE(designed.size(), 29 + 1);
    }

    void everyControlAsDesigned_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(kControls)); ++i)
            QTest::newRow(kControls[i].name) << i;
    }
    void everyControlAsDesigned() {
        QFETCH(int, index);
        const Expected& expected = kControls[index];
        const QString name = QString::fromUtf8(expected.name);
        const QList<QWidget*> found = window->findChildren<QWidget*>(name);
        QCOMPARE(found.size(), 1);
        QWidget* widget = found.first();

        // A control that fits its text keeps its left and top; its size is its
        // caption's.
        if (expected.fit == Fit::Fixed)
            QCOMPARE(widget->geometry(), expected.place);
        else
            QCOMPARE(widget->pos(), expected.place.topLeft());

        const QString caption = QString::fromUtf8(expected.caption);
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            QCOMPARE(button->text(), caption);
        else if (auto* box = qobject_cast<QComboBox*>(widget))
            QCOMPARE(box->currentText(), caption);
        else if (auto* label = qobject_cast<QLabel*>(widget); label && !caption.isEmpty())
            QCOMPARE(label->text(), caption);

        // Buttons keep their face colour in a style sheet, so that no desktop
        // theme changes it; the file list fills with the base colour; others
        // fill with their background role.
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            QVERIFY(button->styleSheet().contains(expected.back.name()));
        } else if (qobject_cast<QListWidget*>(widget)) {
            QCOMPARE(widget->palette().color(QPalette::Base), expected.back);
        } else if (expected.back.isValid()) {
            QVERIFY(widget->autoFillBackground());
            QCOMPARE(widget->palette().color(widget->backgroundRole()), expected.back);
        } else {
            QVERIFY(!widget->autoFillBackground());
        }
        if (expected.text.isValid())
            QCOMPARE(widget->palette().color(QPalette::WindowText), expected.text);

        QCOMPARE(widget->font().family(), expected.face);
        QCOMPARE(widget->font().pointSizeF(), expected.points);
        QCOMPARE(widget->font().bold(), expected.boldItalic);
        QCOMPARE(widget->font().italic(), expected.boldItalic);
    }

    void countAndSpeedLists() {
        const auto items = [this](Role role) {
            const QComboBox* box = control<QComboBox>(role);
            QStringList list;
            for (int i = 0; i < box->count(); ++i)
                list << box->itemText(i);
            return list;
        };
        QCOMPARE(items(Role::SpeedBox), QStringList({"0.2", "0.5", " 1", "1.5", " 2", " 5"}));
        // すべて can be chosen again once another count was.
        QCOMPARE(items(Role::CountBox), QStringList({"すべて", "10", "20", "25", "50", "100"}));
    }
};

QTEST_MAIN(TestDesign)
#include "tst_design.moc"
