#pragma once

#include <QString>
#include <QStringList>

class QIODevice;

/// Reads the lines of a question file from an open device.
///
/// The file is decoded as Shift-JIS (the Windows mapping: 0x815C is U+2015,
/// 0x8160 is U+FF5E), or as UTF-8 when it begins with a UTF-8 byte-order mark
/// or is valid UTF-8 but not valid Shift-JIS. A line ends at CR LF, CR or LF;
/// a line end at the very end of the file opens no further line. Bytes that
/// do not decode become U+FFFD and the line is kept.
///
/// At most `maxLines` lines are read and reading stops there; a line keeps at
/// most its first 4,096 characters and the rest of it is skipped unread into
/// memory, so a file of hundreds of megabytes loads as fast as a small one.
struct QuestionFileText {
    QStringList lines;
    /// Empty on success; otherwise a short Japanese text saying why the file
    /// could not be read, and `lines` is to be ignored.
    QString error;
};

/// The longest line that is kept, in characters.
inline constexpr int kMaxLineLength = 4096;

QuestionFileText ReadQuestionFile(QIODevice& device, int maxLines);
