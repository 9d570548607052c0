#pragma once

#include "bank/QuestionBank.h"

#include <functional>

/// The random order of the bank: 21 swaps of question-answer pairs in the
/// random-order copy (`mixText`, `mixClass`).
///
/// A swap moves a question together with its answer, and both lines keep
/// their classes. The file-order copy is never touched, and the random-order
/// copy is not brought back to file order first: each shuffle goes on from
/// the order the previous one left, until the next load. These functions
/// draw from the generator they are given and know nothing of the platform.

/// Swaps made by one shuffle.
inline constexpr int kShufflePasses = 21;

/// The question number that `u` draws for a bank of `lineCount` lines:
/// floor((`lineCount` / 2 - 2) * u) + 1 in double precision. For N pairs
/// (`lineCount` = 2N + 2) that is 1 to N - 1, so the last question never
/// moves; with an unpaired last question (`lineCount` = 2N + 3) it is 1 to N,
/// N with half the chance of each of the others.
///
/// The result always lies between 1 and the highest number that a `u` in
/// [0, 1) can draw (and never beyond question 101, the last of the tables),
/// also for a `u` of 1, beyond 1, negative or NaN; a generator that misbehaves
/// so can move no title, subtitle or unpaired last question.
int DrawQuestionNumber(int lineCount, float u);

/// Makes 21 passes, each drawing u1 then u2 from `nextRandom` and swapping
/// the pairs of questions r1 and r2 of the random-order copy.
///
/// With fewer than 4 lines (no complete pair beyond the title and subtitle)
/// nothing is drawn and nothing moves: the formula would otherwise bring the
/// title and subtitle, and with 0 or 1 lines slots -2 and -1, into the swaps.
void ShuffleMix(QuestionBank& bank, const std::function<float()>& nextRandom);
