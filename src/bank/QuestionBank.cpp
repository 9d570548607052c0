#include "bank/QuestionBank.h"

#include "text/TextHelpers.h"

#include <algorithm>

Line Classify(const QString& line) {
    if (line == WideForm(line))
        return {line, LineClass::WideText};
    // A marked line loses exactly its first character, so "&" alone is
    // stored as the empty text and "&&x" as "&x".
    if (line.startsWith(u'&'))
        return {line.mid(1), LineClass::MarkedText};
    return {line, LineClass::Expression};
}

void QuestionBank::Store(const QStringList& lines) {
    lineCount = 0;
    const int count = int(std::min<qsizetype>(lines.size(), kMaxLines));
    for (int slot = 0; slot < count; ++slot) {
        const Line stored = Classify(lines[slot]);
        lineText[slot] = stored.text;
        mixText[slot] = stored.text;
        lineClass[slot] = stored.lineClass;
        mixClass[slot] = stored.lineClass;
        ++lineCount;
    }
}

Line QuestionBank::fileLine(int slot) const {
    Q_ASSERT_X(slot >= 0 && slot < kSlots, "QuestionBank::fileLine", "a slot outside the tables");
    return {lineText[std::size_t(slot)], lineClass[std::size_t(slot)]};
}
