// Takes the screenshots of the documentation: the window after start-up,
// after loading a sample, during a run, full screen during the run, one
// picture of the question rows for each construct of the markup, 問題の一覧
// of the sample, and the classroom: the board alone on a projector, the teacher's view on a laptop
// beside it, a drill at speed 0, the marks and a card of the board alone. Drawn on Qt's offscreen
// platform with a 1920 x 1080 screen (tools/screen-1920x1080.json), for the
// classroom with a 1920 x 1080 projector and a 1366 x 768 laptop at 125 %
// beside it (tools/screens-classroom.json), and the fake platform's clock,
// so that every picture is the same on every machine. The classroom's
// pictures are taken by a second run: where a screen is scaled, Qt draws
// every text without hinting, on every screen.
//
//   karinam_screenshots [--classroom|--pictures] SAMPLES_FOLDER OUTPUT_FOLDER
//   karinam_screenshots --faces OUTPUT_FOLDER [SCALE]
//   karinam_screenshots --boards OUTPUT_FOLDER

#include "bank/QuestionBank.h"
#include "board/BoardView.h"
#include "board/Frames.h"
#include "board/Lesson.h"
#include "classroom/BoardWindow.h"
#include "classroom/TeacherView.h"
#include "layout/Layout.h"
#include "mainwindow/MainWindow.h"
#include "paint/Design.h"
#include "paint/Fonts.h"
#include "paint/RowPainter.h"
#include "platform/FakePlatform.h"
#include "preview/CardPreview.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QTest>

#include <cstdio>
#include <memory>

namespace {

bool save(QWidget& window, const QString& folder, const QString& name) {
    QCoreApplication::processEvents();
    const QString path = QDir(folder).filePath(name);
    if (!window.grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// The control of `role`, by the object name of its design.
template <typename T> T* Control(const MainWindow& window, Role role) {
    return window.findChild<T*>(DesignOf(role).objectName);
}

// Loads `file` of the list, its read done in the fake's queue.
void load(FakePlatform& platform, MainWindow& window, const QString& file) {
    auto* list = Control<QListWidget>(window, Role::FileList);
    const auto items = list->findItems(file, Qt::MatchExactly);
    if (items.isEmpty())
        qFatal("sample %s not found", qPrintable(file));
    items.first()->setSelected(true);
    Control<QPushButton>(window, Role::LoadButton)->click();
    platform.runDue();
}

} // namespace

// The classroom's pictures, in a window on `platform` that lists the samples.
bool classroom(FakePlatform& platform, const QString& output) {
    MainWindow window(platform);
    QScreen* laptop = nullptr;
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->name() == QStringLiteral("laptop"))
            laptop = screen;
    }
    if (!laptop) {
        std::fprintf(stderr, "no laptop screen\n");
        return false;
    }
    // The window on the laptop; Shift+F11 puts the board alone on the
    // projector and the teacher's view where the window was.
    window.setScreen(laptop);
    window.move(laptop->availableGeometry().topLeft());
    window.show();
    platform.runDue(); // the listing of the samples
    QCoreApplication::processEvents();
    window.toggleBoardAlone();
    QCoreApplication::processEvents();
    BoardWindow* board = window.boardAloneWindow();
    TeacherView* teacher = window.teacherView();
    if (!board || !teacher) {
        std::fprintf(stderr, "no board alone or no teacher's view\n");
        return false;
    }

    // The times tables without answers for the class, at one second a
    // wait; the teacher marks questions 2 and 4 to ask again.
    bool ok = true;
    load(platform, window, QStringLiteral("かけ算九九.txt"));
    Control<QComboBox>(window, Role::SpeedBox)->setEditText(QStringLiteral("0.25"));
    Control<QComboBox>(window, Role::CountBox)->setEditText(QStringLiteral("5"));
    const auto mark = [&] { QTest::keyClick(teacher, Qt::Key_M); };
    platform.at(platform.nowMs() + 1500, mark);
    platform.at(platform.nowMs() + 3500, mark);
    platform.at(platform.nowMs() + 2600, [&] {
        ok = save(*board, output, QStringLiteral("board-alone.png")) && ok;
        ok = save(*teacher, output, QStringLiteral("teacher.png")) && ok;
    });
    Control<QPushButton>(window, Role::StartButton)->click();
    platform.runUntilIdle();
    ok = save(*teacher, output, QStringLiteral("marks.png")) && ok;

    // Speed 0 with answers: each question and each answer waits for the
    // teacher; here question 2, after two PageDowns.
    Control<QComboBox>(window, Role::SpeedBox)->setEditText(QStringLiteral("0"));
    Control<QCheckBox>(window, Role::AnswersCheck)->setChecked(true);
    Control<QPushButton>(window, Role::StartButton)->click();
    QTest::keyClick(teacher, Qt::Key_PageDown);
    QTest::keyClick(teacher, Qt::Key_PageDown);
    ok = save(*teacher, output, QStringLiteral("manual.png")) && ok;
    QTest::keyClick(teacher, Qt::Key_Escape);

    // A card of the kanji readings with its answer, as large as it fits on
    // the projector.
    load(platform, window, QStringLiteral("漢字の読み.txt"));
    Control<QPushButton>(window, Role::StartButton)->click();
    QTest::keyClick(teacher, Qt::Key_PageDown);
    ok = save(*board, output, QStringLiteral("board-alone-card.png")) && ok;
    QTest::keyClick(teacher, Qt::Key_Escape);
    return ok;
}

// The pictures of the science sample in every view: the board alone and
// the teacher's view at question 3 with its answer, the window, full
// screen, and the card preview.
bool pictures(FakePlatform& platform, const QString& output) {
    MainWindow window(platform);
    QScreen* laptop = nullptr;
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->name() == QStringLiteral("laptop"))
            laptop = screen;
    }
    if (!laptop) {
        std::fprintf(stderr, "no laptop screen\n");
        return false;
    }
    window.setScreen(laptop);
    window.move(laptop->availableGeometry().topLeft());
    window.show();
    platform.runDue();
    QCoreApplication::processEvents();
    bool ok = true;
    load(platform, window, QStringLiteral("理科の器具.txt"));
    Control<QComboBox>(window, Role::SpeedBox)->setEditText(QStringLiteral("0"));
    Control<QCheckBox>(window, Role::AnswersCheck)->setChecked(true);
    auto* start = Control<QPushButton>(window, Role::StartButton);
    // Question 3, the thermometer, and its answer: four PageDowns.
    start->click();
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(&window, Qt::Key_PageDown);
    QCoreApplication::processEvents();
    ok = save(window, output, QStringLiteral("picture-window.png")) && ok;
    window.toggleBoardAlone();
    QCoreApplication::processEvents();
    BoardWindow* board = window.boardAloneWindow();
    TeacherView* teacher = window.teacherView();
    if (!board || !teacher) {
        std::fprintf(stderr, "no board alone or no teacher's view\n");
        return false;
    }
    // Question 4's question, the magnet, whose answer the teacher sees.
    QTest::keyClick(teacher, Qt::Key_PageDown);
    QCoreApplication::processEvents();
    ok = save(*board, output, QStringLiteral("picture-board-alone.png")) && ok;
    ok = save(*teacher, output, QStringLiteral("picture-teacher.png")) && ok;
    QTest::keyClick(teacher, Qt::Key_Escape);
    window.toggleBoardAlone();
    QCoreApplication::processEvents();
    window.enterFullScreen();
    start->click();
    for (int i = 0; i < 9; ++i)
        QTest::keyClick(&window, Qt::Key_PageDown);
    QCoreApplication::processEvents();
    ok = save(window, output, QStringLiteral("picture-fullscreen.png")) && ok;
    QTest::keyClick(&window, Qt::Key_Escape);
    window.openCardPreview();
    if (CardPreview* preview = window.cardPreview())
        ok = save(*preview, output, QStringLiteral("picture-preview.png")) && ok;
    else
        ok = false;
    return ok;
}

namespace {

// A card of each kind in each face, as the preview and print draw them:
// face-<face>-<kind>.png, the design's card at `scale` times its size.
bool faces(const QString& output, qreal scale) {
    const struct {
        const char* kind;
        const char* question;
        const char* answer;
    } cards[] = {
        {"kanji", "海", "うみ"},
        {"sum", "12+8", "20"},
        {"fraction", "[3/4]+[1/12]", "[5/6]"},
        {"exponent", "x^2+r12", "x^10"},
        {"english", "&strawberry", "いちご"},
        {"word", "山﨑先生の努力", "がっこうでつくる"},
    };
    bool ok = true;
    for (const BoardFace face : kBoardFaces) {
        SetBoardFace(face);
        for (const auto& card : cards) {
            const QSizeF size = CardSize() * scale;
            QImage image(size.toSize(), QImage::Format_RGB32);
            image.fill(DesignOf(Role::Board).back);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            CardStyle style;
            style.answerInk = kAnswerBlue;
            PaintCard(painter, QRectF(QPointF(), size),
                      LayoutQuestion(Classify(QString::fromUtf8(card.question))),
                      LayoutAnswer(Classify(QString::fromUtf8(card.answer))), style);
            painter.end();
            const QString path =
                QDir(output).filePath(QStringLiteral("face-%1-%2.png")
                                          .arg(BoardFaceKey(face), QString::fromUtf8(card.kind)));
            if (!image.save(path)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                ok = false;
                continue;
            }
            std::printf("%s\n", qPrintable(path));
        }
    }
    SetBoardFace(BoardFace::Brush);
    return ok;
}

// The board alone as a class sees it, in each face at a projector's two
// common sizes: a kanji card, a sum, a fraction and an English sentence
// of one file, which takes one size for its cards, and the end screen:
// board-<face>-<width>x<height>-<card>.png.
bool boards(const QString& output) {
    RegisterFontSubstitutes();
    const struct {
        const char* name;
        const char* question;
        const char* answer;
    } cards[] = {
        {"kanji", "海", "うみ"},
        {"sum", "12+8", "20"},
        {"fraction", "[1/2]+[1/3]", "[5/6]"},
        {"english", "&I like apples.", "りんごがすきです。"},
    };
    QStringList lines{QStringLiteral("いろいろ"), QStringLiteral("１年")};
    for (const auto& card : cards)
        lines << QString::fromUtf8(card.question) << QString::fromUtf8(card.answer);
    QuestionBank bank;
    bank.store(lines);
    const auto blocks = std::make_shared<const FileBlocks>(MeasureFile(bank));
    const int total = bank.pairCount();
    bool ok = true;
    for (const BoardFace face : kBoardFaces) {
        SetBoardFace(face);
        for (const QSize size : {QSize(1920, 1080), QSize(1366, 768)}) {
            BoardView view(1, nullptr, BoardView::Fit::Screen);
            view.resize(size);
            view.show();
            QCoreApplication::processEvents();
            const auto take = [&](const BoardPicture& picture, const QString& name) {
                view.showPicture(picture);
                ok = save(view, output,
                          QStringLiteral("board-%1-%2x%3-%4.png")
                              .arg(BoardFaceKey(face))
                              .arg(size.width())
                              .arg(size.height())
                              .arg(name)) &&
                     ok;
            };
            BoardPicture picture;
            picture.fileBlocks = blocks;
            picture.bannersShown = false;
            picture.questionShown = true;
            for (int pair = 1; pair <= total; ++pair) {
                picture.header = HeaderLines(pair, total);
                picture.question = LayoutShownQuestion(bank.question(pair), RubyShown::Always);
                take(picture, QString::fromUtf8(cards[pair - 1].name));
            }
            picture.header.clear();
            picture.questionShown = false;
            picture.ended = true;
            take(picture, QStringLiteral("end"));
        }
    }
    SetBoardFace(BoardFace::Brush);
    return ok;
}

} // namespace

int main(int argc, char* argv[]) {
    const bool inClassroom = argc == 4 && qstrcmp(argv[1], "--classroom") == 0;
    const bool ofPictures = argc == 4 && qstrcmp(argv[1], "--pictures") == 0;
    const bool ofFaces = (argc == 3 || argc == 4) && qstrcmp(argv[1], "--faces") == 0;
    const bool ofBoards = argc == 3 && qstrcmp(argv[1], "--boards") == 0;
    if (ofFaces) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        RegisterFontSubstitutes();
        QDir().mkpath(QString::fromLocal8Bit(argv[2]));
        const qreal scale = argc == 4 ? QString::fromLocal8Bit(argv[3]).toDouble() : 1;
        return faces(QDir(QString::fromLocal8Bit(argv[2])).absolutePath(), scale > 0 ? scale : 1)
                   ? 0
                   : 1;
    }
    if (argc != 3 && !inClassroom && !ofPictures) {
        std::fprintf(stderr,
                     "usage: %s [--classroom|--pictures] SAMPLES_FOLDER OUTPUT_FOLDER\n"
                     "       %s --faces OUTPUT_FOLDER [SCALE]\n"
                     "       %s --boards OUTPUT_FOLDER\n",
                     argv[0], argv[0], argv[0]);
        return 2;
    }
    // Always the offscreen platform and its screen of a projector's size:
    // the window of the design's size fits it, and full screen fills it.
    // The classroom has a laptop beside it.
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + KARINAM_SOURCE_DIR +
                                   (inClassroom || ofPictures ? "/tools/screens-classroom.json"
                                                              : "/tools/screen-1920x1080.json"));
    QApplication app(argc, argv);
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QString output = QDir(QString::fromLocal8Bit(argv[argc - 1])).absolutePath();
    QDir().mkpath(output);
    if (ofBoards)
        return boards(output) ? 0 : 1;
    FakePlatform platform;
    platform.folder = QDir(QString::fromLocal8Bit(argv[argc - 2])).absolutePath();
    if (inClassroom)
        return classroom(platform, output) ? 0 : 1;
    if (ofPictures)
        return pictures(platform, output) ? 0 : 1;
    MainWindow window(platform);
    window.show();
    platform.runDue();
    bool ok = save(window, output, QStringLiteral("startup.png"));
    load(platform, window, QStringLiteral("たし算とひき算.txt"));
    ok = save(window, output, QStringLiteral("window.png")) && ok;

    // A run of the fraction drill with answers, at one second a wait: the
    // pictures are taken by actions that the fake runs at chosen times.
    load(platform, window, QStringLiteral("分数の計算.txt"));
    Control<QComboBox>(window, Role::SpeedBox)->setEditText(QStringLiteral("0.25"));
    Control<QComboBox>(window, Role::CountBox)->setEditText(QStringLiteral("3"));
    Control<QCheckBox>(window, Role::AnswersCheck)->setChecked(true);
    auto* pause = Control<QPushButton>(window, Role::PauseButton);
    platform.at(2500, [&] { ok = save(window, output, QStringLiteral("question.png")) && ok; });
    platform.at(3500, [&] { ok = save(window, output, QStringLiteral("answer.png")) && ok; });
    platform.at(3600, [&] { pause->click(); });
    platform.at(4000, [&] { ok = save(window, output, QStringLiteral("paused.png")) && ok; });
    platform.at(4500, [&] { pause->click(); });
    auto* start = Control<QPushButton>(window, Role::StartButton);
    start->click();
    platform.runUntilIdle();

    // One picture of the question rows for each construct of the markup,
    // from a file in memory whose title line is the construct: loading it
    // lays the construct out in the question rows.
    const struct {
        const char* file;
        const char* line;
    } constructs[] = {
        {"markup-operators.png", "12+34-5*6/7"}, {"markup-fraction.png", "[1/2]+[3/4]"},
        {"markup-exponent.png", "x^2+2x+1"},     {"markup-root.png", "r12*r3"},
        {"markup-brackets.png", "(1.5+2.5)*3"},  {"markup-mixed.png", "[12/345]-[1/6]"},
        {"expressions.png", "[1/2]+x^2-r3"},
    };
    FakePlatform markupPlatform;
    for (const auto& construct : constructs)
        markupPlatform.files[QString::fromUtf8(construct.file)] =
            QByteArray(construct.line) + "\r\n\r\n1\r\n1\r\n";
    MainWindow markupWindow(markupPlatform);
    markupWindow.show();
    markupPlatform.runDue();
    for (const auto& construct : constructs) {
        load(markupPlatform, markupWindow, QString::fromUtf8(construct.file));
        QCoreApplication::processEvents();
        auto* picture = Control<QWidget>(markupWindow, Role::Board);
        const QString path = QDir(output).filePath(QString::fromUtf8(construct.file));
        if (!picture->grab(QRect(0, 100, picture->width(), 160)).save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            ok = false;
            continue;
        }
        std::printf("%s\n", qPrintable(path));
    }

    // Last, the same question of the same drill full screen, as a class sees
    // it on a projector. It comes after the pictures at the window's size,
    // which are to stay as they were: once the fonts have been drawn at the
    // full-screen sizes, Qt antialiases the header at the window's size a
    // shade differently (a few hundred pixels of "No. 2"), although nothing
    // else about it changes.
    window.enterFullScreen();
    QCoreApplication::processEvents();
    platform.after(2500,
                   [&] { ok = save(window, output, QStringLiteral("fullscreen.png")) && ok; });
    start->click();
    platform.runUntilIdle();

    // 問題の一覧 of the same drill, once it has ended.
    window.openCardPreview();
    if (CardPreview* preview = window.cardPreview())
        ok = save(*preview, output, QStringLiteral("preview.png")) && ok;
    else
        ok = false;

    // Furigana on the board: the kanji-reading sample's long question over
    // its wrap, with its answer, in a window of its own at the design's size.
    FakePlatform rubyPlatform;
    rubyPlatform.folder = platform.folder;
    MainWindow rubyWindow(rubyPlatform);
    rubyWindow.show();
    rubyPlatform.runDue();
    load(rubyPlatform, rubyWindow, QStringLiteral("漢字の読み（ふりがな）.txt"));
    Control<QComboBox>(rubyWindow, Role::SpeedBox)->setEditText(QStringLiteral("0.25"));
    Control<QComboBox>(rubyWindow, Role::CountBox)->setEditText(QStringLiteral("5"));
    Control<QCheckBox>(rubyWindow, Role::AnswersCheck)->setChecked(true);
    Control<QCheckBox>(rubyWindow, Role::MuteCheck)->setChecked(true);
    // Without the beeps each wait is a second: the fifth answer at 9 s.
    rubyPlatform.after(9500, [&] {
        QCoreApplication::processEvents();
        ok = save(*Control<QWidget>(rubyWindow, Role::Board), output,
                  QStringLiteral("furigana.png")) &&
             ok;
    });
    Control<QPushButton>(rubyWindow, Role::StartButton)->click();
    rubyPlatform.runUntilIdle();
    return ok ? 0 : 1;
}
