#pragma once

#include <QAbstractItemDelegate>
#include <QAbstractItemModel>
#include <QEvent>
#include <QHoverEvent>
#include <QItemSelection>
#include <QListView>
#include <QPaintEvent>
#include <QPainter>
#include <QPersistentModelIndex>
#include <QScrollBar>
#include <QStyleOptionViewItem>

#include <algorithm>
#include <climits>

/// A list view (`List`: QListView or QListWidget) whose rows are all of one
/// size and are placed by arithmetic: row r is at r × the row's height. It is
/// the file list of the window and of the teacher's view, which may hold
/// 100,000 names while the folder churns and a drill runs.
///
/// Qt's own list view, even with uniform item sizes, goes through every row
/// of the model at each layout (a model index and a look for hidden rows a
/// row, some 100 ns), and asks for a whole layout at every inserted or
/// removed row: 10 ms of the window's thread per change at 100,000 names.
/// Here a layout measures one row (the last, as Qt does for uniform sizes)
/// and sets the scroll bars; the rectangles, the row under a point, the
/// keys' moves, the selection by a rectangle and the paint are reckoned from
/// the model's row count and that height, and the paint asks only the rows
/// that it shows. So a change costs what the model does with it, not the
/// folder. QListView's own layout is never run: its bookkeeping stays empty.
///
/// What it draws and how it answers are QListView's in list mode, top to
/// bottom, without wrapping, spacing or grid: the same item rectangles (as
/// wide as the viewport, or the measured row if that is wider), the same
/// states and colours for the delegate, scrolling per item or per pixel, the
/// keys skipping rows that are not enabled. It does not do icon mode, hidden
/// rows, wrapping, spacing, a grid, dragging or right-to-left placement; the
/// file lists use none of them.
template <class List> class UniformRows final : public List {
public:
    explicit UniformRows(QWidget* parent = nullptr) : List(parent) {
        List::setUniformItemSizes(true);
        // Scrolled in pixels, which QListView's own scrollTo (that of
        // QListWidget::scrollToItem) reckons from visualRect alone, and kept
        // to whole rows, so that the top row is never cut, as in Qt's list
        // scrolled per item.
        List::setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        QScrollBar* bar = List::verticalScrollBar();
        QObject::connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
            const int h = rowHeight();
            if (h > 0 && value % h != 0)
                bar->setValue(std::min(bar->maximum(), (value / h + 1) * h));
        });
    }

    void doItemsLayout() override {
        // The size of one row stands for all; a change of font or style
        // comes here too, so it is measured again.
        const auto oldState = List::state();
        List::setState(QAbstractItemView::ExpandingState);
        measured = QSize();
        // Past QListView's layout, which would go through every row.
        QAbstractItemView::doItemsLayout(); // NOLINT(bugprone-parent-virtual-call)
        List::setState(oldState);
    }

    QRect visualRect(const QModelIndex& index) const override {
        if (!isRow(index))
            return {};
        return rowRect(index.row());
    }

    QModelIndex indexAt(const QPoint& point) const override {
        const int row = rowAtY(point.y() + verticalOffset());
        if (row < 0 || !rowRect(row).contains(point))
            return {};
        return indexOf(row);
    }

protected:
    void rowsInserted(const QModelIndex& parent, int start, int end) override {
        List::rowsInserted(parent, start, end);
        // A layout is cheap: it is done at once, so that the scroll bars
        // are right for what is painted or grabbed before the event loop
        // turns, as they are with Qt's list, which lays out when asked.
        List::executeDelayedItemsLayout();
    }

    int horizontalOffset() const override {
        const QScrollBar* bar = List::horizontalScrollBar();
        return List::isRightToLeft() ? bar->maximum() - bar->value() : bar->value();
    }

    int verticalOffset() const override { return List::verticalScrollBar()->value(); }

    void updateGeometries() override {
        QScrollBar* across = List::horizontalScrollBar();
        QScrollBar* down = List::verticalScrollBar();
        const int rows = rowCount();
        const int h = rowHeight();
        if (List::geometry().isEmpty() || rows <= 0 || h <= 0) {
            across->setRange(0, 0);
            down->setRange(0, 0);
        } else {
            const QSize view = List::viewport()->size();
            const int width = measured.width();
            across->setSingleStep(std::max(1, width));
            across->setPageStep(view.width());
            across->setRange(0, List::horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                                    ? 0
                                    : std::max(0, width - view.width()));
            // As Qt's list scrolled per item: a page and a step are whole
            // rows, and the last row can come to the top of a page.
            const qint64 height = qint64(rows) * h;
            const qint64 over = std::max<qint64>(0, height - view.height());
            down->setSingleStep(h);
            down->setPageStep(std::max(h, view.height() / h * h));
            down->setRange(0, int(std::min<qint64>((over + h - 1) / h * h, INT_MAX / 2)));
        }
        // Past QListView's, which sets the scroll bars from its own layout.
        QAbstractItemView::updateGeometries(); // NOLINT(bugprone-parent-virtual-call)
    }

    void scrollContentsBy(int /*dx*/, int /*dy*/) override {
        // The paint asks only the rows shown, so a scroll repaints them.
        List::viewport()->update();
    }

    QModelIndex moveCursor(QAbstractItemView::CursorAction action,
                           Qt::KeyboardModifiers /*modifiers*/) override {
        const int rows = rowCount();
        const QModelIndex current = List::currentIndex();
        if (!isRow(current)) {
            for (int row = 0; row < rows; ++row)
                if (enabled(row))
                    return indexOf(row);
            return {};
        }
        const int row = current.row();
        const int h = rowHeight();
        if (h <= 0)
            return current;
        const int view = List::viewport()->height();
        const qint64 contents = qint64(rows) * h;
        // As Qt's list: a page moves by the rows shown less one, and a step
        // passes over rows that are not enabled.
        qint64 top = qint64(row) * h;
        switch (action) {
        case QAbstractItemView::MovePageUp:
            top = std::max<qint64>(h, top - view + 2 * qint64(h));
            [[fallthrough]];
        case QAbstractItemView::MovePrevious:
        case QAbstractItemView::MoveUp:
            for (;;) {
                top -= h;
                const qint64 bottom = top + h - 1;
                if (bottom <= 0)
                    return current;
                for (qint64 r = std::min<qint64>(bottom / h, rows - 1);
                     r >= std::max<qint64>(top, 0) / h; --r)
                    if (r != row && enabled(int(r)))
                        return indexOf(int(r));
            }
        case QAbstractItemView::MovePageDown:
            top += view - 2 * h;
            if (top + h - 1 > contents - h)
                top = contents - 2 * qint64(h) + 1;
            [[fallthrough]];
        case QAbstractItemView::MoveNext:
        case QAbstractItemView::MoveDown:
            for (;;) {
                top += h;
                if (top >= contents)
                    return current;
                const qint64 bottom = std::min(top + h - 1, contents);
                for (qint64 r = std::max<qint64>(top, 0) / h; r <= bottom / h && r < rows; ++r)
                    if (r != row && enabled(int(r)))
                        return indexOf(int(r));
            }
        case QAbstractItemView::MoveHome:
            return indexOf(0);
        case QAbstractItemView::MoveEnd:
            return indexOf(rows - 1);
        case QAbstractItemView::MoveLeft:
        case QAbstractItemView::MoveRight:
            return current;
        }
        return current;
    }

    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override {
        QItemSelectionModel* selections = List::selectionModel();
        if (!selections)
            return;
        QItemSelection selection;
        const int first = rowAtY(rect.top() + verticalOffset());
        if (rect.width() == 1 && rect.height() == 1) {
            if (first >= 0 && enabled(first))
                selection.select(indexOf(first), indexOf(first));
        } else {
            const int last = rowAtY(rect.bottom() + verticalOffset());
            if (first >= 0 && last >= 0 && enabled(first) && enabled(last))
                selection.select(indexOf(std::min(first, last)), indexOf(std::max(first, last)));
        }
        selections->select(selection, command);
    }

    QRegion visualRegionForSelection(const QItemSelection& selection) const override {
        // Only what the viewport shows: a selection of 100,000 rows is one
        // rectangle, clipped.
        QRegion region;
        const int h = rowHeight();
        if (h <= 0)
            return region;
        const QRect view = List::viewport()->rect();
        const int shownFirst = std::max(0, rowAtYUnbounded(verticalOffset()));
        const int shownLast = rowAtYUnbounded(verticalOffset() + view.height() - 1);
        for (const QItemSelectionRange& range : selection) {
            if (!range.isValid() || range.parent() != List::rootIndex())
                continue;
            const int top = std::max(range.top(), shownFirst);
            const int bottom = std::min(range.bottom(), shownLast);
            if (top <= bottom)
                region += rowRect(top).united(rowRect(bottom));
        }
        return region;
    }

    bool event(QEvent* event) override {
        const bool taken = List::event(event);
        // A new style sets the scroll mode that it prefers.
        if (event->type() == QEvent::StyleChange)
            List::setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        return taken;
    }

    bool viewportEvent(QEvent* event) override {
        // The row under the mouse, which Qt keeps to itself, for the paint's
        // hover state.
        switch (event->type()) {
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
            hover = indexAt(static_cast<QHoverEvent*>(event)->position().toPoint());
            break;
        case QEvent::HoverLeave:
        case QEvent::Leave:
            hover = QPersistentModelIndex();
            break;
        default:
            break;
        }
        return List::viewportEvent(event);
    }

    void paintEvent(QPaintEvent* event) override {
        // QListView's paint of list mode, for the rows in the paint's
        // rectangle only. A layout left for later is done first, as Qt's
        // list does, so that what is shown has its scroll bars.
        List::executeDelayedItemsLayout();
        const int h = rowHeight();
        if (h <= 0 || !List::itemDelegate())
            return;
        QStyleOptionViewItem option;
        List::initViewItemOption(&option);
        QPainter painter(List::viewport());
        const QRect area = event->rect();
        const int first = std::max(0, rowAtYUnbounded(area.top() + verticalOffset()));
        const int last =
            std::min(rowCount() - 1, rowAtYUnbounded(area.bottom() + verticalOffset()));
        const QModelIndex current = List::currentIndex();
        const QAbstractItemModel* model = List::model();
        const QItemSelectionModel* selections = List::selectionModel();
        const bool focus = (List::hasFocus() || List::viewport()->hasFocus()) && current.isValid();
        const QStyle::State state = option.state;
        const bool viewEnabled = (state & QStyle::State_Enabled) != 0;
        const int widest = std::max(List::viewport()->width(), measured.width());
        for (int row = first; row <= last; ++row) {
            const QModelIndex index = indexOf(row);
            option.rect = rowRect(row);
            option.rect.setWidth(std::min(widest, option.rect.width()));
            option.state = state;
            if (selections && selections->isSelected(index))
                option.state |= QStyle::State_Selected;
            if (viewEnabled) {
                QPalette::ColorGroup group = QPalette::Normal;
                if (!(model->flags(index) & Qt::ItemIsEnabled)) {
                    option.state &= ~QStyle::State_Enabled;
                    group = QPalette::Disabled;
                }
                option.palette.setCurrentColorGroup(group);
            }
            if (focus && current == index) {
                option.state |= QStyle::State_HasFocus;
                if (List::state() == QAbstractItemView::EditingState)
                    option.state |= QStyle::State_Editing;
            }
            option.state.setFlag(QStyle::State_MouseOver, index == hover);
            option.features.setFlag(QStyleOptionViewItem::Alternate,
                                    List::alternatingRowColors() && (row & 1) != 0);
            List::itemDelegateForIndex(index)->paint(&painter, option, index);
        }
    }

private:
    mutable QSize measured;
    QPersistentModelIndex hover;

    int rowCount() const {
        const QAbstractItemModel* model = List::model();
        return model ? model->rowCount(List::rootIndex()) : 0;
    }

    QModelIndex indexOf(int row) const {
        return List::model()->index(row, List::modelColumn(), List::rootIndex());
    }

    bool isRow(const QModelIndex& index) const {
        return index.isValid() && index.model() == List::model() &&
               index.parent() == List::rootIndex() && index.column() == List::modelColumn();
    }

    bool enabled(int row) const {
        return (List::model()->flags(indexOf(row)) & Qt::ItemIsEnabled) != 0;
    }

    /// The height of every row, measured on the last row as Qt's list does
    /// with uniform item sizes; 0 with no rows.
    int rowHeight() const {
        if (measured.isEmpty()) {
            const int rows = rowCount();
            if (rows <= 0)
                return 0;
            const QModelIndex sample = indexOf(rows - 1);
            QStyleOptionViewItem option;
            List::initViewItemOption(&option);
            option.rect = QRect(QPoint(0, 0), List::viewport()->size());
            if (const QAbstractItemDelegate* delegate = List::itemDelegateForIndex(sample))
                measured = delegate->sizeHint(option, sample);
        }
        return std::max(0, measured.height());
    }

    /// The row at `y` of the contents, or -1 past either end.
    int rowAtY(int y) const {
        const int h = rowHeight();
        if (h <= 0 || y < 0)
            return -1;
        const int row = y / h;
        return row < rowCount() ? row : -1;
    }

    /// The row at `y` of the contents, which may be past either end.
    int rowAtYUnbounded(int y) const {
        const int h = rowHeight();
        return h <= 0 ? -1 : (y < 0 ? -1 - (-1 - y) / h : y / h);
    }

    /// Row `row`'s rectangle in the viewport.
    QRect rowRect(int row) const {
        const int h = rowHeight();
        const int width = std::max(measured.width(), List::viewport()->width());
        return {-horizontalOffset(), row * h - verticalOffset(), width, h};
    }
};
