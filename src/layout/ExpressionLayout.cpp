#include "layout/ExpressionLayout.h"

// Placeholder until the markup lands: expression lines lay out nothing yet.
void LayoutExpression(RowSet& rows, QStringView text) {
    (void)rows;
    (void)text;
}
