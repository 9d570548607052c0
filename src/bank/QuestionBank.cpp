#include "bank/QuestionBank.h"

#include "text/TextHelpers.h"

#include <algorithm>

ClassifiedLine Classify(const QString& line) {
    if (line == WideForm(line))
        return {line, 1};
    // A marked line loses exactly its first character, so "&" alone is
    // stored as the empty text and "&&x" as "&x".
    if (line.startsWith(u'&'))
        return {line.mid(1), 2};
    return {line, 0};
}

void QuestionBank::Store(const QStringList& lines) {
    lineCount = 0;
    const int count = int(std::min<qsizetype>(lines.size(), kMaxLines));
    for (int slot = 0; slot < count; ++slot) {
        const ClassifiedLine stored = Classify(lines[slot]);
        lineText[slot] = stored.text;
        mixText[slot] = stored.text;
        lineClass[slot] = stored.lineClass;
        mixClass[slot] = stored.lineClass;
        ++lineCount;
    }
}
