#pragma once

#include "bank/QuestionBank.h"
#include "bank/QuestionFile.h"
#include "layout/Layout.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QScrollArea;

/// 問題の一覧: a window of its own that shows every card of a loaded file,
/// small and as the board draws it (the row painter's PaintCard, the
/// question in black over the answer in blue on the board's yellow): first
/// the title over the subtitle, then each question-answer pair with its
/// number and its two line numbers. The cards of lines that the board shows
/// otherwise than meant (the notices of FindFileNotices, every card that a
/// blank line before it shifts, and bytes that did not decode) have a red
/// frame and, under them and in their tooltip, each
/// such line's number and what is wrong with it; what the load left out
/// heads the window. It scrolls; Esc closes it and Ctrl+P opens the print
/// preview of the same file.
///
/// It keeps its own copy of the file's lines; it reads no file and does not
/// follow the window's bank unless given the file again (setFile).
class CardPreview : public QWidget {
    Q_OBJECT
public:
    explicit CardPreview(QWidget* parent = nullptr);

    /// Shows the file `name` as `read`, a successful load's read, left it.
    void setFile(const QString& name, const QuestionFileText& read);
    /// Shows the cards as ふりがな says: under Never without the readings,
    /// else with them, as the board shows a card with its answer.
    void setRubyShown(RubyShown shown);

    /// The cards shown: the title's, then one for each complete pair.
    int cardCount() const { return int(cardMarkTexts.size()); }
    /// What card `index` says of its lines, one sentence each, in the order
    /// of the lines; empty for a card without a mark.
    QStringList cardMarks(int index) const;
    /// The sentences at the head of the window: what the load left out, and
    /// the notices of lines that belong to no card.
    QStringList fileNotes() const { return notes; }

    /// The object names of card `index` (0 for the title's) and of the
    /// labels under it.
    static QString cardName(int index);
    static QString marksName(int index);

private:
    QString fileName;
    QuestionFileText fileRead;
    RubyShown ruby = RubyShown::Always;
    QuestionBank bank;
    /// What the marks of each card say.
    QList<QStringList> cardMarkTexts;
    QStringList notes;
    /// What the print preview says above its pages: the load's notice.
    QStringList printNotes;
    QLabel* legend = nullptr;
    QLabel* noteLabel = nullptr;
    QScrollArea* scroller = nullptr;

    void clearCards();
    void print();
};
