// Measures how long reading a question file takes for files of 500 MB that a
// user might choose by mistake: no line end at all, many short lines, one
// huge line after the title, and the same in the UTF-8 and UTF-16 paths. The
// files are sparse (their tail is a hole of NUL bytes), so they cost no disk
// space and read at memory speed; what is measured is the reader's own work.
// Prints one line per case: lines read and the best and worst of three runs.

#include "bank/QuestionBank.h"
#include "bank/QuestionFile.h"
#include "platform/LocalFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr qint64 kFileSize = 500LL * 1024 * 1024;

struct Case {
    const char* name;
    QByteArray head; // written at the start, the rest of the file is a hole
};

// Lines such as "37+5" until `bytes` bytes or `count` lines are written.
QByteArray shortLines(qint64 bytes, int count = -1) {
    QByteArray lines;
    for (int k = 0; lines.size() < bytes && k != count; ++k)
        lines += QByteArray::number(k % 90 + 10) + "+" + QByteArray::number(k % 7 + 2) + "\r\n";
    return lines;
}

bool writeSparse(const QString& name, const QByteArray& head) {
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(head) == head.size() && file.resize(kFileSize);
}

} // namespace

int main() {
    QTemporaryDir dir;
    if (!dir.isValid() || !QDir::setCurrent(dir.path())) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const QByteArray utf16Title("\xFF\xFE\x4C\x30\x0D\x00\x0A\x00", 8); // mark, "の", CR LF
    const Case cases[] = {
        {"no line end", QByteArray()},
        {"short lines", shortLines(8 * 1024 * 1024)},
        {"title, then one huge line", "title\r\n"},
        {"200 lines, then one huge line", shortLines(kFileSize, 200)},
        {"utf-8 mark, no line end", "\xEF\xBB\xBF"},
        {"utf-16 mark, no line end", utf16Title},
    };
    std::printf("%-32s %10s %7s %10s %10s\n", "case (500 MB each)", "size MB", "lines", "best ms",
                "worst ms");
    int index = 0;
    for (const Case& c : cases) {
        const QString name = QStringLiteral("case%1.txt").arg(index++);
        if (!writeSparse(name, c.head)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
            return 1;
        }
        qint64 best = -1;
        qint64 worst = 0;
        qsizetype lines = 0;
        for (int run = 0; run < 3; ++run) {
            QElapsedTimer timer;
            timer.start();
            QString reason;
            const std::unique_ptr<QIODevice> device = OpenLocalFile(dir.path(), name, reason);
            if (!device) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(reason));
                return 1;
            }
            const QuestionFileText read = ReadQuestionFile(*device, kMaxLines);
            QuestionBank bank;
            bank.Store(read.lines);
            const qint64 ms = timer.elapsed();
            lines = read.lines.size();
            best = best < 0 ? ms : std::min(best, ms);
            worst = std::max(worst, ms);
        }
        std::printf("%-32s %10lld %7lld %10lld %10lld\n", c.name, kFileSize / (1024 * 1024),
                    qlonglong(lines), best, worst);
        QFile::remove(name);
    }
    return 0;
}
