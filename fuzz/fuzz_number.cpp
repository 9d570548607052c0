// Fuzz target: a text typed into the speed box or the count box, read by
// number entry, and the speed turned into the milliseconds of a wait.
//
// Checks: no undefined behaviour (the sanitizers catch an out-of-range
// conversion to a 32-bit integer); a text that begins with a digit reads as
// a number that is not negative and never NaN; nothing after the number
// changes it; the duration is the speed times 4000 rounded while that fits
// into 32 bits, and the nearest limit beyond.

#include "FuzzCheck.h"

#include "drill/DrillView.h"
#include "text/TextHelpers.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

void checkDuration(double speed) {
    const qint32 ms = DurationMs(speed);
    const double exact = std::nearbyint(speed * 4000.0);
    if (std::isnan(exact)) {
        FUZZ_CHECK(ms == 0, "a speed of NaN waits 0 ms");
        return;
    }
    const double low = std::numeric_limits<qint32>::min();
    const double high = std::numeric_limits<qint32>::max();
    const double expected = exact < low ? low : exact > high ? high : exact;
    FUZZ_CHECK(double(ms) == expected, "the duration is speed * 4000 rounded, within 32 bits");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = FuzzText(data, size);
    const double value = NumberEntry(text);
    FUZZ_CHECK(!std::isnan(value), "number entry never reads NaN");
    if (!text.isEmpty() && text[0] >= u'0' && text[0] <= u'9')
        FUZZ_CHECK(value >= 0, "a text that begins with a digit reads as 0 or more");
    FUZZ_CHECK(NumberEntry(text + QStringLiteral("x")) == value,
               "what follows the number does not change it");
    // A count is shown as the count box makes it of what was typed: held at
    // the limits of 64 bits, so that "1e400" is no conversion out of range.
    if (const QuestionCount count = QuestionCount::ofTyped(value); !count.isFraction())
        (void)NumberText(count.number());
    checkDuration(value);

    // Every double, NaN and the infinities among them, from the first bytes.
    if (size >= sizeof(double)) {
        double raw = 0;
        std::memcpy(&raw, data, sizeof raw);
        checkDuration(raw);
    }
    return 0;
}
