/*
 * Plain arithmetic on the caller's number: stepping back from 0.5 gives 0, not -0.5.
 */
#include "drill/Steps.h"

double StepBack(double questionNo) {
    const double back = questionNo - 1;
    return back < 0 ? 0 : back;
}

double StepForward(double questionNo, double total) {
    const double forward = questionNo + 1;
    return forward == total ? total - 1 : forward;
}
