#pragma once

// Helpers for the tests that drive the real window on the fake platform:
// controls are reached by their roles, under the object names that the
// design gives them ("Command1", "mon(2)"); files are written into the folder
// that the fake platform lists.

#include "board/Board.h"
#include "board/RowLabel.h"
#include "mainwindow/MainWindow.h"
#include "paint/Design.h"
#include "platform/FakePlatform.h"
#include "support/Files.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStringEncoder>
#include <QTest>

#include <array>
#include <functional>
#include <memory>

// A Shift-JIS question file: the title, a subtitle, then `pairs` question
// and answer lines "もんだいk", "こたえk", CR LF ended as an editor on Windows
// writes them.
inline QByteArray DrillFile(const QString& title, int pairs) {
    QString text = title + QStringLiteral("\r\nサブタイトル\r\n");
    for (int k = 1; k <= pairs; ++k)
        text += QStringLiteral("もんだい%1\r\nこたえ%1\r\n").arg(k);
    return ShiftJis(text);
}

Q_DECLARE_METATYPE(Role)

/// The controls of the paused state.
inline constexpr std::array<Role, 4> kPauseDisplay{Role::PausedLabel, Role::ResumeLabel,
                                                   Role::BackButton, Role::ForwardButton};

// Line `index` of the file the bank holds, counted from 0: the title, the
// subtitle, then each question followed by its answer.
inline Line BankLine(const QuestionBank& bank, int index) {
    if (index == 0)
        return bank.title();
    if (index == 1)
        return bank.subtitle();
    return index % 2 == 0 ? bank.question(index / 2) : bank.answer(index / 2);
}

// The window under test on its fake platform, and the ways a test reaches
// into it.
struct WindowDriver {
    std::unique_ptr<FakePlatform> platform;
    std::unique_ptr<MainWindow> window;
    /// The folder of question files that the window lists, when not empty.
    QString folder;
    /// The screen on which the window opens, at its top left; the primary
    /// screen when null.
    QScreen* screen = nullptr;

    /// A new window on a new fake platform, listing `folder` and the files
    /// that `prepare` puts into the platform's memory.
    void openWindow(const std::function<void(FakePlatform&)>& prepare = {}) {
        window.reset();
        platform = std::make_unique<FakePlatform>();
        platform->folder = folder;
        if (prepare)
            prepare(*platform);
        window = std::make_unique<MainWindow>(*platform);
        if (screen) {
            window->setScreen(screen);
            window->move(screen->availableGeometry().topLeft());
        }
        window->show();
        // The folder is listed off the window's thread: its list comes in
        // from the platform's queue.
        platform->runDue();
    }
    void closeWindow() {
        window.reset();
        platform.reset();
    }

    /// The path of `name` in the listed folder.
    QString path(const QString& name) const { return QDir(folder).filePath(name); }

    /// The control of `role`, found as outside tools find it: by its object
    /// name.
    template <typename T> T* control(Role role) const {
        const QString name = DesignOf(role).objectName;
        T* found = window->findChild<T*>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    QPushButton* button(Role role) const { return control<QPushButton>(role); }
    /// Row `index` of the question rows and of the answer rows, as shown.
    QString questionRow(int index) const {
        return control<RowLabel>(kQuestionRows[std::size_t(index)])->text();
    }
    QString answerRow(int index) const {
        return control<RowLabel>(kAnswerRows[std::size_t(index)])->text();
    }
    QString caption(Role role) const { return control<QLabel>(role)->text(); }
    bool shown(Role role) const { return control<QWidget>(role)->isVisible(); }
    bool enabled(Role role) const { return control<QWidget>(role)->isEnabled(); }
    /// The lines of the header drawn into the board: "No. 7 ", "全 10 問".
    QStringList header() const {
        QStringList lines;
        for (const Board::Line& line : control<Board>(Role::Board)->lines())
            lines << line.text;
        return lines;
    }
    /// The names in the file list, in order.
    QStringList listed() const {
        const QListWidget* list = control<QListWidget>(Role::FileList);
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        return names;
    }

    // Selects `name` in the file list, as a click on it does.
    void select(const QString& name) const {
        const auto items = control<QListWidget>(Role::FileList)->findItems(name, Qt::MatchExactly);
        QVERIFY2(!items.isEmpty(), qPrintable(name + " is not listed"));
        items.first()->setSelected(true);
    }
    // Selects `name`, presses the load button and lets the load's work and
    // its result run.
    void load(const QString& name) const {
        select(name);
        button(Role::LoadButton)->click();
        platform->runDue();
    }
    /// Runs the fake's queue until the drill in progress is over: the
    /// clicks scheduled up to then run, later ones stay.
    void finishRun() const {
        platform->runWhile([this] { return window->runState().isRunning(); });
    }
    /// Clicks `role` and runs the drill it starts to its end.
    void run(Role role) const {
        button(role)->click();
        finishRun();
    }
};
