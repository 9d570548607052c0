#include "bank/QuestionBank.h"

#include "bank/Shuffle.h"
#include "text/PictureLine.h"
#include "text/TextHelpers.h"

#include <algorithm>
#include <cmath>
#include <numeric>

Line Classify(const QString& read) {
    // Half-width blanks at the end of a line are no part of it: an editor
    // does not show them, and "試験　しけん " kept with its blank would be an
    // expression line on one row, where "試験　しけん" splits into two.
    QStringView kept(read);
    while (kept.endsWith(u' '))
        kept.chop(1);
    const QString line = kept.toString();
    if (ParsePictureLine(line))
        return {line, LineClass::Picture};
    if (line == WideForm(line))
        return {line, LineClass::WideText};
    // A marked line loses exactly its first character, so "&" alone is
    // stored as the empty text and "&&x" as "&x".
    if (line.startsWith(u'&'))
        return {line.mid(1), LineClass::MarkedText};
    return {line, LineClass::Expression};
}

void QuestionBank::store(const QStringList& read, const PictureShelf& pictures) {
    const qsizetype count = std::min<qsizetype>(read.size(), kMaxLines);
    lines.clear();
    lines.reserve(std::size_t(count));
    for (qsizetype i = 0; i < count; ++i) {
        Line line = Classify(read[i]);
        if (line.lineClass == LineClass::Picture)
            line.picture = pictures.value(ParsePictureLine(line.text)->name);
        lines.push_back(std::move(line));
    }
    mix.resize(std::size_t(pairCount()));
    std::iota(mix.begin(), mix.end(), 1);
}

int QuestionBank::pairCount() const {
    return std::max(0, lineCount() / 2 - 1);
}

namespace {

// The place, 1 to `places`, that question `questionNo` of a run takes in a
// list of `places` pairs that repeats from its first beyond its end.
int placeAsked(qint64 questionNo, int places) {
    const qint64 wrapped = (questionNo - 1) % places;
    return 1 + int(wrapped < 0 ? wrapped + places : wrapped);
}

} // namespace

int QuestionBank::pairAsked(qint64 questionNo, Order order) const {
    const int pairs = pairCount();
    Q_ASSERT_X(pairs > 0, "QuestionBank::pairAsked", "a run over a bank without a complete pair");
    const int place = placeAsked(questionNo, pairs);
    return order == Order::Random ? mix[std::size_t(place - 1)] : place;
}

int QuestionBank::pairAsked(qint64 questionNo, const std::vector<int>& pairs) const {
    Q_ASSERT_X(!pairs.empty(), "QuestionBank::pairAsked", "a run over an empty list of pairs");
    return pairs[std::size_t(placeAsked(questionNo, int(pairs.size())) - 1)];
}

std::vector<int> QuestionBank::pairsHeld(const std::set<int>& pairs) const {
    std::vector<int> held;
    for (const int pair : pairs) {
        if (pair >= 1 && pair <= pairCount())
            held.push_back(pair);
    }
    return held;
}

void QuestionBank::shuffle(const std::function<float()>& nextRandom) {
    ShuffleMix(mix, nextRandom);
}

Line QuestionBank::lineAt(int index) const {
    if (index < 0 || index >= lineCount())
        return {};
    return lines[std::size_t(index)];
}
