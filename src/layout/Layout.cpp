#include "layout/Layout.h"

#include "layout/ExpressionLayout.h"
#include "text/TextHelpers.h"

namespace {

const QString kWideBlank = QStringLiteral("\u3000");

void layoutInto(RowSet& rows, QString& curText, qint16 curClass) {
    if (curClass == 0) {
        LayoutExpression(rows, curText);
        return;
    }
    LayoutTextLine(rows, curText, curClass);
}

} // namespace

void LayoutQuestion(RowSet& mon, RowSet& kota, QString& curText, qint16 curClass) {
    for (int i = 0; i < 4; ++i) {
        mon[i].clear();
        kota[i] = kWideBlank;
    }
    kota[RowSet::Exponent] += kWideBlank;
    layoutInto(mon, curText, curClass);
}

void LayoutAnswer(RowSet& kota, QString& curText, qint16 curClass) {
    layoutInto(kota, curText, curClass);
}

void LayoutTextLine(RowSet& rows, QString& curText, qint16 curClass) {
    curText = Trim(curText);
    const QString& text = curText;
    // The class value is the limit's factor: 15 for a wide line, 30 for a
    // marked one, whose characters are mostly half-width.
    const qsizetype limit = 15 * qsizetype(curClass);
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
