#include "bank/Shuffle.h"

#include <algorithm>
#include <cmath>
#include <utility>

int DrawPlace(int pairs, float u) {
    const double factor = pairs - 1;
    // A u below 1 gives floor(factor * u) of at most factor - 1: for 10
    // pairs (factor 9) place 9.
    const double highest = std::max(factor, 1.0);
    const double drawn = std::floor(factor * double(u)) + 1;
    // Written so that NaN, which fails every comparison, draws place 1.
    if (!(drawn >= 1))
        return 1;
    if (drawn > highest)
        return int(highest);
    return int(drawn);
}

void ShuffleMix(std::vector<int>& order, const std::function<float()>& nextRandom) {
    const int pairs = int(order.size());
    if (pairs == 0)
        return;
    for (int pass = 0; pass < kShufflePasses; ++pass) {
        const int first = DrawPlace(pairs, nextRandom());
        const int second = DrawPlace(pairs, nextRandom());
        std::swap(order[std::size_t(first - 1)], order[std::size_t(second - 1)]);
    }
}
