#include "layout/Layout.h"

#include "layout/ExpressionLayout.h"
#include "text/TextHelpers.h"

namespace {

const QString kWideBlank = QStringLiteral("\u3000");

void layoutInto(RowSet& rows, const Line& line) {
    if (line.lineClass == LineClass::Expression) {
        LayoutExpression(rows, line.text);
        return;
    }
    LayoutTextLine(rows, line);
}

} // namespace

RowSet LayoutQuestion(const Line& line) {
    RowSet rows;
    layoutInto(rows, line);
    return rows;
}

RowSet BlankAnswer() {
    RowSet rows;
    for (int i = 0; i < 4; ++i)
        rows[i] = kWideBlank;
    rows[RowSet::Exponent] += kWideBlank;
    return rows;
}

RowSet LayoutAnswer(const Line& line) {
    RowSet rows = BlankAnswer();
    layoutInto(rows, line);
    return rows;
}

void LayoutTextLine(RowSet& rows, const Line& line) {
    const QString text = Trim(line.text);
    const qsizetype limit = WrapLimit(line.lineClass);
    Q_ASSERT_X(limit > 0, "LayoutTextLine", "an expression line has no wrap limit");
    const qsizetype split = text.indexOf(kWideBlank);
    if (split >= 0) {
        rows[RowSet::Upper] = text.left(split);
        rows[RowSet::Lower] = text.mid(split);
        return;
    }
    if (text.size() < limit) {
        rows[RowSet::Main] = text;
        return;
    }
    // A line that reaches the limit wraps after limit - 1 characters, and the
    // lower row opens with a half-width blank. A surrogate pair that the wrap
    // would cut goes whole to the lower row, so that the upper row never
    // grows past its limit: "𠮷" as the 14th and 15th code units of a wide
    // line leaves 13 above.
    qsizetype wrap = limit - 1;
    if (wrap > 0 && text[wrap - 1].isHighSurrogate() && text[wrap].isLowSurrogate())
        --wrap;
    rows[RowSet::Upper] = text.left(wrap);
    rows[RowSet::Lower] = QStringLiteral(" ") + text.mid(wrap);
}
