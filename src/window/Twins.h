#pragma once

#include "window/Design.h"

class QAbstractItemView;
class QCheckBox;
class QComboBox;
class QListView;
class QPushButton;
class QWidget;

/// Controls of the window made again in another window (the teacher's
/// view), each working as the window's own, which stay what the commands
/// and the drill read:
///
/// - a button's twin clicks the window's button, and is enabled and shown
///   exactly when that one is;
/// - a box's twin and a check box's twin hold what the window's hold, either
///   one changing the other;
/// - the file list's twin shows the window's list, and the selection is one.
///
/// Each twin takes its caption, and the twins of check boxes and of the list
/// their colours, from the design row of its control; its place, size, font
/// and a button's face are its window's to choose.

QPushButton* TwinButton(QPushButton* source, const ControlDesign& design, QWidget* parent);
QComboBox* TwinBox(QComboBox* source, QWidget* parent);
QCheckBox* TwinCheck(QCheckBox* source, const ControlDesign& design, QWidget* parent);
QListView* TwinList(QAbstractItemView* source, const ControlDesign& design, QWidget* parent);
