// Measures karinam --pdf: the cards and the worksheet of a file of 99
// questions (sums, fractions, roots, powers and words, as a teacher's file
// mixes them), written by the command's own function to a file, against a
// plain writer that puts the same question and answer texts on the same
// pages with QPainter::drawText, one text a card, in the same face. Prints,
// for each, the best and the median of 7 runs (or as many as the argument
// says) in ms a card and the size of the file.
//
// Runs on the offscreen platform; needs no display.

#include "app/Pdf.h"
#include "bank/QuestionBank.h"
#include "bank/QuestionFile.h"
#include "paint/Fonts.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kQuestions = 99;
int kRuns = 7;

QByteArray questionFile() {
    QByteArray bytes = "いろいろな問題\r\n５年生\r\n";
    for (int k = 1; k <= kQuestions; ++k) {
        QByteArray question;
        QByteArray answer;
        switch (k % 5) {
        case 0:
            question = QByteArray::number(k * 7) + "+" + QByteArray::number(k * 3);
            answer = QByteArray::number(k * 10);
            break;
        case 1:
            question = "[1/" + QByteArray::number(k % 9 + 2) + "]+[1/3]";
            answer = "[" + QByteArray::number(k % 9 + 5) + "/" +
                     QByteArray::number(3 * (k % 9 + 2)) + "]";
            break;
        case 2:
            question = "r" + QByteArray::number(k * k);
            answer = QByteArray::number(k);
            break;
        case 3:
            question = "x^2+" + QByteArray::number(2 * k) + "x";
            answer = "x(x+" + QByteArray::number(2 * k) + ")";
            break;
        default:
            question = "漢字　かんじ";
            answer = "&kanji";
            break;
        }
        bytes += question + "\r\n" + answer + "\r\n";
    }
    return bytes;
}

struct Figures {
    double bestMs = 0;
    double medianMs = 0;
    qint64 bytes = 0;
};

Figures measure(const std::function<qint64()>& run) {
    std::vector<double> times;
    qint64 bytes = 0;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        bytes = run();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2], bytes};
}

// The plain writer: each card's question on a front page and its answer on
// the back, as one text in the middle of its cell, 8 cards a page.
// In `face`, or else with the numbers in `numberFace` as the cards have
// them.
qint64 plainCards(const QuestionBank& bank, const QString& path, const QString& face,
                  const QString& numberFace = {}) {
    QPdfWriter writer(path);
    SetPrintPage(writer);
    QPainter painter(&writer);
    QFont font(face);
    font.setPointSizeF(28);
    QFont numbers(numberFace);
    numbers.setPointSizeF(8);
    painter.setFont(font);
    const QSizeF paper = writer.pageLayout().fullRect(QPageLayout::Millimeter).size();
    const qreal perMm = writer.logicalDpiX() / 25.4;
    for (int first = 1; first <= bank.pairCount(); first += 8) {
        for (const bool back : {false, true}) {
            if (first > 1 || back)
                writer.newPage();
            for (int k = 0; k < 8 && first + k <= bank.pairCount(); ++k) {
                const QRectF cell = CardCell(paper, k, back);
                const QRectF place(cell.topLeft() * perMm, cell.size() * perMm);
                if (!back)
                    painter.drawRect(place);
                if (!numberFace.isEmpty()) {
                    painter.setFont(numbers);
                    painter.drawText(place, Qt::AlignLeft | Qt::AlignTop,
                                     QString::number(first + k));
                    painter.setFont(font);
                }
                painter.drawText(place, Qt::AlignCenter,
                                 back ? bank.answer(first + k).text
                                      : bank.question(first + k).text);
            }
        }
    }
    painter.end();
    return QFileInfo(path).size();
}

void print(const char* what, const Figures& figures) {
    std::printf("%-28s %8.3f %8.3f %10.1f\n", what, figures.bestMs / kQuestions,
                figures.medianMs / kQuestions, double(figures.bytes) / 1024);
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The runs of each case, 7 unless told: "bench_pdf 1" under a profiler.
    if (argc > 1)
        kRuns = std::max(1, QByteArray(argv[1]).toInt());
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("q.txt"));
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(questionFile()) < 0)
            return 1;
    }
    QuestionBank bank;
    {
        QFile in(file);
        in.open(QIODevice::ReadOnly);
        bank.store(ReadQuestionFileForLoad(in).lines);
    }
    const QByteArray pdf = QFile::encodeName(folder.filePath(QStringLiteral("out.pdf")));
    const auto ours = [&](PrintKind kind) {
        return [&, kind] {
            if (WriteQuestionPdf(kind, QFile::encodeName(file), pdf).exitStatus != 0)
                std::fputs("the PDF was not written\n", stderr);
            return QFileInfo(QFile::decodeName(pdf)).size();
        };
    };
    std::printf("%d questions, %d runs\n", kQuestions, kRuns);
    std::printf("%-28s %8s %8s %10s\n", "", "best", "median", "KiB");
    std::printf("%-28s %8s %8s\n", "", "ms/card", "ms/card");
    print("--pdf cards", measure(ours(PrintKind::Cards)));
    print("--pdf sheet", measure(ours(PrintKind::Sheet)));
    const QString plain = folder.filePath(QStringLiteral("plain.pdf"));
    print("plain writer, cards",
          measure([&] { return plainCards(bank, plain, QStringLiteral("Noto Sans CJK JP")); }));
    // The same in the cards' two faces, each embedded once a file as the
    // cards embed them: what the faces alone cost.
    RegisterFontSubstitutes();
    print("plain, the cards' faces",
          measure([&] { return plainCards(bank, plain, kRowFace, kGothicFace); }));
    return 0;
}
