#include "paint/LoadNotices.h"

#include "messages/Messages.h"
#include "paint/Design.h"

#include <QFontMetrics>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace {

// A main row's character of 48 points is 64 px wide at the design's 96 dpi,
// a quarter of it 16 px. The exponent row's quarters are those of the main
// rows too.
constexpr qreal kPointsToPixels = 96.0 / 72.0;

int roomOf(Role role, int boardWidth, qreal quarterPixels) {
    const ControlDesign& row = DesignOf(role);
    qreal pixels = boardWidth - row.place.x();
    // A fixed row wraps a character that ends more than half a pixel past
    // its width (RowLabel::paintEvent).
    if (row.sizing != Sizing::FitsText)
        pixels = std::min<qreal>(pixels, row.place.width() + 0.5);
    return int(pixels / quarterPixels);
}

RowRoom roomOf(const std::array<Role, 4>& roles) {
    const int boardWidth = DesignOf(Role::Board).place.width();
    const qreal quarterPixels = DesignOf(roles[0]).points * kPointsToPixels / 4;
    RowRoom room{};
    for (std::size_t r = 0; r < roles.size(); ++r)
        room[r] = roomOf(roles[r], boardWidth, quarterPixels);
    return room;
}

int linesOf(const QString& text, const QFontMetrics& metrics, int width) {
    const QRect bounds = metrics.boundingRect(
        QRect(0, 0, width, std::numeric_limits<int>::max() / 2), Qt::TextWordWrap, text);
    return (bounds.height() + metrics.lineSpacing() / 2) / metrics.lineSpacing();
}

} // namespace

BoardRoom DesignBoardRoom() {
    return {roomOf(kQuestionRows), roomOf(kAnswerRows)};
}

QStringList LoadNoticeSentences(const QuestionFileText& read, const CanDraw& canDraw) {
    // In the order of the lines, what applies to the whole file first; of
    // a note and a notice at one line, the note.
    std::vector<std::pair<int, QString>> placed;
    for (const LoadNote& note : LoadNotes(read)) {
        const int line = LoadNoteLine(note);
        // The last question is named with its line, as the notices are.
        placed.emplace_back(line, note.kind == LoadNote::UnpairedLastQuestion
                                      ? AtLineText(line, LoadNoteText(note))
                                      : LoadNoteText(note));
    }
    for (const FileNotice& notice : FindFileNotices(read, DesignBoardRoom(), canDraw))
        placed.emplace_back(notice.lines.value(0), FileNoticeText(notice));
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList sentences;
    for (const auto& [line, sentence] : placed)
        sentences << sentence;
    return sentences;
}

QString FitNotice(const QStringList& sentences, const QFont& font, int width, int lines) {
    // Each sentence ends in "。", which parts it from the next, so they
    // follow one another without a line end and two lines hold more of them.
    const QFontMetrics metrics(font);
    const auto upTo = [&](qsizetype shown) {
        QString text = QStringList(sentences.mid(0, shown)).join(QString());
        if (shown < sentences.size())
            text += MoreNoticesText(sentences.size() - shown);
        return text;
    };
    for (qsizetype shown = sentences.size(); shown > 0; --shown) {
        QString text = upTo(shown);
        if (linesOf(text, metrics, width) <= lines)
            return text;
    }
    // A first sentence longer than the lines loses its end, as one line of
    // the lines' length would; Japanese wraps between any two characters.
    return sentences.isEmpty()
               ? QString()
               : metrics.elidedText(upTo(1), Qt::ElideRight, lines * width * 9 / 10);
}

QString ElidedName(const QString& name, const QFont& font, int width) {
    return QFontMetrics(font).elidedText(name, Qt::ElideMiddle, width);
}
