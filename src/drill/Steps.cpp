/*
 * Computes the stepped question number from its arguments alone.
 */
#include "drill/Steps.h"

#include <algorithm>

qint64 StepBack(qint64 questionNo) {
    return std::max<qint64>(questionNo - 1, 0);
}

qint64 StepForward(qint64 questionNo, qint64 total) {
    const qint64 forward = questionNo + 1;
    // With total 5, 4 stays 4 but 5 gives 6.
    return forward == total ? total - 1 : forward;
}
