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
// the best and worst of three runs, and the memory that one load of it takes
// beyond what the process held before (its peak resident size, measured in a
// child process of its own).
//
// Then the same for files of 64 MiB that are text through and through:
// short lines of ASCII and lines of Japanese in UTF-8 and Shift-JIS. Last,
// the program itself checks the 64 MiB files and a file of three lines
// (`karinam --check`, offscreen): the median time of five runs and the
// peak resident size, the three-line file giving the program's baseline.

#include "bank/QuestionBank.h"
#include "bank/QuestionFile.h"
#include "messages/Messages.h"
#include "platform/LocalFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <QStringEncoder>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr qint64 kMegabyte = qint64(1024) * 1024;

struct Case {
    const char* name;
    // Written at the start, the rest of the file is a hole; made as the file
    // is written, so that the bench holds no more than one at a time.
    std::function<QByteArray()> head;
    qint64 size; // bytes; 0 for a link to `target`
    const char* target = nullptr;
};

// Lines such as "37+5" until `bytes` bytes or `count` lines are written.
QByteArray shortLines(qint64 bytes, int count = -1) {
    QByteArray lines;
    for (int k = 0; lines.size() < bytes && k != count; ++k)
        lines += QByteArray::number(k % 90 + 10) + "+" + QByteArray::number(k % 7 + 2) + "\r\n";
    return lines;
}

// The resident size, or its peak, from /proc/self/status, in KiB.
qint64 statusKiB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field)))
                .trimmed()
                .split(' ')
                .value(0)
                .toLongLong();
    }
    return -1;
}

// The peak resident size that one load of `name` adds, in KiB, measured in
// a child process whose peak is reset before the load.
qint64 loadMemoryKiB(const QString& folder, const QString& name) {
    const pid_t child = ::fork();
    if (child == 0) {
        QFile refs(QStringLiteral("/proc/self/clear_refs"));
        if (refs.open(QIODevice::WriteOnly))
            refs.write("5");
        refs.close();
        const qint64 before = statusKiB("VmRSS:");
        const OpenedFile file = OpenLocalFile(folder, name);
        QuestionFileText read;
        if (file.device)
            read = ReadQuestionFileForLoad(*file.device);
        QuestionBank bank;
        if (read.problem == LoadProblem::None)
            bank.store(read.lines);
        const qint64 grown = statusKiB("VmHWM:") - before;
        ::_exit(int(std::clamp<qint64>(grown / 1024, 0, 250)));
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return qint64(WEXITSTATUS(status)) * 1024;
}

// Runs the program with `arguments`, and gives its wall time in ms and its
// peak resident size in MB.
bool runProgram(const QStringList& arguments, double& ms, double& megabytes) {
    std::vector<QByteArray> bytes;
    bytes.push_back(QByteArray(KARINAM_PROGRAM));
    for (const QString& argument : arguments)
        bytes.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    argv.reserve(bytes.size() + 1);
    for (QByteArray& argument : bytes)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    QElapsedTimer timer;
    timer.start();
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child)
        return false;
    ms = double(timer.nsecsElapsed()) / 1e6;
    megabytes = double(usage.ru_maxrss) / 1024.0;
    return true;
}

// Lines of Japanese, `encoding` as QStringEncoder names it, up to `bytes`.
QByteArray japaneseLines(qint64 bytes, const char* encoding) {
    QStringEncoder encoder(encoding);
    const QByteArray line =
        encoder(QStringLiteral("県庁所在地は東京と大阪と名古屋\r\nとうきょう\r\n"));
    QByteArray lines;
    lines.reserve(qsizetype(bytes));
    while (lines.size() + line.size() <= bytes)
        lines += line;
    return lines;
}

bool writeCase(const QString& name, const Case& c) {
    if (c.target)
        return QFile::link(QString::fromLatin1(c.target), name);
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray head = c.head ? c.head() : QByteArray();
    return file.write(head) == head.size() && file.resize(c.size);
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
    const auto bytes = [](const QByteArray& head) { return [head] { return head; }; };
    const Case cases[] = {
        {"500 MB, no line end", {}, big},
        {"500 MB, 8 MB of short lines", [] { return shortLines(8 * kMegabyte); }, big},
        {"500 MB, 3 lines, then a hole", bytes("title\r\nsubtitle\r\n3+4\r\n"), big},
        {"500 MB, 201 lines, then a hole", [&] { return shortLines(big, 201); }, big},
        {"500 MB, utf-8 mark, no line end", bytes("\xEF\xBB\xBF"), big},
        {"500 MB, utf-16 mark, no line end", bytes(utf16Title), big},
        {"20 GB, no line end", {}, 20'000 * kMegabyte},
        {"p.txt -> /proc/self/pagemap", {}, 0, "/proc/self/pagemap"},
        {"64 MiB of short lines", [] { return shortLines(64 * kMegabyte - 16); },
         64 * kMegabyte - 16},
        {"64 MiB of japanese, utf-8", [] { return japaneseLines(64 * kMegabyte, "UTF-8"); },
         64 * kMegabyte},
        {"64 MiB of japanese, shift-jis", [] { return japaneseLines(64 * kMegabyte, "Shift_JIS"); },
         64 * kMegabyte},
    };

    // The program checks the files of 64 MiB first, while this process is
    // small: a child's peak size counts the parent's at the start.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::printf("%-34s %10s %8s\n", "karinam --check", "median ms", "peak MB");
    const Case small{"4 lines", bytes("title\r\nsubtitle\r\n3+4\r\n7\r\n"), 24};
    std::vector<const Case*> checked{&small};
    for (const Case& c : cases) {
        if (QByteArray(c.name).startsWith("64 MiB"))
            checked.push_back(&c);
    }
    for (const Case* c : checked) {
        // Written by a child, so that this process stays small.
        const QString name = QStringLiteral("check.txt");
        const pid_t writer = ::fork();
        if (writer == 0)
            ::_exit(writeCase(name, *c) ? 0 : 1);
        int written = 0;
        if (writer < 0 || ::waitpid(writer, &written, 0) != writer || !WIFEXITED(written) ||
            WEXITSTATUS(written) != 0)
            return 1;
        std::vector<double> times;
        double megabytes = 0;
        for (int run = 0; run < 5; ++run) {
            double ms = 0;
            if (!runProgram({QStringLiteral("--check"), name}, ms, megabytes))
                return 1;
            times.push_back(ms);
        }
        std::sort(times.begin(), times.end());
        std::printf("%-34s %10.1f %8.1f\n", c->name, times[times.size() / 2], megabytes);
        QFile::remove(name);
    }
    std::printf("\n");

    std::printf("%-34s %9s %6s %8s %8s %7s  %s\n", "case", "size MB", "bound", "best ms",
                "worst ms", "+MB", "outcome");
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
        const qint64 memory = c.target ? -1 : loadMemoryKiB(dir.path(), name);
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
        const QString grown = memory < 0 ? QStringLiteral("-") : QString::number(memory / 1024);
        std::printf("%-34s %9s %6s %8lld %8lld %7s  %s\n", c.name, qPrintable(size),
                    bound ? "yes" : "no", best, worst, qPrintable(grown),
                    qPrintable(outcome(opened, read)));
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
