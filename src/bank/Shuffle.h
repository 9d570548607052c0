#pragma once

#include <functional>
#include <vector>

/// The random order of the bank: 21 swaps of the places of question-answer
/// pairs. A swap moves a question together with its answer. The order is
/// not brought back to file order first: each shuffle goes on from the
/// order the previous one left. These functions draw from the generator
/// they are given and know nothing of the platform.

/// Swaps made by one shuffle.
inline constexpr int kShufflePasses = 21;

/// The place that `u` draws for a bank of `lineCount` lines:
/// floor((`lineCount` / 2 - 2) * u) + 1 in double precision. For N pairs
/// (`lineCount` = 2N + 2) that is 1 to N - 1, so the last question never
/// moves; with an unpaired last question (`lineCount` = 2N + 3) it is 1 to N,
/// N with half the chance of each of the others.
///
/// The result always lies between 1 and the highest place that a `u` in
/// [0, 1) can draw, and never beyond question 100, the last a file can
/// hold, also for a `u` of 1, beyond 1, negative or NaN; a generator that
/// misbehaves so can move no unpaired last question.
int DrawQuestionNumber(int lineCount, float u);

/// Makes 21 passes over `order`, in which order[p - 1] is the pair asked at
/// place p, each drawing u1 then u2 from `nextRandom` and swapping the pairs
/// at places r1 and r2.
///
/// With fewer than 4 lines (no complete pair beyond the title and subtitle)
/// nothing is drawn and nothing moves.
void ShuffleMix(std::vector<int>& order, int lineCount, const std::function<float()>& nextRandom);
