#pragma once

#include "text/Line.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <set>
#include <vector>

/// At most this many lines of a question file are read: title, subtitle,
/// 99 pairs and the question line of question 100.
inline constexpr int kMaxLines = 201;

/// Sorts one line read from a file into its class and the text to store: a
/// line that began with a half-width "&" is stored without it, and the
/// half-width blanks at the end of a line, which no editor shows, are not
/// stored and play no part in its class ("かんじ " is the wide text line
/// "かんじ"). Blanks at the start are kept: they show as an indent.
Line Classify(const QString& line);

/// The order in which a run asks the pairs: the file's, or the bank's random
/// order.
enum class Order { File, Random };

/// The question bank: the lines of the last loaded file, classified, and a
/// random order of its question-answer pairs.
///
/// Line 1 is the title, line 2 the subtitle; then question and answer lines
/// alternate, pair k being lines 2k + 1 and 2k + 2. A pair is complete when
/// its answer line is there: a last question without its answer line is no
/// pair and is never asked. A run asks the complete pairs, and beyond them
/// the same pairs again from the first.
///
/// The random order starts as the file order at every store and is changed
/// only by shuffle, each shuffle going on from the order the last one left.
/// The bank reads no file and knows nothing of the window; of a run it
/// knows only which pair each question number asks.
class QuestionBank {
public:
    /// Replaces the lines with up to 201 of `lines`, classified, and brings
    /// the random order back to file order. Each picture line holds its
    /// picture from `pictures` by the name it writes (none where the shelf
    /// has none).
    void store(const QStringList& lines, const PictureShelf& pictures = {});

    /// The number of lines stored, 0 to 201.
    int lineCount() const { return int(lines.size()); }
    /// Lines 1 and 2; an empty line where the file has none.
    Line title() const { return lineAt(0); }
    Line subtitle() const { return lineAt(1); }

    /// The number of complete question-answer pairs: 10 for 22 lines, 9 for
    /// 21 lines (the last question has no answer), 0 for fewer than 4.
    int pairCount() const;
    /// The question and the answer of pair `pair`, 1 to pairCount(), in file
    /// order.
    Line question(int pair) const { return lineAt(2 * pair); }
    Line answer(int pair) const { return lineAt(2 * pair + 1); }

    /// The pair that question `questionNo` (1, 2, ...) of a run in `order`
    /// asks: beyond the complete pairs they repeat from the first, so with
    /// 10 pairs question 11 asks the pair of question 1. Needs a complete
    /// pair.
    int pairAsked(qint64 questionNo, Order order) const;
    /// The pair that question `questionNo` of a run over the list `pairs`
    /// asks, the list repeating from its first beyond its end in the same
    /// way: with pairs {2, 5, 9}, question 4 asks pair 2. Needs a pair in
    /// the list.
    int pairAsked(qint64 questionNo, const std::vector<int>& pairs) const;
    /// Of `pairs`, those that the bank holds complete, in file order: a
    /// re-run of marked pairs asks these. A pair marked in an earlier bank
    /// of more pairs, or an unpaired last question, is not among them.
    std::vector<int> pairsHeld(const std::set<int>& pairs) const;

    /// The random order: the pair asked at place p is randomOrder()[p - 1].
    const std::vector<int>& randomOrder() const { return mix; }
    /// Reorders the random order by 21 swaps of places drawn from
    /// `nextRandom` (see ShuffleMix).
    void shuffle(const std::function<float()>& nextRandom);

    /// The same lines in the same random order.
    bool operator==(const QuestionBank&) const = default;

private:
    std::vector<Line> lines;
    std::vector<int> mix;

    Line lineAt(int index) const;
};
