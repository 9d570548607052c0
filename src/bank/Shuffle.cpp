#include "bank/Shuffle.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The last question that a file of 201 lines can hold.
constexpr double kLastQuestion = 100;

} // namespace

int DrawQuestionNumber(int lineCount, float u) {
    const double factor = lineCount / 2.0 - 2;
    // A u below 1 gives floor(factor * u) of at most ceil(factor) - 1: for 10
    // pairs (factor 9) question 9, for 10 pairs and a lone question (factor
    // 9.5) question 10.
    const double highest = std::clamp(std::ceil(factor), 1.0, kLastQuestion);
    const double drawn = std::floor(factor * double(u)) + 1;
    // Written so that NaN, which fails every comparison, draws question 1.
    if (!(drawn >= 1))
        return 1;
    if (drawn > highest)
        return int(highest);
    return int(drawn);
}

void ShuffleMix(std::vector<int>& order, int lineCount, const std::function<float()>& nextRandom) {
    if (lineCount < 4)
        return;
    Q_ASSERT_X(DrawQuestionNumber(lineCount, 1) <= int(order.size()), "ShuffleMix",
               "an order shorter than the places the line count draws");
    for (int pass = 0; pass < kShufflePasses; ++pass) {
        const int first = DrawQuestionNumber(lineCount, nextRandom());
        const int second = DrawQuestionNumber(lineCount, nextRandom());
        std::swap(order[std::size_t(first - 1)], order[std::size_t(second - 1)]);
    }
}
