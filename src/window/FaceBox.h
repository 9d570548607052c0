#pragma once

#include "paint/Fonts.h"

#include <QString>

class DrillSettings;
class QComboBox;
class QWidget;

/// The box of the setting 書体, which the main window and the teacher's
/// view both show: one item for each face of the board, in kBoardFaces'
/// order, bound to the face of the one DrillSettings both ways. A face that
/// is not installed stays to be chosen, since its substitute draws it, but
/// its item and the box's tip say which face stands in for it. The box's
/// place, size and font are its window's to choose.

/// The name of `face` in the box: 毛筆, 教科書体, UDゴシック; with a word of
/// the face that draws it when it is not installed.
QString FaceItemText(BoardFace face);

/// A box bound to the face of `settings`, named `objectName`.
QComboBox* MakeFaceBox(DrillSettings& settings, const QString& objectName, QWidget* parent);
