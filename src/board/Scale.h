#pragma once

#include "paint/Design.h"

#include <QFont>
#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

/// The arithmetic of drawing the window's design at a scale: the factor at
/// which the 1008 × 700 design fills an area or fits a screen, and each
/// control's place, font and button face at a factor. The whole design is
/// scaled by one factor, so the four rows of a set keep their columns in
/// line and every control keeps its place relative to the others.
///
/// These are functions of the design and the factor only: they place no
/// widget and read no screen (see Stage for that).

/// The largest factor at which the design fits into `area`: the smaller of
/// the two ratios, so that one side fills the area and the other leaves
/// margins. 1920 × 1080 gives 1080 / 700 = 1.543.
qreal FillScale(QSize area);
/// The same for any `design`: the board alone fills a screen of 1920 × 1080
/// at min(1920 / 977, 1080 / 505) = 1.965.
qreal FillScale(QSize area, QSize design);

/// The factor of the window's normal size on a screen whose available area
/// is `available`, for a window whose frame (title bar and borders) is
/// `frame`: 1 where the design and its frame fit, else the factor at which
/// they just fit. The window is never made larger than designed: full
/// screen is the way to fill a large screen.
qreal FitScale(QSize available, const QMargins& frame);

/// Whether a screen's area is one to fit a window into: not empty, and no
/// larger than any screen made (a side of at most 32,768 pixels). A scale
/// factor of 0 (QT_SCALE_FACTOR=0) makes Qt report areas of 2^31 pixels,
/// where centring a window would overflow.
bool IsSensibleArea(const QRect& area);

/// Where a window whose frame is `frame` goes so that it lies wholly inside
/// `area`: moved the least it must, and to the top left of `area` where it
/// is too large for it.
QPoint PlacedInside(const QRect& frame, const QRect& area);

/// Of `areas` (the screens' available areas), the one that holds most of
/// `frame`; -1 when none holds any of it. `wholly` tells whether that one
/// holds all of it, so that a window there stays where it is.
int AreaHoldingMost(const QRect& frame, const QList<QRect>& areas, bool* wholly = nullptr);

/// Where a window whose frame is `size` goes beside a window whose frame is
/// `frame`, both on `area`: to its right where there is room, else to its
/// left, else wholly on `area` on the side with more room, covering part of
/// it. Its top is the other's, moved onto `area` as little as it must.
QRect PlacedBeside(const QRect& frame, QSize size, const QRect& area);

/// The design's size at factor `s`, rounded to whole pixels.
QSize ScaledSize(QSize design, qreal s);

/// A rectangle of the design at factor `s`. Its edges are rounded rather
/// than its size, so that two controls that touch in the design touch at
/// every factor, and a control's right edge is where the design puts it.
QRect ScaledRect(const QRect& design, qreal s);

/// The font of a control at the design's size: its face by name, its size
/// in points, bold and italic; the window's own font for a control of the
/// default face, which the step buttons use.
QFont DesignFont(const ControlDesign& design, const QFont& windowFont);

/// `font` at `points` × `s` points.
QFont ScaledFont(QFont font, qreal points, qreal s);

/// The style sheet of a push button filled with `back`, at factor `s`: the
/// face keeps its colour on every desktop theme, darkens while pressed, greys
/// its caption when disabled and shows the focus by a thicker border. The
/// borders and the rounding of the corners grow with the factor, but never
/// fall below one pixel.
QString ButtonStyleSheet(const QColor& back, qreal s);
