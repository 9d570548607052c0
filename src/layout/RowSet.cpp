#include "layout/RowSet.h"

#include "text/TextHelpers.h"

int Quarters(QStringView text, bool exponentRow) {
    int quarters = 0;
    for (QChar c : text)
        quarters += IsHalfWidth(c) ? 2 : 4;
    return exponentRow ? quarters / 2 : quarters;
}
