// Full screen and the window's size on its screen, through the real window on
// the offscreen platform with the screens of a classroom: a 1920 x 1080
// projector, a 1366 x 768 laptop at a scale factor of 125 % and a 1381 x 959
// whiteboard, on which full screen draws the design at the fractional scale
// 1.37. main() below gives the platform these screens
// (support/classroom-screens.json).

#include "classroom/BoardWindow.h"
#include "paint/Design.h"
#include "support/Screens.h"
#include "support/WindowDriver.h"
#include "window/KeptSettings.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <cmath>

namespace {

const QColor kBoard(255, 255, 128);
const QColor kGreen(0, 128, 0);

// The design's scale in a window of `size`, and the top left of the design
// centred in it, as the classroom issue defines them.
qreal fillScale(QSize size) {
    return std::min(size.width() / 1008.0, size.height() / 700.0);
}
QPointF designOrigin(QSize size) {
    const qreal s = fillScale(size);
    return QPointF((size.width() - 1008 * s) / 2, (size.height() - 700 * s) / 2);
}

// The rectangle of `control` in the coordinates of its window.
QRect inWindow(const QWidget* control) {
    return QRect(control->mapTo(control->window(), QPoint()), control->size());
}

// A design rectangle at scale s and origin o; the rows and banners lie on
// the board, whose place is added first.
QRectF designed(const ControlDesign& design, qreal s, QPointF origin) {
    QRectF place = design.place;
    if (design.onBoard)
        place.translate(DesignOf(Role::Board).place.topLeft());
    return QRectF(origin + place.topLeft() * s, place.size() * s);
}

bool near(qreal actual, qreal expected, qreal tolerance = 1.5) {
    return std::abs(actual - expected) <= tolerance;
}

} // namespace

class TestFullScreen : public QObject, WindowDriver {
    Q_OBJECT

    QTemporaryDir files;

    void open(const char* screenName) {
        screen = ScreenNamed(screenName);
        openWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    // F11 as the user presses it, to the control that has the focus, and the
    // window system's answer to the change of state.
    void pressF11() {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window.get(), Qt::Key_F11);
        QCoreApplication::processEvents();
    }
    // A click of the mouse at `point` of the window, delivered as the window
    // system delivers it: to whichever control is drawn there.
    void clickAt(QPointF point) {
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, point.toPoint());
    }
    // The middle of the control `role` where the design puts it at the
    // window's present scale.
    QPointF scaledCentre(Role role) const {
        return designed(DesignOf(role), fillScale(window->size()), designOrigin(window->size()))
            .center();
    }

    // The parts of controls that the style draws at a size of its own: a
    // check box's indicator, the file list's scroll bar and frame, a combo
    // box's arrow.
    QList<int> styledParts() const {
        const auto* check = control<QCheckBox>(Role::AnswersCheck);
        QStyleOptionButton button;
        button.initFrom(check);
        const auto* box = control<QComboBox>(Role::SpeedBox);
        QStyleOptionComboBox combo;
        combo.initFrom(box);
        combo.editable = true;
        return {
            check->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &button, check).width(),
            control<QListWidget>(Role::FileList)->verticalScrollBar()->sizeHint().width(),
            control<QListWidget>(Role::FileList)->frameWidth(),
            box->style()
                ->subControlRect(QStyle::CC_ComboBox, &combo, QStyle::SC_ComboBoxArrow, box)
                .width()};
    }

    // Every control where the design puts it at the window's scale, in the
    // font of the design at that scale; the rows' grid at that scale.
    void verifyScaledDesign() {
        const QSize size = window->size();
        const qreal s = fillScale(size);
        QVERIFY2(near(window->designScale(), s, 0.002),
                 qPrintable(QStringLiteral("scale %1, not %2").arg(window->designScale()).arg(s)));
        for (ControlDesign design : WindowDesign()) {
            const QWidget* widget = control<QWidget>(design.role);
            const QRect actual = inWindow(widget);
            // In full screen the notice stands off the board, in the band
            // above it between the title and the settings.
            if (design.role == Role::Notice && window->isFullScreen()) {
                design.place = QRect(248, 6, 224, 60);
                design.onBoard = false;
            }
            const QRectF expected = designed(design, s, designOrigin(size));
            const QString where = design.objectName + QStringLiteral(" at %1,%2 %3x%4, not %5,%6")
                                                          .arg(actual.x())
                                                          .arg(actual.y())
                                                          .arg(actual.width())
                                                          .arg(actual.height())
                                                          .arg(expected.x())
                                                          .arg(expected.y());
            QVERIFY2(near(actual.x(), expected.x()) && near(actual.y(), expected.y()),
                     qPrintable(where));
            if (design.sizing != Sizing::FitsText)
                QVERIFY2(near(actual.right() + 1, expected.right()) &&
                             near(actual.bottom() + 1, expected.bottom()),
                         qPrintable(where));
            QVERIFY2(near(widget->font().pointSizeF(), design.points * s, 0.01),
                     qPrintable(design.objectName));
        }
        QVERIFY(near(control<RowLabel>(Role::QuestionMain)->cellWidth(), 64 * s, 0.01));
        QVERIFY(near(control<RowLabel>(Role::AnswerExponent)->cellWidth(), 32 * s, 0.01));
    }

private slots:
    void initTestCase() {
        // A drop-down list ignores a release of the mouse for a double
        // click's time after it opened; the test clicks at once.
        QApplication::setDoubleClickInterval(0);
        QVERIFY(files.isValid());
        folder = files.path();
        QString text = QStringLiteral("たし算\r\n１年生\r\n");
        for (int k = 1; k <= 10; ++k)
            text += QStringLiteral("%1+%2\r\n%3\r\n").arg(k).arg(k).arg(2 * k);
        QVERIFY(WriteFile(path("tashizan.txt"), ShiftJis(text)));
        // No title and no subtitle: after the load the rows are shown and
        // nothing is written on the board.
        QVERIFY(WriteFile(path("blank.txt"), "\r\n\r\n1+1\r\n2\r\n"));
    }
    void cleanup() {
        closeWindow();
        screen = nullptr;
    }

    void theScreensAreTheClassroom() {
        // The laptop's 125 % leaves 1093 x 614 device-independent pixels.
        QScreen* laptop = ScreenNamed("2 laptop");
        QCOMPARE(laptop->devicePixelRatio(), 1.25);
        QCOMPARE(laptop->availableGeometry().size(), QSize(1093, 614));
    }

    void f11ShowsTheDesignScaledAndCentred_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<qreal>("scale");
        QTest::newRow("projector, 1080 / 700") << "1 projector" << 1080 / 700.0;
        QTest::newRow("whiteboard, 1.37") << "3 whiteboard" << 1.37;
        QTest::newRow("laptop at 125 %, 614 / 700") << "2 laptop" << 614 / 700.0;
    }
    void f11ShowsTheDesignScaledAndCentred() {
        QFETCH(QString, screen);
        QFETCH(qreal, scale);
        open(qPrintable(screen));
        load("tashizan.txt");
        const QRect normal = window->geometry();
        const qreal normalScale = window->designScale();
        const QList<int> parts = styledParts();
        control<QWidget>(Role::SpeedBox)->setFocus(); // a key typed into a box works too

        pressF11();
        QVERIFY(window->isFullScreen());
        QCOMPARE(window->geometry(), this->screen->geometry());
        QVERIFY(near(window->designScale(), scale, 0.002));
        verifyScaledDesign();
        const QList<int> scaledParts = styledParts();
        for (int i = 0; i < parts.size(); ++i)
            QVERIFY2(near(scaledParts[i], parts[i] * scale / normalScale),
                     qPrintable(QStringLiteral("part %1: %2, at the window's size %3")
                                    .arg(i)
                                    .arg(scaledParts[i])
                                    .arg(parts[i])));

        // The margins beside the design, if any, are the window's green; a
        // button's border is as much thicker as the design is larger (on a
        // screen whose pixels are the window's).
        const QImage image = window->grab().toImage();
        const QRect start = inWindow(control<QWidget>(Role::StartButton));
        const int borderWidth = int(std::lround(window->designScale()));
        for (int x = 0; x < 4 && image.devicePixelRatio() == 1; ++x) {
            const QColor pixel = image.pixelColor(start.left() + x, start.center().y());
            QCOMPARE(pixel == QColor(0x40, 0x40, 0x40), x < borderWidth);
        }
        const int margin = int(designOrigin(window->size()).x()) - 1;
        for (int x = 0; x < margin; ++x) {
            for (int y = 0; y < image.height(); y += 7) {
                QCOMPARE(image.pixelColor(x, y), kGreen);
                QCOMPARE(image.pixelColor(image.width() - 1 - x, y), kGreen);
            }
        }

        pressF11();
        QVERIFY(!window->isFullScreen());
        QCOMPARE(window->geometry(), normal);
        verifyScaledDesign();
        QCOMPARE(styledParts(), parts);
    }

    // The rows lie on the board, the main rows opaque in the board's colour,
    // the others transparent; at a fractional scale, where their edges fall
    // between pixels of the design, the empty board shows no edge of any row.
    void emptyBoardIsOneColourAtAFractionalScale() {
        open("3 whiteboard");
        load("blank.txt");
        pressF11();
        QVERIFY(near(window->designScale(), 1.37, 0.001));
        for (int i = 0; i < 4; ++i) {
            QVERIFY(shown(kQuestionRows[std::size_t(i)]));
            QVERIFY(shown(kAnswerRows[std::size_t(i)]));
        }
        const QImage board = control<QWidget>(Role::Board)->grab().toImage();
        QVERIFY(near(board.width(), 977 * 1.37) && near(board.height(), 505 * 1.37));
        int other = 0;
        for (int y = 0; y < board.height(); ++y) {
            for (int x = 0; x < board.width(); ++x)
                other += board.pixelColor(x, y) != kBoard;
        }
        QCOMPARE(other, 0);
    }

    // The file list, the load button, the speed box, the count box's list
    // and the start button, each clicked or typed into where it is drawn in
    // full screen on the projector.
    void controlsWorkWhereTheyAreDrawn() {
        open("1 projector");
        pressF11();
        QVERIFY(window->designScale() > 1.5);

        // At the design's own place of スタート lies the green margin.
        auto* list = control<QListWidget>(Role::FileList);
        const QList<QListWidgetItem*> items = list->findItems("tashizan.txt", Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        clickAt(list->viewport()->mapTo(window.get(), list->visualItemRect(items[0]).center()));
        QVERIFY(items[0]->isSelected());
        clickAt(scaledCentre(Role::LoadButton));
        platform->runDue();
        QCOMPARE(questionRow(0), QString("たし算"));

        auto* speed = control<QComboBox>(Role::SpeedBox);
        const QRectF speedPlace =
            designed(DesignOf(Role::SpeedBox), window->designScale(), designOrigin(window->size()));
        clickAt(QPointF(speedPlace.left() + speedPlace.width() / 4, speedPlace.center().y()));
        QCOMPARE(QApplication::focusWidget(), speed);
        QTest::keyClick(speed, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(speed, "0.25"); // 1000 ms a wait
        QCOMPARE(speed->currentText(), QString("0.25"));

        // The count box's drop-down list opens at its arrow and takes a
        // click on "10".
        auto* count = control<QComboBox>(Role::CountBox);
        const QRectF countPlace =
            designed(DesignOf(Role::CountBox), window->designScale(), designOrigin(window->size()));
        clickAt(QPointF(countPlace.right() - 0.04 * countPlace.width(), countPlace.center().y()));
        QAbstractItemView* popup = count->view();
        QTRY_VERIFY(popup->isVisible());
        // On the box, above it as there is no room below.
        const QRect dropDown = popup->window()->geometry();
        const QRect box(count->mapToGlobal(QPoint()), count->size());
        QVERIFY(near(dropDown.left(), box.left(), 2));
        QVERIFY(near(dropDown.bottom(), box.top(), 2) || near(dropDown.top(), box.bottom(), 2));
        QVERIFY(near(popup->font().pointSizeF(), 12 * window->designScale(), 0.01));
        const QModelIndex ten = count->model()->index(count->findText("10"), 0);
        QTest::mouseClick(popup->viewport(), Qt::LeftButton, Qt::NoModifier,
                          popup->visualRect(ten).center());
        QTRY_VERIFY(!popup->isVisible());
        QCOMPARE(count->currentText(), QString("10"));

        QStringList headers;
        for (quint32 t = 500; t < 12000; t += 1000)
            platform->at(t, [this, &headers] { headers << header().value(0); });
        clickAt(DesignOf(Role::StartButton).place.center()); // the unscaled place
        QVERIFY(!window->runState().isRunning());
        clickAt(scaledCentre(Role::StartButton));
        finishRun();
        QCOMPARE(headers.mid(0, 3), QStringList({"No. 1 ", "No. 2 ", "No. 3 "}));
        QCOMPARE(headers.size(), 10);
        QCOMPARE(platform->nowMs(), 10000);
    }

    // F11 during a run, twice: the run asks every question at its time, in
    // full screen between the two, and ends when it would have ended.
    void drillKeepsGoingAcrossF11() {
        open("1 projector");
        load("tashizan.txt");
        control<QComboBox>(Role::SpeedBox)->setEditText("0.25"); // 1000 ms a wait
        QStringList asked;
        QString last;
        platform->beforeEach = [&] {
            const QString number = header().value(0);
            if (number.isEmpty() || number == last)
                return;
            last = number;
            asked << QStringLiteral("%1 at %2 %3")
                         .arg(number.trimmed())
                         .arg(platform->nowMs())
                         .arg(window->isFullScreen() ? "full" : "window");
        };
        platform->at(2500, [this] { pressF11(); });
        platform->at(3500, [this] {
            QVERIFY(window->isFullScreen());
            const qreal s = window->designScale();
            QVERIFY(near(control<QWidget>(Role::QuestionMain)->font().pointSizeF(), 48 * s, 0.01));
            QCOMPARE(questionRow(0), QString("４＋４"));
            // The header is drawn at the scale too, in the band above the
            // rows: "全 10 問" begins at x = 800 of the design.
            const QImage board = control<QWidget>(Role::Board)->grab().toImage();
            int right = -1;
            for (int y = 0; y < board.height(); ++y) {
                for (int x = 0; x < board.width(); ++x) {
                    if (board.pixelColor(x, y) != kBoard && y < 116 * s)
                        right = std::max(right, x);
                }
            }
            QVERIFY2(right > 800 * s, qPrintable(QString::number(right)));
        });
        platform->at(5500, [this] { pressF11(); });
        run(Role::StartButton);

        QCOMPARE(asked,
                 QStringList({"No. 1 at 0 window", "No. 2 at 1000 window", "No. 3 at 2000 window",
                              "No. 4 at 3000 full", "No. 5 at 4000 full", "No. 6 at 5000 full",
                              "No. 7 at 6000 window", "No. 8 at 7000 window",
                              "No. 9 at 8000 window", "No. 10 at 9000 window"}));
        QCOMPARE(platform->nowMs(), 10000);
        QVERIFY(!window->isFullScreen());
        QCOMPARE(window->size(), QSize(1008, 700));
    }

    // Where the design does not fit, as on a 1366 x 768 laptop at 125 %, the
    // window is the design scaled down to fit the available area with its
    // frame, centred on it, and nothing of it is cut off; F11 fills the
    // screen, and leaving full screen gives that size back.
    void designFitsALaptopAt125Percent() {
        open("2 laptop");
        QCOMPARE(window->screen(), screen);
        const QRect available = screen->availableGeometry();
        const QRect frame = window->frameGeometry();
        QVERIFY2(available.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                           .arg(frame.x())
                                                           .arg(frame.y())
                                                           .arg(frame.width())
                                                           .arg(frame.height())));
        QVERIFY(frame.height() >= available.height() - 1); // as large as fits
        QVERIFY(near(frame.center().x(), available.center().x()));
        QVERIFY(window->designScale() < 0.9);
        verifyScaledDesign();
        for (const ControlDesign& design : WindowDesign()) {
            const QWidget* widget = control<QWidget>(design.role);
            const QRect global(widget->mapToGlobal(QPoint()), widget->size());
            QVERIFY2(available.contains(global), qPrintable(design.objectName));
        }
        // The strip of buttons at the bottom is in reach.
        select("tashizan.txt");
        clickAt(scaledCentre(Role::LoadButton));
        platform->runDue();
        QCOMPARE(questionRow(0), QString("たし算"));

        const QRect normal = window->geometry();
        pressF11();
        QCOMPARE(window->geometry(), screen->geometry());
        verifyScaledDesign();
        window->leaveFullScreen();
        QCoreApplication::processEvents();
        QCOMPARE(window->geometry(), normal);
    }

    // A window made where the design does not fit, the laptop alone, is
    // made at the scale it is shown at: its controls are laid out once, not
    // at the design's size first. Shown, it is the window that is made
    // elsewhere and scaled down when it is shown on the laptop: the same
    // size and scale, every control at the same place, in the same font and
    // style.
    void windowMadeForALaptopIsMadeAtItsScale() {
        const QJsonObject before = OffscreenConfiguration();
        auto plugBack = qScopeGuard([&] { SetOffscreenConfiguration(before); });
        SetOffscreenConfiguration(WithoutScreen(
            WithoutScreen(before, QStringLiteral("1 projector")), QStringLiteral("3 whiteboard")));
        QTRY_COMPARE(QGuiApplication::screens().size(), 1);
        screen = ScreenNamed("2 laptop");
        platform = std::make_unique<FakePlatform>();
        platform->folder = folder;
        window = std::make_unique<MainWindow>(*platform);
        const qreal made = window->designScale();
        QVERIFY(made < 0.9);
        QVERIFY(near(control<QWidget>(Role::StartButton)->font().pointSizeF(),
                     DesignOf(Role::StartButton).points * made, 0.01));
        window->show();
        platform->runDue();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QCOMPARE(window->designScale(), made);
        verifyScaledDesign();
        const auto look = [this] {
            QStringList controls;
            for (const ControlDesign& design : WindowDesign()) {
                const QWidget* widget = control<QWidget>(design.role);
                const QRect place = inWindow(widget);
                controls << QStringLiteral("%1 %2,%3 %4x%5 %6")
                                .arg(design.objectName)
                                .arg(place.x())
                                .arg(place.y())
                                .arg(place.width())
                                .arg(place.height())
                                .arg(widget->font().pointSizeF());
            }
            return controls;
        };
        const QStringList madeThere = look();
        const QList<int> partsThere = styledParts();
        const QSize sizeThere = window->size();
        closeWindow();
        plugBack.dismiss();
        SetOffscreenConfiguration(before);
        QTRY_COMPARE(QGuiApplication::screens().size(), 3);

        open("2 laptop");
        QCOMPARE(window->size(), sizeThere);
        QCOMPARE(window->designScale(), made);
        QCOMPARE(look(), madeThere);
        QCOMPARE(styledParts(), partsThere);
    }

    // By the first activation the window manager has framed the window and
    // placed it where it likes: the window is fitted to its screen again
    // then, scaled down and centred on the laptop. A later activation leaves
    // it where the user has put it, and a window that the user has resized
    // before the first activation keeps that size.
    void firstActivationFitsTheWindowAgain() {
        screen = ScreenNamed("2 laptop");
        openWindow();
        const QRect fitted = window->geometry();
        const QPoint corner = screen->availableGeometry().topLeft() + QPoint(4, 40);
        window->move(corner); // the window manager's placement, before the activation
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTRY_COMPARE(window->geometry(), fitted);

        window->move(corner); // the user's
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QCOMPARE(window->pos(), corner);

        closeWindow();
        openWindow();
        const QSize resized = fitted.size() - QSize(100, 70);
        window->resize(resized);
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QCOMPARE(window->size(), resized);
    }

    // The board alone goes where it went at the last start, where that
    // screen is there and the window is not on it, and where it goes is
    // kept for the next start.
    void boardAloneGoesToTheScreenKeptLastTime() {
        QTemporaryDir config;
        QVERIFY(config.isValid());
        const QString file = config.filePath(QStringLiteral("karinam/karinam.ini"));
        const auto startOn = [this, &file](const char* screenName) {
            screen = ScreenNamed(screenName);
            openWindow([&file](FakePlatform& platform) { platform.keepSettingsIn(file); });
            QVERIFY(QTest::qWaitForWindowActive(window.get()));
            QTest::keyClick(window.get(), Qt::Key_F11, Qt::ShiftModifier);
            QTRY_VERIFY(window->boardAloneWindow() && window->boardAloneWindow()->isVisible());
        };
        // Without a kept screen: the largest other, the projector.
        startOn("2 laptop");
        QCOMPARE(window->boardAloneWindow()->screen(), ScreenNamed("1 projector"));
        QCOMPARE(ReadKeptValues(file).boardScreen, QStringLiteral("1 projector"));
        closeWindow();

        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QVERIFY(WriteFile(file, "[classroom]\nboardScreen=3 whiteboard\n"));
        startOn("2 laptop");
        QCOMPARE(window->boardAloneWindow()->screen(), ScreenNamed("3 whiteboard"));
        closeWindow();

        // The window on the kept screen: the board goes to another.
        startOn("3 whiteboard");
        QCOMPARE(window->boardAloneWindow()->screen(), ScreenNamed("1 projector"));
        closeWindow();

        // A screen that is not there: the largest other.
        QVERIFY(WriteFile(file, "[classroom]\nboardScreen=9 gone\n"));
        startOn("2 laptop");
        QCOMPARE(window->boardAloneWindow()->screen(), ScreenNamed("1 projector"));
        closeWindow();
    }

    // Esc leaves full screen when no drill runs; during a drill it ends the
    // drill and stays full screen.
    void escapeLeavesFullScreenOutsideADrill() {
        open("1 projector");
        load("tashizan.txt");
        pressF11();
        QVERIFY(window->isFullScreen());
        platform->at(1500, [this] {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget()
                                                        : window.get(),
                            Qt::Key_Escape);
        });
        run(Role::StartButton);
        QCOMPARE(platform->nowMs(), 1500);
        QVERIFY(window->isFullScreen());
        QVERIFY(header().isEmpty());
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(),
                        Qt::Key_Escape);
        QCoreApplication::processEvents();
        QVERIFY(!window->isFullScreen());
        QCOMPARE(window->size(), QSize(1008, 700));
    }

    // The notice of a load that failed scales as the design's own fonts do,
    // and in full screen stands off the board that the class reads, in the
    // band above it; it comes back to its place and size.
    void noticeScalesWithTheDesign() {
        open("1 projector");
        button(Role::LoadButton)->click(); // nothing selected
        QVERIFY(caption(Role::Notice).contains("選んで"));
        QWidget* notice = control<QWidget>(Role::Notice);
        QCOMPARE(notice->font().pointSizeF(), 14.25);
        const QRect place = notice->geometry();
        pressF11();
        QVERIFY(notice->isVisible());
        QVERIFY(near(notice->font().pointSizeF(), 14.25 * window->designScale(), 0.01));
        QVERIFY(caption(Role::Notice).contains("選んで"));
        const QWidget* board = control<QWidget>(Role::Board);
        const QRect boardOnWindow(board->mapTo(window.get(), QPoint()), board->size());
        const QRect noticeOnWindow(notice->mapTo(window.get(), QPoint()), notice->size());
        QVERIFY2(!noticeOnWindow.intersects(boardOnWindow) &&
                     window->rect().contains(noticeOnWindow) && noticeOnWindow.height() > 0,
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(noticeOnWindow.x())
                                .arg(noticeOnWindow.y())
                                .arg(noticeOnWindow.width())
                                .arg(noticeOnWindow.height())));
        // Where it lies over no other control of the window.
        for (const ControlDesign& design : WindowDesign()) {
            if (design.onBoard || design.role == Role::Board)
                continue;
            const QWidget* other = control<QWidget>(design.role);
            if (!other || !other->isVisible())
                continue;
            const QRect otherOnWindow(other->mapTo(window.get(), QPoint()), other->size());
            QVERIFY2(!noticeOnWindow.intersects(otherOnWindow), qPrintable(design.objectName));
        }
        pressF11();
        QCOMPARE(notice->font().pointSizeF(), 14.25);
        QCOMPARE(notice->geometry(), place);
    }

    // A window moved to a screen too small for it takes the size that fits
    // there, and the design's size again back on a large screen.
    void movedToTheLaptopTheWindowFitsThere() {
        open("1 projector");
        QCOMPARE(window->size(), QSize(1008, 700));
        QScreen* laptop = ScreenNamed("2 laptop");
        window->move(laptop->availableGeometry().topLeft());
        QTRY_COMPARE(window->screen(), laptop);
        QTRY_VERIFY(laptop->availableGeometry().contains(window->frameGeometry()));
        QVERIFY(window->designScale() < 0.9);
        verifyScaledDesign();
        window->move(screen->availableGeometry().topLeft());
        QTRY_COMPARE(window->size(), QSize(1008, 700));
        QCOMPARE(window->designScale(), 1.0);
    }

    // Full screen on the laptop, and the laptop is unplugged: the window
    // goes on full screen on a screen that is left, and back from full
    // screen it lands wholly on a screen that exists, not at its old place
    // beside the projector, where no screen is any more.
    void screenUnpluggedDuringFullScreen() {
        open("2 laptop");
        const QJsonObject before = OffscreenConfiguration();
        pressF11();
        QTRY_VERIFY(window->isFullScreen());
        SetOffscreenConfiguration(WithoutScreen(before, QStringLiteral("2 laptop")));
        const auto plugBack = qScopeGuard([&] { SetOffscreenConfiguration(before); });
        QTRY_VERIFY(window->screen() != nullptr && window->screen()->name() != "2 laptop");
        screen = window->screen();

        pressF11();
        QTRY_VERIFY(!window->isFullScreen());
        QTRY_VERIFY2(window->screen()->availableGeometry().contains(window->frameGeometry()),
                     qPrintable(QStringLiteral("%1,%2 %3x%4 on %5")
                                    .arg(window->frameGeometry().x())
                                    .arg(window->frameGeometry().y())
                                    .arg(window->frameGeometry().width())
                                    .arg(window->frameGeometry().height())
                                    .arg(window->screen()->name())));
        bool onAScreen = false;
        for (const QScreen* left : QGuiApplication::screens())
            onAScreen = onAScreen || left->availableGeometry().contains(window->frameGeometry());
        QVERIFY(onAScreen);
    }

    // The window manager's maximise shows full screen; leaving it gives the
    // window of the design, every control back exactly as designed.
    void maximiseShowsFullScreen() {
        open("1 projector");
        // As the window manager maximises: the window system changes the
        // state and tells the window.
        window->windowHandle()->setWindowStates(Qt::WindowMaximized);
        QTRY_VERIFY(window->isFullScreen());
        QCOMPARE(window->geometry(), screen->geometry());
        verifyScaledDesign();

        window->leaveFullScreen();
        QTRY_COMPARE(window->size(), QSize(1008, 700));
        QVERIFY(!window->isFullScreen());
        QVERIFY(!window->isMaximized());
        QCOMPARE(window->designScale(), 1.0);
        for (const ControlDesign& design : WindowDesign()) {
            const QWidget* widget = control<QWidget>(design.role);
            QCOMPARE(widget->pos(), design.place.topLeft());
            if (design.sizing != Sizing::FitsText)
                QCOMPARE(widget->size(), design.place.size());
            QCOMPARE(widget->font().pointSizeF(), design.points);
        }
    }
};

int main(int argc, char* argv[]) {
    // The classroom's screens, whatever platform the test was started with.
    qputenv("QT_QPA_PLATFORM",
            QByteArray("offscreen:configfile=") + KARINAM_SUPPORT_DIR "/classroom-screens.json");
    QApplication app(argc, argv);
    TestFullScreen test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fullscreen.moc"
