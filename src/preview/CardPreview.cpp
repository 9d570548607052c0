#include "preview/CardPreview.h"

#include "check/FileCheck.h"
#include "layout/Layout.h"
#include "messages/Messages.h"
#include "paint/Design.h"
#include "paint/Fonts.h"
#include "paint/LoadNotices.h"
#include "paint/RowPainter.h"
#include "preview/PrintPreview.h"

#include <QGridLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// The cards at a third of the board's size, three to a row in a window of
// the main window's width.
constexpr qreal kCardScale = 0.3;
constexpr int kColumns = 3;
const QColor kMarkRed(200, 0, 0);
constexpr int kMarkWidth = 3;

// One card drawn as the board draws it, with the question over its answer:
// an answer in blue, as a run shows it, and the subtitle in black, as a load
// shows it under the title.
class CardView : public QWidget {
public:
    CardView(const RowSet& question, const RowSet& answer, const QColor& answerInk, bool marked,
             QWidget* parent)
        : QWidget(parent), question(question), answer(answer), answerInk(answerInk),
          marked(marked) {
        const QSizeF size = CardSize() * kCardScale;
        setFixedSize(int(std::ceil(size.width())) + 2 * kMarkWidth,
                     int(std::ceil(size.height())) + 2 * kMarkWidth);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), marked ? kMarkRed : palette().color(QPalette::Mid));
        const QRectF inside =
            QRectF(rect()).adjusted(kMarkWidth, kMarkWidth, -kMarkWidth, -kMarkWidth);
        painter.fillRect(inside, DesignOf(Role::Board).back);
        PaintCard(painter, inside, question, answer,
                  CardStyle{kAnswerBlack, answerInk, DesignOf(Role::Board).back});
    }

private:
    RowSet question;
    RowSet answer;
    QColor answerInk;
    bool marked;
};

// One thing said of a line, kept in the order of the lines and, on one
// line, in the order of the notices.
struct Mark {
    int line;
    int order;
    QString text;
};

} // namespace

CardPreview::CardPreview(QWidget* parent) : QWidget(parent, Qt::Window) {
    RegisterFontSubstitutes();
    resize(kWindowSize);
    auto* layout = new QVBoxLayout(this);
    legend = new QLabel(this);
    legend->setObjectName(QStringLiteral("legend"));
    legend->setWordWrap(true);
    layout->addWidget(legend);
    noteLabel = new QLabel(this);
    noteLabel->setObjectName(QStringLiteral("fileNotes"));
    noteLabel->setWordWrap(true);
    QPalette red = noteLabel->palette();
    red.setColor(QPalette::WindowText, kMarkRed);
    noteLabel->setPalette(red);
    layout->addWidget(noteLabel);
    scroller = new QScrollArea(this);
    scroller->setWidgetResizable(true);
    layout->addWidget(scroller, 1);

    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    auto* print = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this);
    connect(print, &QShortcut::activated, this, &CardPreview::print);
}

QString CardPreview::cardName(int index) {
    return QStringLiteral("card(%1)").arg(index);
}

QString CardPreview::marksName(int index) {
    return QStringLiteral("marks(%1)").arg(index);
}

QStringList CardPreview::cardMarks(int index) const {
    return cardMarkTexts.value(index);
}

void CardPreview::clearCards() {
    cardMarkTexts.clear();
    // The sheet goes with its frames.
    delete scroller->takeWidget();
}

void CardPreview::setFile(const QString& name, const QuestionFileText& read) {
    clearCards();
    fileName = name;
    fileRead = read;
    bank.store(read.lines, read.pictures);
    printNotes = LoadNoticeSentences(read, RowFacesDraw);
    setWindowTitle(CardPreviewTitle(name));

    // What is said of each line, gathered by the card that shows it: lines
    // 1 and 2 on the title's card, lines 2k + 1 and 2k + 2 on pair k's; a
    // line beyond the last pair (a question without its answer line) is
    // said at the head.
    const int pairs = bank.pairCount();
    std::map<int, QList<Mark>> byCard;
    QList<Mark> unplaced;
    int order = 0;
    const auto cardOf = [](int line) { return line <= 2 ? 0 : (line - 1) / 2; };
    const auto place = [&](int line, const QString& text) {
        const int card = cardOf(line);
        (card <= pairs ? byCard[card] : unplaced).append({line, ++order, text});
    };
    for (const FileNotice& notice : FindFileNotices(read, DesignBoardRoom(), RowFacesDraw)) {
        for (const int line : notice.lines)
            place(line, AtLineText(line, LineNoticeText(notice.kind, line)));
    }
    // Every card that a blank line shifts is framed, at its first line off,
    // not only the blank line's own.
    for (const ShiftedSpan& span : ShiftedSpans(read.lines)) {
        int lastCard = cardOf(span.blankLine);
        // A last question without its answer has no card; the head says so.
        for (int line = span.blankLine + 1; line <= span.lastLine && cardOf(line) <= pairs;
             ++line) {
            if (cardOf(line) == lastCard)
                continue;
            lastCard = cardOf(line);
            place(line, AtLineText(line, ShiftedCardText(span.blankLine)));
        }
    }
    for (const int line : read.undecodedLines)
        place(line, AtLineText(line, UndecodedLineText()));
    const auto byLine = [](const Mark& a, const Mark& b) {
        return a.line != b.line ? a.line < b.line : a.order < b.order;
    };

    notes.clear();
    for (const LoadNote& note : LoadNotes(read)) {
        // Bytes that do not decode are marked at their lines.
        if (note.kind == LoadNote::UnpairedLastQuestion)
            notes << AtLineText(LoadNoteLine(note), LoadNoteText(note));
        else if (note.kind != LoadNote::UndecodedBytes)
            notes << LoadNoteText(note);
    }
    std::sort(unplaced.begin(), unplaced.end(), byLine);
    for (const Mark& mark : unplaced)
        notes << mark.text;
    if (pairs == 0)
        notes << StartProblemText(DrillView::StartProblem::NoCompletePair);
    noteLabel->setText(notes.join(u'\n'));
    noteLabel->setVisible(!notes.isEmpty());

    auto* sheet = new QWidget;
    auto* grid = new QGridLayout(sheet);
    grid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    int marked = 0;
    for (int index = 0; index <= pairs; ++index) {
        QStringList cardMarks;
        QList<Mark>& marks = byCard[index];
        std::sort(marks.begin(), marks.end(), byLine);
        for (const Mark& mark : marks)
            cardMarks << mark.text;
        marked += !cardMarks.isEmpty();

        auto* frame = new QWidget(sheet);
        frame->setObjectName(cardName(index));
        auto* column = new QVBoxLayout(frame);
        column->setContentsMargins(4, 4, 4, 4);
        const QString caption =
            index == 0 ? TitleCardCaptionText() : CardCaptionText(index, 2 * index + 1);
        column->addWidget(new QLabel(caption, frame));
        const Line question = index == 0 ? bank.title() : bank.question(index);
        const Line answer = index == 0 ? bank.subtitle() : bank.answer(index);
        column->addWidget(
            new CardView(LayoutShownQuestion(question, ruby), LayoutShownAnswer(answer, ruby),
                         index == 0 ? kAnswerBlack : kAnswerBlue, !cardMarks.isEmpty(), frame));
        auto* marksLabel = new QLabel(cardMarks.join(u'\n'), frame);
        marksLabel->setObjectName(marksName(index));
        marksLabel->setWordWrap(true);
        marksLabel->setMaximumWidth(int(CardSize().width() * kCardScale) + 2 * kMarkWidth);
        marksLabel->setPalette(noteLabel->palette());
        marksLabel->setVisible(!cardMarks.isEmpty());
        column->addWidget(marksLabel);
        column->addStretch();
        frame->setToolTip(cardMarks.join(u'\n'));
        grid->addWidget(frame, index / kColumns, index % kColumns, Qt::AlignTop);
        cardMarkTexts.append(cardMarks);
    }
    legend->setText(CardPreviewLegend(marked));
    scroller->setWidget(sheet);
}

void CardPreview::setRubyShown(RubyShown shown) {
    if (shown == ruby)
        return;
    ruby = shown;
    if (!fileName.isEmpty() || !fileRead.lines.isEmpty())
        setFile(QString(fileName), QuestionFileText(fileRead));
}

void CardPreview::print() {
    if (bank.pairCount() == 0)
        return;
    OpenPrintPreview(this, bank, fileName, PrintKind::Cards, printNotes, QuestionBank(), ruby);
}
