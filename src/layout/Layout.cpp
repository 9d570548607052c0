/*
 * Turns one line into four rows, choosing by its class between the expression markup, which
 * appends to the rows, and the text layout, which assigns those it fills. Question rows start
 * empty, answer rows start from blanks.
 */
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
    // The exponent row is half-size, so one full column there takes two blanks.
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
    // A limit of 0 would send every line to the wrap and read clusters[-1].
    Q_ASSERT_X(limit > 0, "LayoutTextLine", "an expression line has no wrap limit");
    const qsizetype split = text.indexOf(kWideBlank);
    if (split >= 0) {
        rows[RowSet::Upper] = text.left(split);
        rows[RowSet::Lower] = text.mid(split);
        return;
    }
    // These are views into text, so their data pointers yield the wrap offset.
    const QList<QStringView> clusters = Clusters(text);
    if (clusters.size() < limit) {
        rows[RowSet::Main] = text;
        return;
    }
    // A line that reaches the limit wraps after limit - 1 characters, and the
    // lower row opens with a half-width blank.
    const qsizetype wrap = clusters[limit - 1].data() - text.data();
    rows[RowSet::Upper] = text.left(wrap);
    rows[RowSet::Lower] = QStringLiteral(" ") + text.mid(wrap);
}
