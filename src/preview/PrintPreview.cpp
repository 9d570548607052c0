/*
 * Builds a print preview dialog around a printer set up for the page, and repaints the pages
 * whenever a choice in the tool bar changes. The choices live in small shared objects: the
 * handlers of the controls write them and then ask the preview to update, which emits
 * paintRequested, whose handler reads them and calls PaintPages. The printer must outlive the
 * preview, so an object owned by the dialog holds it. Controls are filled and set before their
 * signals are connected, so that setting up causes no repaint.
 */
#include "preview/PrintPreview.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>

#include <memory>
#include <utility>

namespace {

// Keeps the dialog's printer for as long as the dialog lives. Made after
// the dialog's own children, it is deleted after them, and so after the
// preview that paints on the printer.
class PrinterKeeper : public QObject {
public:
    PrinterKeeper(std::unique_ptr<QPrinter> printer, QObject* parent)
        : QObject(parent), printer(std::move(printer)) {}

private:
    std::unique_ptr<QPrinter> printer;
};

// Cards need the long edge because CardCell mirrors the columns of a back page: card 0 stands in
// the left column in front and in the right one behind, which is the same place on the sheet once
// it is turned. A worksheet page has no such back.
void setDuplex(QPrinter& printer, PrintKind kind) {
    printer.setDuplex(kind == PrintKind::Cards ? QPrinter::DuplexLongSide : QPrinter::DuplexNone);
}

} // namespace

QPrintPreviewDialog* OpenPrintPreview(QWidget* parent, const QuestionBank& bank,
                                      const QString& name, PrintKind kind,
                                      const QStringList& notices, const QuestionBank& marked,
                                      RubyShown ruby) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    SetPrintPage(*printer);
    // PaintPages measures from the corner of the paper and keeps its own margins, so the painter's
    // origin must be there too.
    printer->setFullPage(true);
    printer->setDocName(name);
    printer->setCreator(QStringLiteral("カリナム"));
    setDuplex(*printer, kind);
    auto* dialog = new QPrintPreviewDialog(printer.get(), parent);
    // Taken before the move below, which leaves `printer` null; the layout handler still needs the
    // device.
    QPrinter* device = printer.get();
    new PrinterKeeper(std::move(printer), dialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(
        QCoreApplication::translate("PrintPreview", "印刷プレビュー　%1").arg(name));

    // The layout chosen, shared by the painting and the choice.
    const auto chosen = std::make_shared<PrintKind>(kind);
    // The handlers run after this function has returned, so what they share is owned jointly by
    // their captures; references to locals would dangle.
    const auto sheet = std::make_shared<SheetOptions>();
    sheet->ruby = ruby;
    const auto markedOnly = std::make_shared<bool>(false);
    // The banks are captured by value, so the pages can be painted again at any time while the
    // dialog is open, whatever becomes of the caller's banks.
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
                     [bank, marked, markedOnly, chosen, sheet](QPrinter* target) {
                         QPainter painter(target);
                         PaintPages(painter, *target, *markedOnly ? marked : bank, *chosen,
                                    *sheet);
                     });

    auto* choice = new QComboBox(dialog);
    choice->setObjectName(kPrintLayoutChoice);
    choice->addItem(QCoreApplication::translate("PrintPreview", "問題カード"),
                    int(PrintKind::Cards));
    choice->addItem(QCoreApplication::translate("PrintPreview", "プリント"), int(PrintKind::Sheet));
    choice->setCurrentIndex(kind == PrintKind::Cards ? 0 : 1);
    choice->setToolTip(QCoreApplication::translate(
        "PrintPreview", "問題カード：A4 に 8 枚、裏に答え"
                        "（長い辺でとじる両面印刷）。"
                        "プリント：20 問ずつの問題と、そのあとに解答。"));
    auto* preview = dialog->findChild<QPrintPreviewWidget*>();

    auto* pages = new QComboBox(dialog);
    pages->setObjectName(kPrintSheetPages);
    pages->addItem(QObject::tr("問題と解答"), int(SheetPages::Both));
    pages->addItem(QObject::tr("問題だけ"), int(SheetPages::Questions));
    pages->addItem(QObject::tr("解答だけ"), int(SheetPages::Answers));
    auto* perPage = new QComboBox(dialog);
    perPage->setObjectName(kPrintPerPage);
    for (const int count : kSheetPerPageChoices)
        perPage->addItem(QObject::tr("1ページ %1 問").arg(count), count);
    perPage->setCurrentIndex(perPage->findData(sheet->perPage));
    perPage->setToolTip(
        QObject::tr("長い問題は欄が広がるので、そのページの問題は少なくなります。"));
    // Reads both boxes whichever of them changed, so one handler serves both signals.
    const auto sheetChanged = [pages, perPage, sheet, preview] {
        sheet->pages = SheetPages(pages->currentData().toInt());
        sheet->perPage = perPage->currentData().toInt();
        if (preview)
            preview->updatePreview();
    };
    QObject::connect(pages, &QComboBox::currentIndexChanged, dialog, sheetChanged);
    QObject::connect(perPage, &QComboBox::currentIndexChanged, dialog, sheetChanged);
    pages->setEnabled(kind == PrintKind::Sheet);
    perPage->setEnabled(kind == PrintKind::Sheet);

    auto* again = new QCheckBox(
        QCoreApplication::translate("PrintPreview", "「もう一度」の問題だけ"), dialog);
    again->setObjectName(kPrintMarkedOnly);
    // With no marked pair the box can't be ticked, so the painting never switches to an empty
    // bank.
    again->setEnabled(marked.pairCount() > 0);
    again->setToolTip(QCoreApplication::translate(
        "PrintPreview", "M で「もう一度」の印をつけた問題だけを、カードにもプリントにもします。"));
    QObject::connect(again, &QCheckBox::toggled, dialog, [markedOnly, preview](bool on) {
        *markedOnly = on;
        if (preview)
            preview->updatePreview();
    });

    // The layout is stored before the update, since the repaint reads it. `sheet` is left alone,
    // so going to the cards and back keeps the worksheet's choices.
    QObject::connect(choice, &QComboBox::currentIndexChanged, dialog,
                     [choice, chosen, device, preview, pages, perPage](int index) {
                         *chosen = PrintKind(choice->itemData(index).toInt());
                         setDuplex(*device, *chosen);
                         pages->setEnabled(*chosen == PrintKind::Sheet);
                         perPage->setEnabled(*chosen == PrintKind::Sheet);
                         if (preview)
                             preview->updatePreview();
                     });
    // The choice heads the dialog's tool bar, which Qt's dialog makes as its
    // one QToolBar.
    if (auto* tools = dialog->findChild<QToolBar*>()) {
        const QList<QAction*> actions = tools->actions();
        // Each insertion goes before this same action, so the controls end up in the order of the
        // calls. With a null action Qt appends them instead.
        QAction* first = actions.isEmpty() ? nullptr : actions.first();
        tools->insertWidget(first, choice);
        tools->insertWidget(first, pages);
        tools->insertWidget(first, perPage);
        tools->insertWidget(first, again);
        tools->insertSeparator(first);
    }
    // The notices stand between the tool bar and the pages, in the dialog's
    // one box layout.
    auto* box = qobject_cast<QBoxLayout*>(dialog->layout());
    if (!notices.isEmpty() && box && preview) {
        auto* line = new QLabel(notices.join(QString()), dialog);
        line->setObjectName(kPrintNotices);
        line->setWordWrap(true);
        QPalette red = line->palette();
        red.setColor(QPalette::WindowText, QColor(200, 0, 0));
        line->setPalette(red);
        // The index is -1 when the preview is not directly in this layout; the line then goes to
        // the top.
        const int at = box->indexOf(preview);
        box->insertWidget(at < 0 ? 0 : at, line);
    }
    // Returns at once, with the dialog shown. Closing it deletes it, so a caller must not keep the
    // returned pointer beyond that.
    dialog->open();
    return dialog;
}
