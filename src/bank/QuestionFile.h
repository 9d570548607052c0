#pragma once

#include <QString>
#include <QStringList>

class QIODevice;

/// Reading the lines of a question file from an open device, decoded to
/// Unicode. Knows nothing of the bank or of line classes, and neither opens
/// nor closes the device.
///
/// The file is decoded as Shift-JIS (the Windows mapping: 0x815C is U+2015,
/// 0x8160 is U+FF5E, NEC and IBM extensions included), or as UTF-8 when it
/// begins with a UTF-8 byte-order mark or its first 64 KiB are valid UTF-8
/// but not valid Shift-JIS. A file that begins with a UTF-16 byte-order mark
/// is decoded as UTF-16. A line ends at CR LF, CR or LF; a line end at the
/// very end of the file opens no further line. Bytes that do not decode
/// become U+FFFD and the line is kept; NUL bytes are kept as U+0000.
///
/// At most `maxLines` lines are read and reading stops there; a line keeps at
/// most its first 4,096 characters and the rest of it is skipped without
/// being held in memory, so a file of hundreds of megabytes loads as fast as a
/// small one, except that a very long line has to be read through to its end.
struct QuestionFileText {
    QStringList lines;
    /// Empty on success; otherwise a short Japanese text saying why the file
    /// could not be read, and `lines` is empty.
    QString error;
};

/// The longest line that is kept, in UTF-16 code units. A cut never leaves
/// half of a surrogate pair behind.
inline constexpr int kMaxLineLength = 4096;

/// The encoding is decided on the first this many bytes of the file, which
/// the reader asks for at once; later reads ask for this many bytes too.
inline constexpr qsizetype kReadChunkSize = 64 * 1024;

/// Reads up to `maxLines` lines from `device`, which must be open for reading.
/// The lines are split and decoded `chunkSize` bytes at a time (after the
/// first chunk, also read from the device so); tests make it small, so that
/// every line end and every character of a file is cut by a chunk boundary.
QuestionFileText ReadQuestionFile(QIODevice& device, int maxLines,
                                  qsizetype chunkSize = kReadChunkSize);
