// The file list's view, which places its rows by arithmetic: it draws and
// answers the keys as Qt's own list does, and a change in a list of 100,000
// rows asks the model about the rows it shows, not about every row.

#include "window/UniformRows.h"

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QStringListModel>
#include <QTest>

#include <memory>

namespace {

// A model of many rows that counts the indexes asked of it.
class CountingModel : public QStringListModel {
public:
    using QStringListModel::QStringListModel;
    mutable qint64 asked = 0;
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override {
        ++asked;
        return QStringListModel::index(row, column, parent);
    }
};

template <class List> void fillList(List& list) {
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    list.resize(200, 130);
    QPalette palette = list.palette();
    palette.setColor(QPalette::Base, QColor(128, 255, 128));
    list.setPalette(palette);
    for (int i = 0; i < 40; ++i)
        list.addItem(QStringLiteral("問題%1.txt").arg(i, 2, 10, QLatin1Char('0')));
    // Greyed and not to be chosen, as an entry that does not answer.
    for (const int row : {3, 4, 20}) {
        QListWidgetItem* item = list.item(row);
        item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    }
}

} // namespace

class TestUniformRows : public QObject {
    Q_OBJECT

    std::unique_ptr<QListWidget> plain;
    std::unique_ptr<UniformRows<QListWidget>> uniform;

    void openBoth() {
        plain = std::make_unique<QListWidget>();
        plain->setUniformItemSizes(true);
        uniform = std::make_unique<UniformRows<QListWidget>>();
        fillList(*plain);
        fillList(*uniform);
        for (QListWidget* list : both()) {
            list->show();
            QVERIFY(QTest::qWaitForWindowExposed(list));
        }
    }

    QList<QListWidget*> both() const { return {plain.get(), uniform.get()}; }

    // Each list as it looks in the active window with the focus.
    static QImage shot(QListWidget& list) {
        list.activateWindow();
        list.setFocus();
        if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == &list; }))
            return {};
        return list.grab().toImage();
    }

private slots:
    void cleanup() {
        plain.reset();
        uniform.reset();
    }

    // Pixel for pixel as Qt's list: rows, the greyed rows, the chosen row
    // with the focus, and scrolled so that a row is at the top.
    void drawsAsQtsList() {
        openBoth();
        QVERIFY(!shot(*plain).isNull());
        QCOMPARE(shot(*uniform), shot(*plain));
        for (QListWidget* list : both()) {
            list->setFocus();
            list->setCurrentRow(2);
        }
        QCOMPARE(shot(*uniform), shot(*plain));
        for (QListWidget* list : both())
            list->scrollToItem(list->item(18), QAbstractItemView::PositionAtTop);
        QCOMPARE(uniform->indexAt(QPoint(0, 0)).row(), 18);
        QCOMPARE(shot(*uniform), shot(*plain));
        for (QListWidget* list : both())
            list->scrollToItem(list->item(39));
        QCOMPARE(shot(*uniform), shot(*plain));
    }

    void keysMoveAsInQtsList_data() { // NOLINT(readability-identifier-naming): QtTest's name
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::newRow("down over two greyed rows") << 2 << int(Qt::Key_Down);
        QTest::newRow("up over two greyed rows") << 5 << int(Qt::Key_Up);
        QTest::newRow("down at the end") << 39 << int(Qt::Key_Down);
        QTest::newRow("up at the start") << 0 << int(Qt::Key_Up);
        QTest::newRow("page down") << 0 << int(Qt::Key_PageDown);
        QTest::newRow("page down onto a greyed row") << 14 << int(Qt::Key_PageDown);
        QTest::newRow("page down near the end") << 36 << int(Qt::Key_PageDown);
        QTest::newRow("page up") << 30 << int(Qt::Key_PageUp);
        QTest::newRow("page up near the start") << 5 << int(Qt::Key_PageUp);
        QTest::newRow("end") << 7 << int(Qt::Key_End);
        QTest::newRow("home") << 7 << int(Qt::Key_Home);
    }

    // The keys choose the same row as in Qt's list, and it is in view.
    void keysMoveAsInQtsList() {
        QFETCH(int, from);
        QFETCH(int, key);
        openBoth();
        for (QListWidget* list : both()) {
            list->activateWindow();
            list->setFocus();
            list->setCurrentRow(from);
            QTest::keyClick(list, Qt::Key(key));
        }
        QCOMPARE(uniform->currentRow(), plain->currentRow());
        QCOMPARE(uniform->selectedItems(), QList<QListWidgetItem*>{uniform->currentItem()});
        QVERIFY(
            uniform->viewport()->rect().contains(uniform->visualItemRect(uniform->currentItem())));
        QCOMPARE(shot(*uniform), shot(*plain));
    }

    // A click chooses the row under it; a greyed row is not chosen.
    void aClickChoosesItsRow() {
        openBoth();
        const QRect row7 = uniform->visualItemRect(uniform->item(7));
        QTest::mouseClick(uniform->viewport(), Qt::LeftButton, {}, row7.center());
        QCOMPARE(uniform->currentRow(), 7);
        const QRect row4 = uniform->visualItemRect(uniform->item(4));
        QTest::mouseClick(uniform->viewport(), Qt::LeftButton, {}, row4.center());
        QCOMPARE(uniform->selectedItems().first()->text(), QString("問題07.txt"));
    }

    // A row inserted into 100,000, laid out and painted, asks the model for
    // the rows shown, not for every row.
    void aChangeCostsTheRowsShown() {
        QStringList names;
        for (int i = 0; i < 100'000; ++i)
            names.append(QStringLiteral("f%1.txt").arg(i, 6, 10, QLatin1Char('0')));
        CountingModel model(names);
        UniformRows<QListView> view;
        view.setModel(&model);
        view.resize(200, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.scrollTo(model.index(50'000, 0), QAbstractItemView::PositionAtTop);
        (void)view.grab();
        model.asked = 0;
        model.insertRows(10, 1);
        model.removeRows(70'000, 1);
        QApplication::processEvents();
        (void)view.grab();
        QVERIFY2(model.asked < 1'000, qPrintable(QString::number(model.asked)));
        QCOMPARE(view.indexAt(QPoint(0, 0)).row(), 50'000);
    }
};

QTEST_MAIN(TestUniformRows)
#include "tst_uniform_rows.moc"
