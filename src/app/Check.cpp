#include "app/Check.h"

#include "app/Offscreen.h"
#include "app/Terminal.h"
#include "bank/QuestionBank.h"
#include "bank/QuestionFile.h"
#include "bank/TextEncoding.h"
#include "check/FileCheck.h"
#include "messages/Messages.h"
#include "paint/Fonts.h"
#include "paint/LoadNotices.h"
#include "platform/LocalFile.h"
#include "text/PictureLine.h"

#include <algorithm>
#include <optional>

namespace {

// One thing to say about a file: at line `line` (0 for the whole file), in
// both languages. `order` keeps the notices of one line in their order.
struct Finding {
    int line = 0;
    int order = 0;
    QString japanese;
    QString english;
};

// The report of one file: each finding as two lines, led by the name and
// the line number.
QString reportOf(const QString& name, const QList<Finding>& findings) {
    QString report;
    for (const Finding& finding : findings) {
        const QString lead = finding.line > 0
                                 ? QStringLiteral("%1:%2: ").arg(name).arg(finding.line)
                                 : name + QStringLiteral(": ");
        report += lead + finding.japanese + QLatin1Char('\n') + lead + finding.english +
                  QLatin1Char('\n');
    }
    return report;
}

// "read as Shift-JIS", in the words of `language`.
QString readAsText(const QuestionFileText& read, Language language) {
    const QString name = QString::fromLatin1(EncodingName(read.encoding));
    if (language == Language::Japanese) {
        return name + (read.byteOrderMark ? QStringLiteral("（BOM つき）") : QStringLiteral(" ")) +
               QStringLiteral("で読みました。");
    }
    return QStringLiteral("read as ") + name +
           (read.byteOrderMark ? QStringLiteral(" with a byte-order mark") : QString());
}

// The notices of a file that loads, in the order of its lines.
QList<Finding> noticesOf(const QuestionFileText& read) {
    QList<Finding> findings;
    int order = 0;
    for (const LoadNote& note : LoadNotes(read)) {
        // Bytes that do not decode are told line by line below.
        if (note.kind == LoadNote::UndecodedBytes)
            continue;
        findings.append({LoadNoteLine(note), ++order, LoadNoteText(note, Language::Japanese),
                         LoadNoteText(note, Language::English)});
    }
    for (const int line : read.undecodedLines) {
        findings.append({line, ++order, UndecodedLineText(Language::Japanese),
                         UndecodedLineText(Language::English)});
    }
    for (const FileNotice& notice : FindFileNotices(read, DesignBoardRoom(), RowFacesDraw)) {
        ++order;
        for (const int line : notice.lines) {
            findings.append({line, order, LineNoticeText(notice.kind, line, Language::Japanese),
                             LineNoticeText(notice.kind, line, Language::English)});
        }
    }
    std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
        return a.line != b.line ? a.line < b.line : a.order < b.order;
    });
    return findings;
}

// The findings of a file that loads, after the summary of its read, and
// whether there is anything to note.
QList<Finding> findingsOf(const QuestionFileText& read, bool& noted) {
    QList<Finding> findings = noticesOf(read);
    noted = !findings.isEmpty();

    QuestionBank bank;
    bank.store(read.lines);
    const int questions = bank.pairCount();
    Finding summary{0, 0,
                    readAsText(read, Language::Japanese) +
                        QStringLiteral("問題は %1 問です。").arg(questions),
                    readAsText(read, Language::English) +
                        (questions == 1 ? QStringLiteral("; 1 question.")
                                        : QStringLiteral("; %1 questions.").arg(questions))};
    // The pictures, only for a file that has any: a file without picture
    // lines reports as it always did.
    if (const int pictures = PictureLineCount(read.lines); pictures > 0) {
        const int refused =
            int(std::count_if(read.lines.cbegin() + std::min<qsizetype>(2, read.lines.size()),
                              read.lines.cend(), [&read](const QString& text) {
                                  const std::optional<PictureLine> picture =
                                      ParsePictureLine(Classify(text).text);
                                  return picture && read.pictureProblems.contains(picture->name);
                              }));
        summary.japanese += QStringLiteral("絵は %1 枚です").arg(pictures) +
                            (refused > 0 ? QStringLiteral("（%1 枚は出せません）。").arg(refused)
                                         : QStringLiteral("。"));
        summary.english.chop(1);
        summary.english +=
            (pictures == 1 ? QStringLiteral("; 1 picture")
                           : QStringLiteral("; %1 pictures").arg(pictures)) +
            (refused > 0 ? QStringLiteral(", %1 refused.").arg(refused) : QStringLiteral("."));
    }
    if (!noted) {
        summary.japanese += QStringLiteral("注意することはありません。");
        summary.english.chop(1);
        summary.english += QStringLiteral("; nothing to note.");
    }
    findings.prepend(summary);
    return findings;
}

} // namespace

QString NoticeReport(const QString& name, const QuestionFileText& read) {
    return reportOf(name, noticesOf(read));
}

CheckResult CheckQuestionFiles(const QList<QByteArray>& paths) {
    CheckResult result;
    for (const QByteArray& path : paths) {
        const QString name = TerminalName(path);
        const QuestionFileRead file = ReadQuestionFileAt(path);
        if (!file.reason.isEmpty()) {
            result.output += reportOf(
                name, {{0, 0, QStringLiteral("読み込めません（%1）。").arg(file.reason),
                        QStringLiteral("cannot be loaded (%1).").arg(file.reasonInEnglish)}});
            result.exitStatus = 2;
            continue;
        }
        bool noted = false;
        result.output += reportOf(name, findingsOf(file.read, noted));
        if (noted)
            result.exitStatus = std::max(result.exitStatus, 1);
    }
    return result;
}

int RunCheck(int argc, char* argv[], const QList<QByteArray>& paths) {
    // The fonts are all the check needs of a display, and the offscreen
    // platform has them.
    return RunOffscreen(argc, argv, [&paths] {
        const CheckResult result = CheckQuestionFiles(paths);
        return PrintToStandardOutput(result.output) ? result.exitStatus : 2;
    });
}
