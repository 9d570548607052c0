// The window as its design table describes it: every control that the
// window builds against its row of the table, and a few rows pinned to the
// values of the design, so that a slip in the table itself shows too.

#include "paint/Design.h"
#include "paint/Fonts.h"
#include "support/WindowDriver.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QListWidget>
#include <QTest>

class TestDesign : public QObject, WindowDriver {
    Q_OBJECT

    QStringList items(Role role) const {
        const QComboBox* box = control<QComboBox>(role);
        QStringList list;
        for (int i = 0; i < box->count(); ++i)
            list << box->itemText(i);
        return list;
    }

private slots:
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    // Outside tools reach the controls by these names: each is built once.
    void objectNamesAreTheFixedOnes() {
        QStringList designed;
        for (const ControlDesign& design : WindowDesign())
            designed << design.objectName;
        designed.sort();
        QStringList fixed{"Command1",    "Command2", "Command3", "Command4", "Command5(0)",
                          "Command5(1)", "Command6", "Combo1",   "Combo2",   "Check1",
                          "Check2",      "File1",    "Picture1", "Label1",   "Label3",
                          "Label4",      "Label5",   "Label6",   "Label7",   "Label2(0)",
                          "Label2(1)",   "mon(0)",   "mon(1)",   "mon(2)",   "mon(3)",
                          "kota(0)",     "kota(1)",  "kota(2)",  "kota(3)",  "Notice"};
        fixed.sort();
        QCOMPARE(designed, fixed);
        QCOMPARE(window->objectName(), QString("Form1"));
        QCOMPARE(window->windowTitle(), QString("【 カリナム 】  by q.Vellor"));
    }

    void everyControlAsItsRow_data() {
        QTest::addColumn<Role>("role");
        for (const ControlDesign& design : WindowDesign())
            QTest::newRow(qPrintable(design.objectName)) << design.role;
    }
    void everyControlAsItsRow() {
        QFETCH(Role, role);
        const ControlDesign& design = DesignOf(role);
        const QList<QWidget*> found = window->findChildren<QWidget*>(design.objectName);
        QCOMPARE(found.size(), 1);
        QWidget* widget = found.first();
        QCOMPARE(widget, control<QWidget>(role));
        QCOMPARE(widget->parentWidget()->objectName() == QStringLiteral("Picture1"),
                 design.onBoard);

        // A control that fits its text keeps its left and top; its size is
        // its caption's.
        if (design.sizing == Sizing::FitsText)
            QCOMPARE(widget->pos(), design.place.topLeft());
        else
            QCOMPARE(widget->geometry(), design.place);

        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            QCOMPARE(button->text(), design.caption);
        else if (auto* box = qobject_cast<QComboBox*>(widget))
            QCOMPARE(box->currentText(), design.caption);
        else if (auto* label = qobject_cast<QLabel*>(widget); label && !design.caption.isEmpty())
            QCOMPARE(label->text(), design.caption);

        // Buttons keep their face colour in a style sheet, so that no desktop
        // theme changes it; the file list fills with the base colour; others
        // fill with their background role.
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            QVERIFY(button->styleSheet().contains(design.back.name()));
        } else if (qobject_cast<QListWidget*>(widget)) {
            QCOMPARE(widget->palette().color(QPalette::Base), design.back);
        } else if (design.back.isValid()) {
            QVERIFY(widget->autoFillBackground());
            QCOMPARE(widget->palette().color(widget->backgroundRole()), design.back);
        } else {
            QVERIFY(!widget->autoFillBackground());
        }
        if (design.text.isValid())
            QCOMPARE(widget->palette().color(QPalette::WindowText), design.text);

        const QString face = design.face == Face::Brush    ? kRowFace
                             : design.face == Face::Mincho ? kMinchoFace
                                                           : kGothicFace;
        QCOMPARE(widget->font().family(), face);
        QCOMPARE(widget->font().pointSizeF(), design.points);
        QCOMPARE(widget->font().bold(), design.bold);
        QCOMPARE(widget->font().italic(), design.italic);
    }

    // A few rows as the design gives them, against a slip in the table.
    void pinnedRows() {
        const ControlDesign& start = DesignOf(Role::StartButton);
        QCOMPARE(start.caption, QString("スタート"));
        QCOMPARE(start.place, QRect(24, 592, 161, 65));
        QCOMPARE(start.back, QColor(255, 255, 0));
        QCOMPARE(start.points, 20.25);
        QCOMPARE(DesignOf(Role::RandomButton).caption, QString(" ランダム"));
        QCOMPARE(DesignOf(Role::Board).place, QRect(16, 72, 977, 505));
        QCOMPARE(DesignOf(Role::QuestionMain).place, QRect(20, 144, 544, 64));
        QCOMPARE(DesignOf(Role::AnswerExponent).place, QRect(12, 336, 959, 41));
        QCOMPARE(DesignOf(Role::AnswerExponent).points, 24.0);
        QCOMPARE(DesignOf(Role::ResumeLabel).caption, QString("第\u3000\u3000問から"));
        QCOMPARE(DesignOf(Role::SpeedLabel).bold && DesignOf(Role::SpeedLabel).italic, true);
        QCOMPARE(BoardHeaderDesign().number.points, 55);
        QCOMPARE(BoardHeaderDesign().number.at, QPoint(50, 5));
        QCOMPARE(BoardHeaderDesign().total.points, 25);
        QCOMPARE(BoardHeaderDesign().total.at, QPoint(800, 35));
    }

    void countAndSpeedLists() {
        QCOMPARE(items(Role::SpeedBox), QStringList({"0.2", "0.5", " 1", "1.5", " 2", " 5"}));
        // すべて can be chosen again once another count was.
        QCOMPARE(items(Role::CountBox), QStringList({"すべて", "10", "20", "25", "50", "100"}));
    }
};

QTEST_MAIN(TestDesign)
#include "tst_design.moc"
