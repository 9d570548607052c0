#include "bank/Shuffle.h"

#include <algorithm>
#include <cmath>
#include <utility>

int DrawQuestionNumber(int lineCount, float u) {
    const double factor = lineCount / 2.0 - 2;
    // A u below 1 gives floor(factor * u) of at most ceil(factor) - 1: for 10
    // pairs (factor 9) question 9, for 10 pairs and a lone question (factor
    // 9.5) question 10. Question 101 (slots 202 and 203) ends the tables.
    const double highest = std::clamp(std::ceil(factor), 1.0, double(kSlots / 2 - 1));
    const double drawn = std::floor(factor * double(u)) + 1;
    // Written so that NaN, which fails every comparison, draws question 1.
    if (!(drawn >= 1))
        return 1;
    if (drawn > highest)
        return int(highest);
    return int(drawn);
}

void ShuffleMix(QuestionBank& bank, const std::function<float()>& nextRandom) {
    if (bank.lineCount < 4)
        return;
    for (int pass = 0; pass < kShufflePasses; ++pass) {
        const int first = 2 * DrawQuestionNumber(bank.lineCount, nextRandom());
        const int second = 2 * DrawQuestionNumber(bank.lineCount, nextRandom());
        std::swap(bank.mixText[first], bank.mixText[second]);
        std::swap(bank.mixClass[first], bank.mixClass[second]);
        std::swap(bank.mixText[first + 1], bank.mixText[second + 1]);
        std::swap(bank.mixClass[first + 1], bank.mixClass[second + 1]);
    }
}
