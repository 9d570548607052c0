#pragma once

#include "bank/QuestionFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <set>

/// The file of the questions to be asked again: the loaded file's title,
/// its subtitle followed by （もう一度）, and the marked pairs only, in file
/// order, each as the file has it. Its name and bytes, as values; it writes
/// nothing. The words it adds are the file's, for the board, not the
/// window's: a teacher on an English desktop makes the same file.

/// The lines of the file of `pairs` (in the bank's numbering: pair k is
/// lines 2k + 1 and 2k + 2, counted from 1 for the title) of the file whose
/// lines are `lines`. A pair that the lines do not hold whole is left out;
/// with none left the lines are empty.
QStringList AgainFileLines(const QStringList& lines, const std::set<int>& pairs);

/// The bytes of `lines` as the file `like` was written: its encoding, its
/// byte-order mark and its line end, with a line end after every line.
QByteArray QuestionFileBytes(const QStringList& lines, const QuestionFileText& like);

/// The name of the file beside `name` for its questions to be asked again,
/// try `attempt` (1, 2, ...): "九九.txt" gives "九九-もう一度.txt", then
/// "九九-もう一度2.txt". A name the list tells apart ("九九.txt [UTF-8]")
/// is taken up to its ".txt".
QString AgainFileName(const QString& name, int attempt);
