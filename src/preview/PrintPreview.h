#pragma once

#include "bank/QuestionBank.h"
#include "print/PrintLayout.h"

#include <QString>
#include <QStringList>

class QPrintPreviewDialog;
class QWidget;

/// Qt's print preview dialog for a loaded question file: its pages as
/// PaintPages paints them, with a choice of the two layouts (問題カード,
/// プリント) at the head of the dialog's tool bar; the dialog's own print
/// button prints them, to a printer or to a PDF file. The cards are set to
/// print on both sides, flipped on the long edge, so that each answer backs
/// its question.
///
/// The dialog is window-modal and opened without a nested event loop: a
/// drill's waits go on meanwhile. It keeps its own copy of the bank, and
/// deletes itself when closed. It knows nothing of where the bank came
/// from.

/// The object name of the choice of layouts.
inline const QString kPrintLayoutChoice = QStringLiteral("printLayout");

/// The object name of the line above the pages that says what the load of
/// the file noted.
inline const QString kPrintNotices = QStringLiteral("printNotices");
/// The object names of the worksheet's choices: which pages (問題と解答,
/// 問題だけ, 解答だけ) and how many questions a page (10, 20, 30). Both are
/// off while the cards are chosen.
inline const QString kPrintSheetPages = QStringLiteral("printSheetPages");
inline const QString kPrintPerPage = QStringLiteral("printPerPage");

/// The object name of 「もう一度」の問題だけ: the pages of the marked questions
/// only, as cards or worksheets; off where none is marked.
inline const QString kPrintMarkedOnly = QStringLiteral("printMarkedOnly");

/// Opens the print preview of `bank`, which must have a complete pair, over
/// `parent`, in the layout `kind`; `name` is the file's, for the dialog's
/// title and the printed document's name. `notices`, the sentences of the
/// load's notice, stand in red in a line above the pages, so that a slip is
/// seen before it is printed; none where there are none. `marked`, the bank
/// of the marked questions only, is what 「もう一度」の問題だけ prints; an
/// empty bank leaves that choice off. The readings of furigana print as
/// `ruby` says (SheetOptions::ruby). Returns the dialog, open.
QPrintPreviewDialog* OpenPrintPreview(QWidget* parent, const QuestionBank& bank,
                                      const QString& name, PrintKind kind = PrintKind::Cards,
                                      const QStringList& notices = {},
                                      const QuestionBank& marked = {},
                                      RubyShown ruby = RubyShown::Always);
