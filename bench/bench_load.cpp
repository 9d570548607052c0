// Measures how long the load's read of a question file takes for files that
// a user might choose by mistake: files of 500 MB with no line end, many
// short lines or one huge line after the title, in the Shift-JIS, UTF-8 and
// UTF-16 paths; a file of 20 GB with no line end; and a link named p.txt to
// /proc/self/pagemap, which the kernel makes up as it is read, as long as
// the address space. Every one of them is cut off by the bound of 64 MiB.
//
// The files are sparse (their tail is a hole of NUL bytes), so they cost no
// disk space and read at memory speed; what is measured is the reader's own
// work: open, read up to the bound, the encoding decided over all of it, the
// split into lines and the check that the file is a question file. Prints
// one line per case: what the load made of the file (the lines it read, or
// the reason it refused the file), whether the bound stopped the read, and
// the best and worst of three runs.

#include "bank/QuestionBank.h"
#include "bank/QuestionFile.h"
#include "platform/LocalFile.h"
#include "window/Messages.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include <fcntl.h>

namespace {

constexpr qint64 kMegabyte = 1024 * 1024;

struct Case {
    const char* name;
    QByteArray head; // written at the start, the rest of the file is a hole
    qint64 size;     // bytes; 0 for a link to `target`
    const char* target = nullptr;
};

// Lines such as "37+5" until `bytes` bytes or `count` lines are written.
QByteArray shortLines(qint64 bytes, int count = -1) {
    QByteArray lines;
    for (int k = 0; lines.size() < bytes && k != count; ++k)
        lines += QByteArray::number(k % 90 + 10) + "+" + QByteArray::number(k % 7 + 2) + "\r\n";
    return lines;
}

bool writeCase(const QString& name, const Case& c) {
    if (c.target)
        return QFile::link(QString::fromLatin1(c.target), name);
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(c.head) == c.head.size() && file.resize(c.size);
}

// What the load made of the file, in a few words.
QString outcome(OpenProblem opened, const QuestionFileText& read) {
    if (opened != OpenProblem::None)
        return QStringLiteral("refused: ") + OpenProblemText(opened);
    if (read.problem != LoadProblem::None)
        return QStringLiteral("refused: ") + LoadProblemText(read.problem);
    return QStringLiteral("%1 lines, %2 more").arg(read.lines.size()).arg(read.linesNotRead);
}

} // namespace

int main() {
    QTemporaryDir dir;
    if (!dir.isValid() || !QDir::setCurrent(dir.path())) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const QByteArray utf16Title("\xFF\xFE\x4C\x30\x0D\x00\x0A\x00", 8); // mark, "の", CR LF
    const qint64 big = 500 * kMegabyte;
    const Case cases[] = {
        {"500 MB, no line end", QByteArray(), big},
        {"500 MB, 8 MB of short lines", shortLines(8 * kMegabyte), big},
        {"500 MB, 3 lines, then a hole", "title\r\nsubtitle\r\n3+4\r\n", big},
        {"500 MB, 201 lines, then a hole", shortLines(big, 201), big},
        {"500 MB, utf-8 mark, no line end", "\xEF\xBB\xBF", big},
        {"500 MB, utf-16 mark, no line end", utf16Title, big},
        {"20 GB, no line end", QByteArray(), 20'000 * kMegabyte},
        {"p.txt -> /proc/self/pagemap", QByteArray(), 0, "/proc/self/pagemap"},
    };
    std::printf("%-34s %9s %6s %8s %8s  %s\n", "case", "size MB", "bound", "best ms", "worst ms",
                "outcome");
    int index = 0;
    for (const Case& c : cases) {
        const QString name =
            c.target ? QStringLiteral("p.txt") : QStringLiteral("case%1.txt").arg(index);
        ++index;
        if (!writeCase(name, c)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
            return 1;
        }
        qint64 best = -1;
        qint64 worst = 0;
        QuestionFileText read;
        OpenProblem opened = OpenProblem::None;
        for (int run = 0; run < 3; ++run) {
            QElapsedTimer timer;
            timer.start();
            const OpenedFile file = OpenLocalFile(dir.path(), name);
            opened = file.problem;
            read = QuestionFileText{};
            if (file.device)
                read = ReadQuestionFileForLoad(*file.device);
            QuestionBank bank;
            if (file.device && read.problem == LoadProblem::None)
                bank.store(read.lines);
            const qint64 ms = timer.elapsed();
            best = best < 0 ? ms : std::min(best, ms);
            worst = std::max(worst, ms);
        }
        // A refused file keeps no notice, so the bound is asked of the read
        // itself.
        const OpenedFile file = OpenLocalFile(dir.path(), name);
        const bool bound =
            file.device && ReadQuestionFile(*file.device, kMaxLines).end == ReadEnd::ByteBound;
        const QString size = c.target ? QStringLiteral("-") : QString::number(c.size / kMegabyte);
        std::printf("%-34s %9s %6s %8lld %8lld  %s\n", c.name, qPrintable(size),
                    bound ? "yes" : "no", best, worst, qPrintable(outcome(opened, read)));
        QFile::remove(name);
    }

#ifdef Q_OS_LINUX
    // The load refuses /proc/self/pagemap before reading it; were it read,
    // the byte bound would stop the read.
    QElapsedTimer timer;
    timer.start();
    const int fd = ::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    QFile pagemap;
    if (fd >= 0 && pagemap.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        const QuestionFileText read = ReadQuestionFile(pagemap, kMaxLines);
        std::printf("%-34s %9s %6s %8lld %8s  %s\n", "/proc/self/pagemap, read anyway", "-",
                    read.end == ReadEnd::ByteBound ? "yes" : "no", timer.elapsed(), "-",
                    qPrintable(outcome(OpenProblem::None, read)));
    }
#endif
    return 0;
}
