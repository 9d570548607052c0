#pragma once

#include "layout/Line.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>

/// Slots 0 to 203 of every table: the title, the subtitle, 100 questions and
/// their answers, with slots 202 and 203 never written.
inline constexpr int kSlots = 204;
/// At most this many lines of a question file are read: title, subtitle,
/// 99 pairs and the question line of question 100.
inline constexpr int kMaxLines = 201;

using TextTable = std::array<QString, kSlots>;
using ClassTable = std::array<LineClass, kSlots>;

/// Sorts one line read from a file into its class and the text to store: a
/// line that began with a half-width "&" is stored without it.
Line Classify(const QString& line);

/// The question bank: the lines of the last loaded file in two copies, file
/// order (`lineText`, `lineClass`) and random order (`mixText`, `mixClass`),
/// and `lineCount`, the number of lines the last load read.
///
/// Slot 0 holds the title, slot 1 the subtitle, slot 2k question k and slot
/// 2k + 1 its answer. Nothing ever clears the tables: a slot from `lineCount`
/// on keeps what an earlier load or run left in it. The bank does no file
/// reading of its own; it stores lines that it is given.
class QuestionBank {
public:
    TextTable lineText{};
    ClassTable lineClass{};
    TextTable mixText{};
    ClassTable mixClass{};
    int lineCount = 0;

    /// Stores up to 201 lines, classified, into slots 0 onward of all four
    /// tables and sets `lineCount`; later slots are left as they are.
    void Store(const QStringList& lines);

    /// The line in slot `slot` of the file-order copy.
    Line fileLine(int slot) const;
};
