// Measures the teacher's time bar as the teacher's view shows it: the bar
// between a label and a button in one row, in the view's face, stepping on
// the real Qt platform through waits of one second. Prints the processor
// time of the process as a share of one core, with the bar shown and with
// it hidden (where it schedules nothing), and how often the bar and its
// neighbours were painted in each second.
//
// `bench_time_bar pictures FOLDER` instead saves pictures of the bar at a
// few moments of a wait, on a fake clock, to compare its looks by eye.
//
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise,
// with the Fusion style as the program has it; takes about 25 seconds.

#include "board/Styling.h"
#include "board/TimeBar.h"
#include "paint/Design.h"
#include "paint/Fonts.h"
#include "platform/FakePlatform.h"
#include "platform/QtPlatform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyleFactory>
#include <QTimer>

#include <cstdio>

#include <time.h>

namespace {

double processCpuSeconds() {
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return double(used.tv_sec) + double(used.tv_nsec) * 1e-9;
}

// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

// The row of the teacher's view, in its colours: the state, the bar, the
// next button.
struct Row {
    QWidget window;
    QLabel* state = nullptr;
    TimeBar* bar = nullptr;
    QPushButton* next = nullptr;

    explicit Row(Platform& platform) {
        QFont face(kGothicFace);
        face.setPointSizeF(11);
        window.setFont(face);
        SetColours(&window, kWindowGreen, Qt::white);
        auto* layout = new QHBoxLayout(&window);
        state = new QLabel(QStringLiteral("問題 3 / 20"), &window);
        state->setMinimumWidth(190);
        layout->addWidget(state);
        bar = new TimeBar(platform, &window);
        bar->setObjectName(QStringLiteral("Teacher.Bar"));
        bar->setMinimumHeight(28);
        layout->addWidget(bar, 1);
        next = new QPushButton(QStringLiteral("次へ"), &window);
        next->setMinimumWidth(90);
        layout->addWidget(next);
        window.resize(900, 48);
    }
};

void runFor(qint64 ms) {
    QEventLoop loop;
    QTimer::singleShot(std::chrono::milliseconds(ms), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// Shows `count` waits of one second one after the other, and gives the
// processor time as a share of one core.
double waits(Platform& platform, TimeBar& bar, int count) {
    const double cpuBefore = processCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    for (int k = 0; k < count; ++k) {
        const qint64 now = platform.monotonicNs();
        bar.showWait(DrillWait{DrillWait::Of::Question, now, now + 1'000'000'000, false});
        runFor(1000);
    }
    return (processCpuSeconds() - cpuBefore) / (double(wall.nsecsElapsed()) * 1e-9);
}

int pictures(const QString& folder) {
    FakePlatform platform;
    Row row(platform);
    row.window.show();
    const struct {
        const char* name;
        std::optional<DrillWait> wait;
        qint64 atMs;
    } moments[] = {
        // In the order of the fake clock, which goes only forward.
        {"empty", std::nullopt, 0},
        {"full", DrillWait{DrillWait::Of::Question, 0, 3'000'000'000, false}, 0},
        {"manual", DrillWait{DrillWait::Of::Question, 0, std::nullopt, false}, 0},
        {"two-thirds", DrillWait{DrillWait::Of::Question, 0, 3'000'000'000, false}, 1000},
        {"held", DrillWait{DrillWait::Of::Answer, 0, 3'000'000'000, true}, 1500},
        {"almost-empty", DrillWait{DrillWait::Of::Question, 0, 3'000'000'000, false}, 2900},
    };
    for (const auto& moment : moments) {
        platform.setNowMs(moment.atMs);
        row.bar->showWait(std::nullopt);
        row.bar->showWait(moment.wait);
        QApplication::processEvents();
        const QString path = folder + QStringLiteral("/bar-%1.png").arg(moment.name);
        if (!row.window.grab().save(path)) {
            std::fprintf(stderr, "cannot save %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    RegisterFontSubstitutes();
    if (argc > 2 && QByteArray(argv[1]) == "pictures")
        return pictures(QString::fromLocal8Bit(argv[2]));

    QtPlatform platform(QString(), nullptr);
    Row row(platform);
    row.window.show();
    runFor(300);
    std::fprintf(stderr, "opaque %d autofill %d\n", row.bar->testAttribute(Qt::WA_OpaquePaintEvent),
                 row.bar->autoFillBackground());
    PaintCounter barPaints;
    PaintCounter neighbourPaints;
    row.bar->installEventFilter(&barPaints);
    for (QWidget* neighbour :
         {&row.window, static_cast<QWidget*>(row.state), static_cast<QWidget*>(row.next)})
        neighbour->installEventFilter(&neighbourPaints);

    constexpr int kWaits = 10;
    std::printf("%-24s %10s %12s %16s\n", "time bar", "% of core", "bar paints/s", "neighbours /s");
    for (const bool shown : {true, false, true, false}) {
        row.bar->setVisible(shown);
        runFor(200);
        barPaints.count = 0;
        neighbourPaints.count = 0;
        const double share = waits(platform, *row.bar, kWaits);
        std::printf("%-24s %10.3f %12.1f %16.1f\n", shown ? "shown, stepping" : "hidden",
                    100 * share, double(barPaints.count) / kWaits,
                    double(neighbourPaints.count) / kWaits);
    }
    return 0;
}
