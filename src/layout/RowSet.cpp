/*
 * Measures text cluster by cluster, judging each by its first code unit.
 */
#include "layout/RowSet.h"

#include "text/TextHelpers.h"

int ClusterQuarters(QStringView cluster) {
    return !cluster.isEmpty() && IsHalfWidth(cluster[0]) ? 2 : 4;
}

int Quarters(QStringView text, bool exponentRow) {
    int quarters = 0;
    for (const QStringView cluster : Clusters(text))
        quarters += ClusterQuarters(cluster);
    // Clusters add 2 or 4, so halving is exact.
    return exponentRow ? quarters / 2 : quarters;
}
