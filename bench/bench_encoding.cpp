// Measures ways of telling the encoding of a question file on a table of
// real and made files, and prints the table with each way's answer:
//
// - "rule": DetectEncoding, which the reader uses, over all the bytes;
// - "before": the rule the reader had before, on the first 64 KiB: UTF-8
//   only when they are valid UTF-8 and not valid Shift-JIS;
// - "ICU": ICU's charset detector (ucsdet), its best match and confidence;
// - "uchardet": uchardet's answer.
//
// The files are the bundled samples in both encodings, their first two and
// three lines, short made files of the kinds that teachers write, UTF-16 with
// and without byte-order mark, and, where this machine has them, Japanese
// text files that Debian's packages install (the IPA font's read-me in
// Shift-JIS, GnuPG's Japanese help in UTF-8). EUC-JP and ISO-2022-JP, which
// the program does not read, and byte strings that are well-formed in both
// Shift-JIS and UTF-8 are shown apart and not counted.
//
// ICU and uchardet are measured when the bench is built with
// KARINAM_BENCH_ICU (linking icu-i18n) and KARINAM_BENCH_UCHARDET (linking
// uchardet); without them their columns say "-". The last line gives the
// time that the rule takes over 64 MiB, the most that a load reads.

#include "bank/QuestionFile.h"
#include "bank/TextEncoding.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

#include <algorithm>
#include <cstdio>
#include <vector>

#ifdef KARINAM_BENCH_ICU
#include <unicode/ucsdet.h>
#endif
#ifdef KARINAM_BENCH_UCHARDET
#include <uchardet.h>
#endif

namespace {

enum class Group { Counted, OtherEncoding, Ambiguous };

struct Case {
    QString name;
    QByteArray bytes;
    QString expected; // "Shift-JIS", "UTF-8", "UTF-16LE", "UTF-16BE", "ASCII", ...
    Group group = Group::Counted;
};

QByteArray encode(const QString& text, const char* encoding, bool mark = false) {
    QStringEncoder encoder(encoding,
                           mark ? QStringEncoder::Flag::WriteBom : QStringEncoder::Flag::Default);
    Q_ASSERT_X(encoder.isValid(), "encode", encoding);
    return encoder(text);
}

// The first `count` lines of a text with CR LF line ends, each ended.
QString firstLines(const QString& text, int count) {
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    return lines.first(std::min<qsizetype>(count, lines.size())).join(QStringLiteral("\r\n")) +
           QStringLiteral("\r\n");
}

// Names of encodings as the libraries spell them, brought to one spelling:
// upper case without "-" and "_", and the aliases of Shift-JIS folded.
QString family(QString name) {
    name = name.toUpper().remove(u'-').remove(u'_');
    if (name == u"SHIFTJIS" || name == u"SJIS" || name == u"CP932" || name == u"WINDOWS31J" ||
        name == u"MS932")
        return QStringLiteral("SHIFTJIS");
    if (name == u"USASCII")
        return QStringLiteral("ASCII");
    return name;
}

// Whether `answer` reads the case right. For a file of ASCII only any answer
// that reads ASCII as ASCII is right; "UTF-16" without a byte order is right
// for a file whose byte-order mark gives the order.
bool right(const Case& c, const QString& answer) {
    const QString got = family(answer);
    if (c.expected == u"ASCII")
        return !got.isEmpty() && !got.startsWith(u"UTF16") && !got.startsWith(u"UTF32");
    if (got == u"UTF16")
        return (c.expected == u"UTF-16LE" && c.bytes.startsWith("\xFF\xFE")) ||
               (c.expected == u"UTF-16BE" && c.bytes.startsWith("\xFE\xFF"));
    return got == family(c.expected);
}

QString ruleAnswer(const QByteArray& bytes) {
    return QString::fromLatin1(EncodingName(DetectEncoding(bytes).encoding));
}

// The rule the reader had before: a mark, else UTF-8 when the first 64 KiB
// are valid UTF-8 but not valid Shift-JIS (a sequence cut at 64 KiB counts
// as valid), else Shift-JIS.
bool validShiftJis(QByteArrayView bytes, bool more) {
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar b = uchar(bytes[i]);
        if (b <= 0x7F || (b >= 0xA1 && b <= 0xDF))
            continue;
        if (!((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)))
            return false;
        if (i + 1 == bytes.size())
            return more;
        const uchar t = uchar(bytes[i + 1]);
        if (t < 0x40 || t > 0xFC || t == 0x7F)
            return false;
        ++i;
    }
    return true;
}

QString beforeAnswer(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QStringLiteral("UTF-8");
    if (bytes.startsWith("\xFF\xFE"))
        return QStringLiteral("UTF-16LE");
    if (bytes.startsWith("\xFE\xFF"))
        return QStringLiteral("UTF-16BE");
    const QByteArrayView prefix =
        QByteArrayView(bytes).first(std::min<qsizetype>(bytes.size(), 65536));
    const bool more = bytes.size() > prefix.size();
    // Valid UTF-8 is asked of the decoder: a prefix that it decodes without
    // a replacement (the files here hold no U+FFFD of their own).
    const QString asUtf8 = QString::fromUtf8(more ? prefix.chopped(3) : prefix);
    const bool utf8 = !asUtf8.contains(QChar::ReplacementCharacter);
    if (!validShiftJis(prefix, more) && utf8)
        return QStringLiteral("UTF-8");
    return QStringLiteral("Shift-JIS");
}

QString icuAnswer([[maybe_unused]] const QByteArray& bytes) {
#ifdef KARINAM_BENCH_ICU
    UErrorCode status = U_ZERO_ERROR;
    UCharsetDetector* detector = ucsdet_open(&status);
    ucsdet_setText(detector, bytes.constData(), int32_t(bytes.size()), &status);
    const UCharsetMatch* match = ucsdet_detect(detector, &status);
    QString answer = QStringLiteral("none");
    if (U_SUCCESS(status) && match) {
        answer = QString::fromLatin1(ucsdet_getName(match, &status)) +
                 QStringLiteral(" %1").arg(ucsdet_getConfidence(match, &status));
    }
    ucsdet_close(detector);
    return answer;
#else
    return QStringLiteral("-");
#endif
}

QString uchardetAnswer([[maybe_unused]] const QByteArray& bytes) {
#ifdef KARINAM_BENCH_UCHARDET
    uchardet_t detector = uchardet_new();
    uchardet_handle_data(detector, bytes.constData(), size_t(bytes.size()));
    uchardet_data_end(detector);
    QString answer = QString::fromLatin1(uchardet_get_charset(detector));
    uchardet_delete(detector);
    return answer.isEmpty() ? QStringLiteral("none") : answer;
#else
    return QStringLiteral("-");
#endif
}

std::vector<Case> cases(const QString& samplesFolder) {
    std::vector<Case> all;
    const auto add = [&](const QString& name, const QByteArray& bytes, const QString& expected,
                         Group group = Group::Counted) {
        all.push_back({name, bytes, expected, group});
    };
    // A text in both encodings; one of ASCII only is the same file twice.
    const auto both = [&](const QString& name, const QString& text) {
        const bool ascii =
            std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
        if (ascii) {
            add(name + QStringLiteral(", ASCII"), encode(text, "UTF-8"), QStringLiteral("ASCII"));
            return;
        }
        add(name + QStringLiteral(", Shift-JIS"), encode(text, "Shift_JIS"),
            QStringLiteral("Shift-JIS"));
        add(name + QStringLiteral(", UTF-8"), encode(text, "UTF-8"), QStringLiteral("UTF-8"));
    };

    // Short files as teachers write them.
    both(QStringLiteral("［１／２］＋［１／３］, 2 lines"),
         QStringLiteral("［１／２］＋［１／３］\r\n［５／６］\r\n"));
    both(QStringLiteral("県庁所在地/東京/大阪"), QStringLiteral("県庁所在地\r\n東京\r\n大阪\r\n"));
    both(QStringLiteral("東京/大阪, 2 lines"), QStringLiteral("東京\r\n大阪\r\n"));
    both(QStringLiteral("たし算 with 3+4"), QStringLiteral("たし算\r\n1けた\r\n3+4\r\n7\r\n"));
    both(QStringLiteral("かけ算 with × and ÷"),
         QStringLiteral("かけ算とわり算\r\n九九\r\n3×4\r\n12\r\n8÷2\r\n4\r\n"));
    both(QStringLiteral("full-width digits only"),
         QStringLiteral("１２３\r\n４５６\r\n７８９\r\n"));
    add(QStringLiteral("ASCII only"), QByteArray("Addition\r\nTo 10\r\n3+4\r\n7\r\n"),
        QStringLiteral("ASCII"));
    add(QStringLiteral("UTF-8 with one bad byte"),
        QByteArray("\xE7\x9C\x8C\xE5\xBA\x81\xE6\x89\x80\xE5\x9C\xA8\xE5\x9C\xB0\r\n"
                   "\xE5\xAE\xAE\xE5\x9F\x8E\xE7\x9C\x8C\r\n"
                   "\xE4\xBB\x99\xE5\x8F\xB0\xFF\xE5\xB8\x82\r\n"),
        QStringLiteral("UTF-8"));
    add(QStringLiteral("Shift-JIS with one bad byte"),
        encode(QStringLiteral("県庁所在地\r\n宮城県\r\n"), "Shift_JIS") + "\x80" +
            encode(QStringLiteral("仙台市\r\n"), "Shift_JIS"),
        QStringLiteral("Shift-JIS"));
    add(QStringLiteral("UTF-8 with a pasted Shift-JIS line"),
        encode(QStringLiteral("漢字の読み\r\nひらがなで答えましょう\r\n風邪\r\nかぜ\r\n"
                              "紅葉\r\nもみじ\r\n"),
               "UTF-8") +
            encode(QStringLiteral("田舎\r\n"), "Shift_JIS"),
        QStringLiteral("UTF-8"));
    {
        QString ascii;
        for (int k = 0; k < 100; ++k)
            ascii += QString(700, u'a') + QStringLiteral("\r\n");
        add(QStringLiteral("UTF-8, 70 KB of ASCII first"),
            encode(ascii + QStringLiteral("漢字の読み\r\nかんじ\r\n"), "UTF-8"),
            QStringLiteral("UTF-8"));
    }
    const QString kana = QStringLiteral("ｶﾀｶﾅ\r\nﾊﾝｶｸ\r\nｶﾞｯｺｳ\r\nﾊﾟﾝ\r\nｳﾞｧｲｵﾘﾝ\r\n");
    add(QStringLiteral("half-width katakana, Shift-JIS"), encode(kana, "Shift_JIS"),
        QStringLiteral("Shift-JIS"));
    add(QStringLiteral("half-width and full-width, Shift-JIS"),
        encode(QStringLiteral("英単語\r\nカタカナで\r\n&school\r\nｶﾞｯｺｳ\r\n&bread\r\nﾊﾟﾝ\r\n"),
               "Shift_JIS"),
        QStringLiteral("Shift-JIS"));
    const QString arithmetic = QStringLiteral("たし算\r\nくり上がり\r\n8+5\r\n13\r\n9+7\r\n16\r\n");
    add(QStringLiteral("UTF-16LE with mark"), encode(arithmetic, "UTF-16LE", true),
        QStringLiteral("UTF-16LE"));
    add(QStringLiteral("UTF-16BE with mark"), encode(arithmetic, "UTF-16BE", true),
        QStringLiteral("UTF-16BE"));
    add(QStringLiteral("UTF-16LE without mark"), encode(arithmetic, "UTF-16LE"),
        QStringLiteral("UTF-16LE"));
    add(QStringLiteral("UTF-16BE without mark"), encode(arithmetic, "UTF-16BE"),
        QStringLiteral("UTF-16BE"));
    add(QStringLiteral("UTF-16LE without mark, 3+4/7"),
        encode(QStringLiteral("3+4\r\n7\r\n"), "UTF-16LE"), QStringLiteral("UTF-16LE"));
    add(QStringLiteral("UTF-8 with mark, 2 lines"),
        encode(QStringLiteral("東京\r\n大阪\r\n"), "UTF-8", true), QStringLiteral("UTF-8"));

    // The bundled samples, whole and their first two and three lines, in
    // their own encoding and in the other one.
    const QDir samples(samplesFolder);
    for (const QString& file :
         samples.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        QFile in(samples.filePath(file));
        if (!in.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = in.readAll();
        const bool utf8 = file.startsWith(QStringLiteral("utf8"));
        const QString text =
            utf8 ? QString::fromUtf8(bytes) : QString(QStringDecoder("Shift_JIS").decode(bytes));
        const QString stem = QFileInfo(file).completeBaseName();
        both(stem, text);
        both(stem + QStringLiteral(", 3 lines"), firstLines(text, 3));
        both(stem + QStringLiteral(", 2 lines"), firstLines(text, 2));
    }

    // Real Japanese text that Debian's packages install, where present.
    const struct {
        const char* path;
        const char* encoding;
        const char* name;
    } installed[] = {
        {"/usr/share/doc/fonts-ipafont-gothic/Readme_IPAfont00303.txt", "Shift_JIS",
         "IPA font read-me"},
        {"/usr/share/gnupg/help.ja.txt", "UTF-8", "GnuPG help"},
    };
    for (const auto& file : installed) {
        QFile in(QString::fromLatin1(file.path));
        if (!in.open(QIODevice::ReadOnly))
            continue;
        QString text = QStringDecoder(file.encoding).decode(in.readAll());
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
            .replace(u'\n', QStringLiteral("\r\n"));
        const QString name = QString::fromLatin1(file.name);
        both(name, text);
        both(name + QStringLiteral(", 3 lines"), firstLines(text, 3));
    }

    // Encodings that the program does not read, shown for what the
    // detectors make of them.
    const QString prefectures =
        QStringLiteral("県庁所在地\r\n県名から答えましょう\r\n宮城県\r\n仙台市\r\n");
    add(QStringLiteral("EUC-JP, 4 lines"), encode(prefectures, "EUC-JP"), QStringLiteral("EUC-JP"),
        Group::OtherEncoding);
    add(QStringLiteral("ISO-2022-JP, 4 lines"), encode(prefectures, "ISO-2022-JP"),
        QStringLiteral("ISO-2022-JP"), Group::OtherEncoding);

    // Bytes that are well-formed both ways: "ﾃｽ" in Shift-JIS is "ý" in
    // UTF-8, and "6÷3" in UTF-8 is "6ﾃｷ3" in Shift-JIS.
    add(QStringLiteral("ﾃｽ alone, Shift-JIS"), encode(QStringLiteral("ﾃｽ\r\n"), "Shift_JIS"),
        QStringLiteral("Shift-JIS"), Group::Ambiguous);
    add(QStringLiteral("6÷3 alone, UTF-8"), encode(QStringLiteral("6÷3\r\n2\r\n"), "UTF-8"),
        QStringLiteral("UTF-8"), Group::Ambiguous);
    return all;
}

struct Tally {
    int rule = 0;
    int before = 0;
    int icu = 0;
    int uchardet = 0;
};

void printCase(const Case& c, Tally& tally) {
    const QString answers[] = {ruleAnswer(c.bytes), beforeAnswer(c.bytes), icuAnswer(c.bytes),
                               uchardetAnswer(c.bytes)};
    int* counts[] = {&tally.rule, &tally.before, &tally.icu, &tally.uchardet};
    QString row =
        QStringLiteral("%1 %2 %3").arg(c.name, -40).arg(c.bytes.size(), 6).arg(c.expected, -11);
    for (int k = 0; k < 4; ++k) {
        const QString answer = answers[k];
        const bool measured = answer != u"-";
        const bool ok = measured && right(c, answer.section(u' ', 0, 0));
        if (ok)
            ++*counts[k];
        row += QStringLiteral(" %1").arg(answer + (measured ? (ok ? " ok" : " NO") : ""), -18);
    }
    std::printf("%s\n", qPrintable(row));
}

} // namespace

int main(int argc, char** argv) {
    // The samples are found beside this source file (the build names it by
    // its full path), or in the folder given as the first argument.
    const QString samples =
        argc > 1 ? QString::fromLocal8Bit(argv[1])
                 : QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("../samples"));
    if (!QDir(samples).exists()) {
        std::fprintf(stderr, "no samples folder at %s\n", qPrintable(samples));
        return 1;
    }
    const std::vector<Case> all = cases(samples);
    const QString header = QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                               .arg(QStringLiteral("file"), -40)
                               .arg(QStringLiteral("bytes"), 6)
                               .arg(QStringLiteral("expected"), -11)
                               .arg(QStringLiteral("rule"), -18)
                               .arg(QStringLiteral("before"), -18)
                               .arg(QStringLiteral("ICU"), -18)
                               .arg(QStringLiteral("uchardet"), -18);
    const struct {
        Group group;
        const char* title;
    } groups[] = {
        {Group::Counted, "Question files"},
        {Group::OtherEncoding, "Other Japanese encodings (not read by the program; not counted)"},
        {Group::Ambiguous, "Well-formed both ways (not counted)"},
    };
    for (const auto& group : groups) {
        std::printf("\n%s\n%s\n", group.title, qPrintable(header));
        Tally tally;
        int count = 0;
        for (const Case& c : all) {
            if (c.group != group.group)
                continue;
            printCase(c, tally);
            ++count;
        }
        if (group.group == Group::Counted) {
            std::printf("right: rule %d, before %d, ICU %d, uchardet %d of %d\n", tally.rule,
                        tally.before, tally.icu, tally.uchardet, count);
        }
    }

    // The cost of deciding over everything a load reads: 64 MiB of
    // Japanese UTF-8, the slowest path through the rule.
    const QByteArray line = encode(QStringLiteral("県庁所在地を答えましょう 3+4=7\r\n"), "UTF-8");
    QByteArray big;
    while (big.size() < kMaxReadBytes)
        big += line;
    big.truncate(kMaxReadBytes);
    qint64 best = -1;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        const EncodingChoice choice = DetectEncoding(big);
        const qint64 ms = timer.elapsed();
        if (choice.encoding != TextEncoding::Utf8)
            std::printf("64 MiB of UTF-8 taken for %s\n", EncodingName(choice.encoding));
        best = best < 0 ? ms : std::min(best, ms);
    }
    std::printf("\nrule over 64 MiB of Japanese UTF-8: %lld ms (best of 3)\n", best);
    return 0;
}
