#pragma once

#include <QString>

#include <set>

class QuestionBank;

/// The marks of the files a teacher drilled, kept from one start to the next
/// in the marks file beside the settings file (<configuration>/karinam/
/// marks.json). A file's marks are kept by its path and by the content of
/// each marked pair, its question and answer and which of the pairs alike
/// it is, not by its number: a file edited since keeps the marks of the
/// pairs that are still in it, wherever they moved, and loses those of the
/// pairs that changed.
///
/// The store is bounded: the files marked last, at most kMostFiles of them,
/// each with at most kMostPairs marks of lines no longer than a question
/// file keeps; what is beyond is left out, the files marked longest ago
/// first. A store that is garbage, too large or unreadable counts as empty,
/// and the next write replaces it. It writes nothing but that file.

/// The files whose marks are kept.
inline constexpr int kMostKeptMarkFiles = 100;
/// The marks kept of one file: every pair of a file read whole.
inline constexpr int kMostKeptMarks = 100;

/// The marks file beside the settings file `settingsFile`; empty for none.
QString KeptMarksFile(const QString& settingsFile);

/// The pairs of `bank` that are marked for the file at `filePath` in the
/// marks file `store`.
std::set<int> ReadKeptMarks(const QString& store, const QString& filePath,
                            const QuestionBank& bank);

/// Keeps `marks`, pairs of `bank`, as the marks of the file at `filePath` in
/// the marks file `store`, as the file marked last; with none the file's
/// entry goes. A folder that cannot be made or written leaves things as
/// they are.
void WriteKeptMarks(const QString& store, const QString& filePath, const QuestionBank& bank,
                    const std::set<int>& marks);
