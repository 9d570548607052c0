#pragma once

#include "paint/Design.h"

class DrillSettings;
class QAbstractItemView;
class QAction;
class QCheckBox;
class QComboBox;
class QListView;
class QPushButton;
class QWidget;

/// The controls of the window that another window (the teacher's view) has
/// too, and what each of them edits or triggers in every window alike:
///
/// - a button triggers its command and is enabled and shown as the command
///   is (BindButton, in Commands.h);
/// - a box and a check box edit their setting of the one DrillSettings and
///   show it back, wherever it was changed;
/// - the file list's twin shows the window's list, and the selection is one.
///
/// Each twin takes its caption, and the twins of check boxes and of the list
/// their colours, from the design row of its control; its place, size, font
/// and a button's face are its window's to choose. Nothing here follows a
/// widget of another window.

/// Makes `box` edit the setting of `role` (the speed or the count box).
void BindBox(QComboBox& box, DrillSettings& settings, Role role);
/// ふりがな and its list, which the window shows besides the design's
/// controls, above the top band's free middle: its caption and the list of
/// the three choices いつも, 答えで, なし, in their order.
const ControlDesign& RubyLabelDesign();
const ControlDesign& RubyBoxDesign();

/// The caption ふりがな in the program's language.
QString RubyCaption();
/// Fills `box` with the three choices in the program's language and makes
/// it edit ふりがな.
void BindRubyBox(QComboBox& box, DrillSettings& settings);
/// Makes `check` edit the setting of `role` (answers or mute).
void BindCheck(QCheckBox& check, DrillSettings& settings, Role role);

QPushButton* TwinButton(QAction& command, const ControlDesign& design, QWidget* parent);
QComboBox* TwinBox(DrillSettings& settings, const ControlDesign& design, QWidget* parent);
QCheckBox* TwinCheck(DrillSettings& settings, const ControlDesign& design, QWidget* parent);
QListView* TwinList(QAbstractItemView* source, const ControlDesign& design, QWidget* parent);
