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

/// The place that `u` draws among `pairs` complete question-answer pairs:
/// floor((`pairs` - 1) * u) + 1 in double precision, so 1 to `pairs` - 1 for
/// a u in [0, 1). The last complete pair is never drawn and always asked
/// last of the file's questions, also when a question without its answer
/// line follows it (that one is never asked).
///
/// The result always lies between 1 and the highest place that a `u` in
/// [0, 1) can draw, also for a `u` of 1, beyond 1, negative or NaN.
int DrawPlace(int pairs, float u);

/// Makes 21 passes over `order`, in which order[p - 1] is the pair asked at
/// place p, each drawing u1 then u2 from `nextRandom` and swapping the pairs
/// at places r1 and r2; the places range over the pairs of `order`.
///
/// Without a pair nothing is drawn and nothing moves.
void ShuffleMix(std::vector<int>& order, const std::function<float()>& nextRandom);
