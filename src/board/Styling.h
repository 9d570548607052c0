#pragma once

#include "paint/Design.h"

#include <QColor>

class QLabel;
class QWidget;

/// How a control of the design is coloured and how a label of the design
/// lines up its caption: the same for the window's controls and for the
/// copies of them that the board alone and the teacher's view draw.

/// Gives `widget` the back colour `back` (filling its background) and the
/// text colour `text`; an invalid colour leaves the toolkit's default.
void SetColours(QWidget* widget, const QColor& back, const QColor& text);

/// Aligns a label's caption to the top, left or centred as `sizing` says,
/// and wraps it unless it fits its text.
void StyleLabel(QLabel* label, Sizing sizing);
