// Measures the first load of a file whose characters the fonts have not
// been asked about yet: the read, and the notices that the load shows, for
// which every character of the file is looked up in the row face and its
// substitutes. Each case runs in a fresh process of its own (a child), after
// the fonts are set up as the window has them when it shows; then the same
// load again in that process, warm. Prints the median of five fresh
// processes and of five warm loads, in ms.
//
// The files: 200 distinct kanji in lines of ten; a slice of running text of
// 1,000 distinct characters, kana and kanji mixed, as a reading drill taken
// from a novel would have; and, for comparison, a file of sums.
//
// With an argument (a case's number: 0, 1, 2) only that case's cold load
// runs, once, in this process: for callgrind.

#include "bank/QuestionFile.h"
#include "paint/Fonts.h"
#include "paint/LoadNotices.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Lines of ten characters, taken in turn from `characters`, after a title
// and a subtitle.
QByteArray fileOf(const QString& characters) {
    QString text = QStringLiteral("読み\r\n漢字\r\n");
    for (qsizetype i = 0; i < characters.size(); i += 10)
        text += characters.mid(i, 10) + QStringLiteral("\r\n");
    return text.toUtf8();
}

// `count` distinct kanji from the common block, spread over it.
QString distinctKanji(int count) {
    QString kanji;
    for (int k = 0; k < count; ++k)
        kanji += QChar(char16_t(0x4E00 + k * 97 % 0x5000));
    return kanji;
}

// Running text: kana with kanji among them, `count` distinct characters.
QString runningText(int count) {
    QString text;
    const QString kanji = distinctKanji(count - 80);
    for (qsizetype k = 0; k < kanji.size(); ++k) {
        text += kanji[k];
        text += QChar(char16_t(0x3042 + k % 80)); // hiragana
    }
    return text;
}

double loadMs(const QByteArray& bytes) {
    QElapsedTimer timer;
    timer.start();
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    const QuestionFileText read = ReadQuestionFileForLoad(buffer);
    const QStringList notices = LoadNoticeSentences(read, RowFacesDraw);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (read.problem != LoadProblem::None || notices.size() > 100)
        std::fprintf(stderr, "unexpected load\n");
    return ms;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// In a fresh child: the fonts set up, one cold load and then five warm.
// The figures come back through a pipe.
bool freshRun(int argc, char** argv, const QByteArray& bytes, double& cold, double& warm) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return false;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        const QGuiApplication app(argc, argv);
        RegisterFontSubstitutes();
        // As the window, shown, has asked for its faces.
        for (const QString& family : {kRowFace, kGothicFace, kMinchoFace})
            (void)QFontMetrics(QFont(family)).height();
        std::array<double, 2> figures{};
        figures[0] = loadMs(bytes);
        std::vector<double> warmRuns;
        warmRuns.reserve(5);
        for (int run = 0; run < 5; ++run)
            warmRuns.push_back(loadMs(bytes));
        figures[1] = median(warmRuns);
        const bool written =
            ::write(pipeEnds[1], figures.data(), sizeof figures) == ssize_t(sizeof figures);
        ::_exit(written ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    std::array<double, 2> figures{};
    const bool read =
        ::read(pipeEnds[0], figures.data(), sizeof figures) == ssize_t(sizeof figures);
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    cold = figures[0];
    warm = figures[1];
    return read && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"sums", QByteArray("たし算\r\n1\r\n3+4\r\n7\r\n12+9\r\n21\r\n")},
        {"200 distinct kanji", fileOf(distinctKanji(200))},
        {"running text, 1,000 distinct", fileOf(runningText(1000))},
    };
    if (argc > 1) {
        const int which = std::clamp(QByteArray(argv[1]).toInt(), 0, 2);
        const QGuiApplication app(argc, argv);
        RegisterFontSubstitutes();
        for (const QString& family : {kRowFace, kGothicFace, kMinchoFace})
            (void)QFontMetrics(QFont(family)).height();
        std::printf("%s: %.2f ms\n", cases[which].name, loadMs(cases[which].bytes));
        return 0;
    }
    std::printf("%-32s %12s %12s\n", "file", "cold ms", "warm ms");
    for (const Case& c : cases) {
        std::vector<double> colds;
        std::vector<double> warms;
        for (int run = 0; run < 5; ++run) {
            double cold = 0;
            double warm = 0;
            if (!freshRun(argc, argv, c.bytes, cold, warm))
                return 1;
            colds.push_back(cold);
            warms.push_back(warm);
        }
        std::printf("%-32s %12.2f %12.2f\n", c.name, median(colds), median(warms));
    }
    return 0;
}
