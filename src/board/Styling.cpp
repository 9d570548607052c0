#include "board/Styling.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>

void SetColours(QWidget* widget, const QColor& back, const QColor& text) {
    if (!back.isValid() && !text.isValid())
        return;
    QPalette palette = widget->palette();
    if (back.isValid()) {
        // Buttons and check boxes fill with the Button role, labels and boxes
        // with Window: set the one the widget paints its background with.
        palette.setColor(widget->backgroundRole(), back);
        widget->setAutoFillBackground(true);
    }
    if (text.isValid())
        palette.setColor(QPalette::WindowText, text);
    widget->setPalette(palette);
}

void StyleLabel(QLabel* label, Sizing sizing) {
    label->setAlignment(Qt::AlignTop |
                        (sizing == Sizing::FixedCentred ? Qt::AlignHCenter : Qt::AlignLeft));
    label->setWordWrap(sizing != Sizing::FitsText);
}
