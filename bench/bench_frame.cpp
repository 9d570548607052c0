// What a new question costs to draw, in the real window on Qt's offscreen
// platform: at the design's size (a 1008 x 700 window), full screen on a
// 1920 x 1080 screen and full screen on a 3840 x 2160 screen. Prints, for
// each, the median and the maximum of
//
//  - deadline -> paint done: from setting the captions of the eight rows and
//    the header of a new question (as the window does at a wait's deadline)
//    to the end of the paint of what changed, with the rows and the header
//    prepared ahead of the deadline and without;
//  - the paint of the question rows alone, the first time after a change
//    and again unchanged;
//  - a repaint of the whole window (an expose, a resize, the switch to full
//    screen);
//
// and the memory that the renderings of the rows and the header take. The
// questions are those of the bundled samples: fractions, roots and powers,
// decimals, text lines. Sets no pass mark of its own.
//
//   bench_frame [SAMPLES_FOLDER]

#include "layout/Layout.h"
#include "platform/FakePlatform.h"
#include "window/Board.h"
#include "window/MainWindow.h"
#include "window/RowLabel.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryFile>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Two screens side by side: a projector and a 4K television.
const char kScreens[] = R"({"screens": [
    {"name": "1920x1080", "x": 0, "y": 0, "width": 1920, "height": 1080,
     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
    {"name": "3840x2160", "x": 1920, "y": 0, "width": 3840, "height": 2160,
     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";

const char* const kSamples[] = {"分数の計算.txt",     "累乗と平方根.txt", "小数の計算.txt",
                                "たし算とひき算.txt", "漢字の読み.txt",   "英単語.txt"};

struct Question {
    RowSet question;
    RowSet answer;
};

double Millis(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Figures {
    std::vector<double> ms;
    void add(Clock::duration d) { ms.push_back(Millis(d)); }
    void print(const char* what) {
        std::sort(ms.begin(), ms.end());
        std::printf("  %-44s median %7.3f ms  max %7.3f ms  (%zu times)\n", what, ms[ms.size() / 2],
                    ms.back(), ms.size());
    }
};

template <typename T> T* Control(const QWidget& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

class Bench {
public:
    explicit Bench(MainWindow& window) : window(window), board(Control<Board>(window, "Picture1")) {
        for (int i = 0; i < 4; ++i) {
            questionRows[std::size_t(i)] =
                Control<RowLabel>(window, qPrintable(QStringLiteral("mon(%1)").arg(i)));
            answerRows[std::size_t(i)] =
                Control<RowLabel>(window, qPrintable(QStringLiteral("kota(%1)").arg(i)));
        }
    }

    std::vector<Question> questions;

    void run(const char* name) {
        QCoreApplication::processEvents();
        std::printf("%s: window %dx%d, design scale %.3f\n", name, window.width(), window.height(),
                    window.designScale());
        for (RowLabel* row : answerRows)
            row->show();
        deadlineToPaint(false).print("deadline -> paint done, not prepared");
        deadlineToPaint(true).print("deadline -> paint done, prepared ahead");
        rowPaints();
        wholeWindow().print("whole-window repaint");
        std::printf("  %-44s %7.2f MB\n", "memory of the renderings kept", cacheBytes() / 1e6);
    }

private:
    MainWindow& window;
    Board* board;
    std::array<RowLabel*, 4> questionRows{};
    std::array<RowLabel*, 4> answerRows{};
    int asked = 0;

    // Every paint that is due, now: the window's posted update request.
    void paintNow() { QCoreApplication::sendPostedEvents(&window, QEvent::UpdateRequest); }

    // The header of question `number`, as the window draws it.
    QVector<Board::Line> header(int number) const {
        return {{55, 50, 5, QStringLiteral("No. %1 ").arg(number)},
                {25, 800, 35, QStringLiteral("全 %1 問").arg(questions.size())}};
    }

    static void setCaptions(const std::array<RowLabel*, 4>& rows, const RowSet& set) {
        for (std::size_t i = 0; i < 4; ++i)
            rows[i]->setCaption(set[int(i)]);
    }
    static void prepare(const std::array<RowLabel*, 4>& rows, const RowSet& set) {
        for (std::size_t i = 0; i < 4; ++i)
            rows[i]->prepare(set[int(i)]);
    }

    // Questions in turn, each followed by its answer, as a run with answers
    // shows them; the deadline of each question is timed.
    Figures deadlineToPaint(bool prepared) {
        Figures figures;
        const RowSet blank = BlankAnswer();
        for (int round = 0; round < 3 * int(questions.size()); ++round) {
            const Question& next = questions[std::size_t(asked++) % questions.size()];
            if (prepared) {
                board->prepare(header(asked));
                prepare(questionRows, next.question);
                prepare(answerRows, blank);
            }
            const auto start = Clock::now();
            board->setLines(header(asked));
            setCaptions(questionRows, next.question);
            setCaptions(answerRows, blank);
            paintNow();
            figures.add(Clock::now() - start);

            if (prepared)
                prepare(answerRows, next.answer);
            setCaptions(answerRows, next.answer);
            paintNow();
        }
        return figures;
    }

    // The paint of the four question rows into an image of the board, the
    // first time after a change of caption and once more unchanged.
    void rowPaints() {
        Figures first;
        Figures again;
        QImage image(board->size() * board->devicePixelRatioF(),
                     QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(board->devicePixelRatioF());
        const auto paintRows = [&] {
            for (RowLabel* row : questionRows)
                row->render(&image, row->pos(), QRegion(), QWidget::DrawChildren);
        };
        for (int round = 0; round < 3 * int(questions.size()); ++round) {
            const Question& next = questions[std::size_t(asked++) % questions.size()];
            setCaptions(questionRows, next.question);
            paintNow();
            image.fill(Qt::transparent);
            // A new question the rows have not drawn yet: the next one.
            const Question& fresh = questions[std::size_t(asked) % questions.size()];
            setCaptions(questionRows, fresh.question);
            auto start = Clock::now();
            paintRows();
            first.add(Clock::now() - start);
            start = Clock::now();
            paintRows();
            again.add(Clock::now() - start);
        }
        first.print("question rows, first paint after a change");
        again.print("question rows, painted again unchanged");
    }

    Figures wholeWindow() {
        Figures figures;
        for (int round = 0; round < 600; ++round) {
            const auto start = Clock::now();
            window.repaint();
            figures.add(Clock::now() - start);
        }
        return figures;
    }

    // The rows' renderings and the header's, the next question's included.
    double cacheBytes() const {
        double bytes = double(board->cacheBytes());
        for (const RowLabel* row : window.findChildren<RowLabel*>())
            bytes += double(row->cacheBytes());
        return bytes;
    }
};

void Load(MainWindow& window, const QString& file) {
    auto* list = Control<QListWidget>(window, "File1");
    const QList<QListWidgetItem*> items = list->findItems(file, Qt::MatchExactly);
    if (items.isEmpty())
        qFatal("no sample %s", qPrintable(file));
    list->clearSelection();
    items.first()->setSelected(true);
    Control<QPushButton>(window, "Command6")->click();
}

} // namespace

int main(int argc, char* argv[]) {
    QTemporaryFile screens(QDir::tempPath() + QStringLiteral("/bench_frame-XXXXXX.json"));
    if (!screens.open() || screens.write(kScreens) != qint64(sizeof kScreens - 1))
        qFatal("cannot write the screens' configuration");
    screens.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    const QString samples =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(KARINAM_SOURCE_DIR "/samples");

    FakePlatform platform;
    platform.folder = QDir(samples).absolutePath();
    MainWindow window(platform);
    const QList<QScreen*> screenList = QGuiApplication::screens();
    window.setScreen(screenList[0]);
    window.move(screenList[0]->availableGeometry().topLeft());
    window.show();
    QCoreApplication::processEvents();

    Bench bench(window);
    for (const char* sample : kSamples) {
        Load(window, QString::fromUtf8(sample));
        const QuestionBank& bank = window.questionBank();
        for (int pair = 1; pair <= bank.pairCount(); ++pair)
            bench.questions.push_back(
                {LayoutQuestion(bank.question(pair)), LayoutAnswer(bank.answer(pair))});
    }
    std::printf("%zu questions of %zu samples\n\n", bench.questions.size(), std::size(kSamples));

    bench.run("1x");
    window.enterFullScreen();
    bench.run("1920x1080 full screen");
    window.leaveFullScreen();
    QCoreApplication::processEvents();
    window.setScreen(screenList[1]);
    window.move(screenList[1]->availableGeometry().topLeft());
    QCoreApplication::processEvents();
    window.enterFullScreen();
    bench.run("3840x2160 full screen");
    return 0;
}
