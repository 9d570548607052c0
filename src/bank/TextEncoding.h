#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QtGlobal>

#include <array>

/// Telling which of the four encodings of question files a run of bytes is
/// in, and decoding bytes in it to Unicode. Works on bytes in memory only:
/// knows nothing of devices, lines or the bank, and splits nothing.
///
/// The four are Shift-JIS (the Windows mapping: 0x815C is U+2015, 0x8160 is
/// U+FF5E, NEC and IBM extensions included), UTF-8, and UTF-16 in either byte
/// order. Other encodings (EUC-JP, ISO-2022-JP, Latin-1) are not told apart:
/// their bytes are read as one of the four.

enum class TextEncoding { ShiftJis, Utf8, Utf16Le, Utf16Be };

/// What DetectEncoding decided: the encoding and the length of the
/// byte-order mark that the bytes begin with (0 when there is none).
struct EncodingChoice {
    TextEncoding encoding = TextEncoding::Utf8;
    qsizetype markLength = 0;
    bool operator==(const EncodingChoice&) const = default;
};

/// Decides the encoding over all of `bytes`, by these rules in this order:
/// - a byte-order mark of UTF-8, UTF-16 LE or UTF-16 BE decides;
/// - UTF-16 without a mark: NUL bytes stand mostly in every other byte, the
///   high bytes of ASCII characters, and no CR or LF byte stands where a high
///   byte would ("3+4\r\n" as 33 00 2B 00 34 00 0D 00 0A 00);
/// - UTF-8 when its multi-byte sequences are well-formed with at most one
///   bad byte for every eight bytes of good ones, so a stray bad byte in a
///   UTF-8 file keeps it UTF-8; and ASCII alone, which reads the same either
///   way;
/// - Shift-JIS otherwise. Real Shift-JIS text is almost never well-formed
///   UTF-8, but text in UTF-8 made of full-width forms ("［１／２］") often is
///   well-formed Shift-JIS, so well-formed UTF-8 wins.
EncodingChoice DetectEncoding(QByteArrayView bytes);

/// DetectEncoding over bytes that come in pieces: the pieces fed one after
/// another decide as DetectEncoding decides over all of them together,
/// wherever they are cut, and nothing of them is kept but a few bytes of a
/// character cut in two. Knows nothing of lines or devices.
///
/// Once the bytes begin with a byte-order mark the choice is made and the
/// rest is not looked at; once CR or LF bytes stand at both parities UTF-16
/// is ruled out and only the UTF-8 test goes on.
class EncodingDetector {
public:
    /// Says that no more than `bytes` bytes will be fed in all, so that the
    /// UTF-8 test may end once the bytes left could not change its verdict
    /// (in Shift-JIS text, after about an eighth of the bound).
    void setMostBytes(qint64 bytes) { most = bytes; }
    /// Takes the next bytes.
    void feed(QByteArrayView bytes);
    /// Whether the choice is made whatever bytes follow (a byte-order mark).
    bool decided() const { return markLength > 0; }
    /// Whether the bytes so far could still be UTF-16 without a mark in the
    /// given byte order; false once a mark has decided otherwise.
    bool mayBeUtf16(TextEncoding order) const;
    /// The choice over all the bytes fed.
    EncodingChoice choice() const;

private:
    void countUtf16(QByteArrayView bytes);
    void countUtf16Piece(QByteArrayView bytes);
    void checkUtf8(QByteArrayView bytes);

    // The first three bytes, for the mark.
    std::array<char, 3> head{};
    qsizetype headLength = 0;
    qsizetype markLength = 0;
    TextEncoding marked = TextEncoding::Utf8;
    qint64 offset = 0; // bytes fed so far, for the parity of the next one
    bool nul = false;
    std::array<qint64, 2> zeros{};
    std::array<qint64, 2> lineEnds{};
    // The UTF-8 test: bytes of good multi-byte sequences, bad bytes, and
    // the bytes of a sequence that the last piece cut.
    qint64 good = 0;
    qint64 bad = 0;
    std::array<uchar, 8> carry{};
    qsizetype carryLength = 0;
    qint64 most = -1;
    bool utf8Settled = false;
    bool settledUtf8 = false;
};

/// A short name of an encoding for figures and tests: "Shift-JIS", "UTF-8",
/// "UTF-16LE", "UTF-16BE".
const char* EncodingName(TextEncoding encoding);

/// Text decoded from bytes, how many of the bytes could not be decoded, and
/// whether the decoding stopped at its limit with bytes left over.
struct DecodedText {
    QString text;
    qsizetype badBytes = 0;
    bool cut = false;
};

/// Decodes bytes of one encoding, stopping once a given number of UTF-16
/// code units is reached. Every byte that is not part of a well-formed
/// character becomes U+FFFD: in UTF-8 one U+FFFD for each maximal ill-formed
/// part ("\xE3\x81" before "a" gives one), in Shift-JIS one for each bad byte
/// and for each pair without a mapping, in UTF-16 one for each unpaired
/// surrogate and for a last odd byte. U+0000 is kept.
///
/// Decodes Shift-JIS as Qt's Shift_JIS codec (ICU's) does, by a table taken
/// from it (tools/shiftjis_table.cpp): for a Qt without that codec, as Qt is
/// on Windows without ICU. Each byte that is no character, and each pair of
/// lead and trail bytes that names none, gives one U+FFFD.
QString DecodeShiftJisByTable(QByteArrayView bytes);

/// Holds a Shift-JIS codec, so making one costs more than using one; one
/// decoder serves all the lines of a file. Not thread-safe: one per thread.
class TextDecoder {
public:
    explicit TextDecoder(TextEncoding encoding);

    /// Decodes `bytes` up to the end or until `maxUnits` code units are
    /// decoded, whichever comes first. A surrogate pair that would cross
    /// `maxUnits` is left out whole, so the text never ends in half a pair.
    /// `badBytes` counts only bytes of the part that was decoded; `cut` says
    /// that bytes were left undecoded.
    DecodedText decode(QByteArrayView bytes, qsizetype maxUnits);

private:
    TextEncoding encoding;
    QStringDecoder shiftJis;

    DecodedText decodeShiftJis(QByteArrayView bytes, qsizetype maxUnits);
};

/// `text` in `encoding`, led by the encoding's byte-order mark when
/// `byteOrderMark` is set. Shift-JIS is written by the decoding table taken
/// backwards, the same on every system: a character of two codes gets the
/// lower, and one that Shift-JIS lacks
/// (U+FFFD for bytes that did not decode) becomes "?". Shift-JIS has no mark.
QByteArray EncodeText(const QString& text, TextEncoding encoding, bool byteOrderMark);
