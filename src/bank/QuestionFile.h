#pragma once

#include "bank/TextEncoding.h"
#include "text/Line.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

class QIODevice;

/// Reading the lines of a question file from an open device, decoded to
/// Unicode, with what the read left out; telling a question file from a file
/// that is none; and the notes that a load shows about what it left out.
/// Knows nothing of the bank's tables or of line classes, and neither opens
/// nor closes the device. Safe to run on a worker thread with a device that
/// no other thread uses meanwhile.
///
/// The read takes the bytes of the device up to a bound of 64 MiB, decides
/// their encoding over all of them (see DetectEncoding), and splits them into
/// lines. A line ends at CR LF, CR or LF; a line end at the very end of the
/// file opens no further line. A line keeps at most its first 4,096
/// characters. After the wanted number of lines the rest is only counted, so
/// a load can say how many lines it did not read; blank lines at the end of
/// the file do not count among them.

/// The longest line that is kept, in UTF-16 code units. A cut never leaves
/// half of a surrogate pair behind.
inline constexpr int kMaxLineLength = 4096;

/// Bytes asked of the device by one read.
inline constexpr qsizetype kReadChunkSize = qsizetype(64) * 1024;

/// No read takes more than this many bytes of a file. 201 lines of 4,096
/// full-width characters take 1.6 MiB in Shift-JIS and 2.4 MiB in UTF-8, so
/// no question file comes near it, while a 20 GB file or /proc/self/pagemap
/// is cut off within a fraction of a second.
inline constexpr qint64 kMaxReadBytes = qint64(64) * 1024 * 1024;

/// Where a read stopped.
enum class ReadEnd {
    WholeFile, ///< at the end of the file: everything was read
    ByteBound, ///< at kMaxReadBytes, with more of the file behind it
    ReadError, ///< at a failing read, after all the lines wanted were read
};

/// Why a file could not be read or is no question file.
enum class LoadProblem {
    None,
    /// A read failed before the lines wanted were all read.
    Unreadable,
    /// Nothing but blanks and line ends.
    Blank,
    /// A NUL character, or too many control characters and undecodable bytes.
    NotText,
    /// A title and no further line.
    TitleOnly,
    /// A title and a subtitle and no question line.
    TitleAndSubtitleOnly,
};

/// Why the load refused the picture of a picture line: it shows as a plain
/// frame with its name.
enum class PictureProblem {
    /// No file of that name in the folder.
    Missing,
    /// A file that could not be read: no permission, a folder, a device.
    Unreadable,
    /// A name that leaves the question file's folder: "..", an absolute
    /// path, or a link that points outside it.
    LeavesFolder,
    /// A header that promises more than kMaxPicturePixels pixels, or a file
    /// larger than kMaxPictureBytes: refused before anything is decoded.
    TooLarge,
    /// A file that is not a picture of the kind its name's ending says.
    WrongType,
    /// A picture of its kind whose data does not decode (cut short, say).
    DoesNotDecode,
    /// A picture of a kind that this build of the program cannot read at
    /// all (an SVG or a WebP where Qt lacks their module or plugin): its
    /// file may be sound.
    KindNotInBuild,
};

/// The most pixels a picture's header may promise: a 60000 x 60000 PNG
/// (3.6 billion) is refused before its pixels take any memory.
inline constexpr qint64 kMaxPicturePixels = 50'000'000;
/// The largest picture file that is read.
inline constexpr qint64 kMaxPictureBytes = qint64(64) * 1024 * 1024;

/// How the lines of a file end.
enum class LineEnd { CrLf, Lf, Cr };

struct QuestionFileText {
    QStringList lines;
    /// None on success; otherwise why the file could not be read or is no
    /// question file, and the other members keep their defaults.
    LoadProblem problem = LoadProblem::None;
    /// The encoding in which the bytes were decoded, and whether they began
    /// with a byte-order mark.
    TextEncoding encoding = TextEncoding::Utf8;
    bool byteOrderMark = false;
    /// How the file's first line ends; CR LF, as Windows editors write, for a
    /// file of one line without an end.
    LineEnd lineEnd = LineEnd::CrLf;
    /// The lines after the last one read, when the wanted number was reached,
    /// up to the last of them that is not blank: counted up to where the
    /// read stopped, so with `end` other than WholeFile the file has at least
    /// this many.
    qint64 linesNotRead = 0;
    /// The blank lines at the end of the file that are not in `lines`: those
    /// after the lines not read (judged by their bytes: nothing but ASCII
    /// blanks and control characters, so an ideographic space there counts
    /// as a line), and those that the load's read leaves off the end of
    /// `lines`. With `lines` and `linesNotRead` they make every line of the
    /// file that the read saw.
    qint64 blankLinesAtEnd = 0;
    ReadEnd end = ReadEnd::WholeFile;
    /// Bytes of the lines read that could not be decoded and became U+FFFD.
    qint64 undecodedBytes = 0;
    /// Numbers of lines in `lines`, counted from 1 for the title: those with
    /// bytes that could not be decoded, those kept to their first 4,096
    /// characters, and (by the load's read) those from which control
    /// characters were left out.
    QList<int> undecodedLines;
    QList<int> cutLines;
    QList<int> controlLines;
    /// The pictures that the picture lines name, by name, as the load read
    /// them next to the file (refused ones as their frames), and why each
    /// refused one was refused; both empty until pictures are read.
    PictureShelf pictures;
    QHash<QString, PictureProblem> pictureProblems;
    bool operator==(const QuestionFileText&) const = default;
};

/// Reads up to `maxLines` lines from `device`, which must be open for
/// reading, taking at most `maxBytes` bytes of it, `chunkSize` bytes per read
/// (tests make both small). Fails with LoadProblem::Unreadable when a read
/// fails before the wanted lines are all read; a read that fails after them
/// keeps them and ends with ReadEnd::ReadError. Any bytes read decode: an
/// empty file gives no lines and no error.
QuestionFileText ReadQuestionFile(QIODevice& device, int maxLines,
                                  qsizetype chunkSize = kReadChunkSize,
                                  qint64 maxBytes = kMaxReadBytes);

/// The read of the load command: up to 201 lines, then a refusal, with the
/// reason in `problem`, of a file that is no question file: one that is not
/// text (it holds a NUL character, or more than one character in eight, and
/// more than two, is a control character or could not be decoded, as in a
/// picture renamed to .txt), one with nothing but blanks and line ends in
/// it, and one without a question line (fewer than 3 lines: title and
/// subtitle come first).
///
/// The lines of a file it takes are mended for the board, which draws every
/// character it holds:
/// - control characters are left out: the end-of-file mark 0x1A that old
///   Windows editors put at the end of a Shift-JIS file without a word, the
///   others (tab, VT, FF, ESC) noted in `controlLines`;
/// - every line is in its composed form (ComposedText), so that "か" and a
///   combining sound mark from a file made on a Mac are "が";
/// - blank lines at the end of the file (nothing but blanks of either width)
///   are left off: they are no questions. One of them stays when it is the
///   answer line of the last question, so that a file whose answers are
///   left empty on purpose keeps its last question. Blank lines among the
///   questions stay where they are.
/// Lines after the 201st are not looked at, so these apply only when the
/// file has no more lines than that.
QuestionFileText ReadQuestionFileForLoad(QIODevice& device);

/// Whether the last line read is a question whose answer line the file does
/// not have: an odd number of lines, 3 or more, with nothing after them.
bool LastQuestionWithoutAnswer(const QuestionFileText& read);

/// One thing that a successful read left out, with the figure its message
/// needs.
struct LoadNote {
    enum Kind {
        /// Lines beyond the 201st: `count` of them, the read's lines being
        /// `linesRead`; with `atLeast`, the read stopped early and there may
        /// be more.
        LinesNotRead,
        /// Everything beyond the byte bound, `count` MiB.
        BeyondByteBound,
        /// Everything after line `linesRead`, where a read failed.
        ReadStopped,
        /// The last question, number `count`, has no answer line.
        UnpairedLastQuestion,
        /// `count` bytes could not be decoded and show as U+FFFD.
        UndecodedBytes,
    };
    Kind kind;
    qint64 count = 0;
    qint64 linesRead = 0;
    bool atLeast = false;
    bool operator==(const LoadNote&) const = default;
};

/// What a successful read left out, in this order: lines not read (or the
/// part of the file beyond the byte bound or a failing read), a last
/// question without its answer, bytes that could not be decoded. Empty when
/// nothing was left out or the read failed.
QList<LoadNote> LoadNotes(const QuestionFileText& read);

/// The line at which `note` applies, in the file's numbering: the first
/// line not read, the last question's line; 0 for the whole file (the part
/// beyond the byte bound, the bytes that did not decode).
int LoadNoteLine(const LoadNote& note);
