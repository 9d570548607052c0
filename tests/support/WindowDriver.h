#pragma once

// Helpers for the tests that drive the real window on the fake platform:
// controls are found by their object names ("Command1", "mon(2)"), files are
// written into the folder that the fake platform lists.

#include "platform/FakePlatform.h"
#include "window/Board.h"
#include "window/MainWindow.h"
#include "window/RowLabel.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStringEncoder>
#include <QTest>

#include <functional>
#include <memory>

inline QByteArray ShiftJis(const QString& text) {
    QStringEncoder encoder("Shift_JIS");
    return encoder(text);
}

inline bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A Shift-JIS question file: the title, a subtitle, then `pairs` question
// and answer lines "もんだいk", "こたえk", CR LF ended as an editor on Windows
// writes them.
inline QByteArray DrillFile(const QString& title, int pairs) {
    QString text = title + QStringLiteral("\r\nサブタイトル\r\n");
    for (int k = 1; k <= pairs; ++k)
        text += QStringLiteral("もんだい%1\r\nこたえ%1\r\n").arg(k);
    return ShiftJis(text);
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
    }
    void closeWindow() {
        window.reset();
        platform.reset();
    }

    /// The path of `name` in the listed folder.
    QString path(const QString& name) const { return QDir(folder).filePath(name); }

    template <typename T> T* control(const QString& name) const {
        T* found = window->findChild<T*>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    QPushButton* button(const QString& name) const { return control<QPushButton>(name); }
    QString row(const QString& set, int index) const {
        return control<RowLabel>(QStringLiteral("%1(%2)").arg(set).arg(index))->text();
    }
    QString caption(const QString& name) const { return control<QLabel>(name)->text(); }
    bool shown(const QString& name) const { return control<QWidget>(name)->isVisible(); }
    bool enabled(const QString& name) const { return control<QWidget>(name)->isEnabled(); }
    /// The lines of the header drawn into the board: "No. 7 ", "全 10 問".
    QStringList header() const {
        QStringList lines;
        for (const Board::Line& line : control<Board>("Picture1")->lines())
            lines << line.text;
        return lines;
    }
    /// The names in the file list, in order.
    QStringList listed() const {
        const QListWidget* list = control<QListWidget>("File1");
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        return names;
    }

    // Selects `name` in the file list, as a click on it does.
    void select(const QString& name) const {
        const auto items = control<QListWidget>("File1")->findItems(name, Qt::MatchExactly);
        QVERIFY2(!items.isEmpty(), qPrintable(name + " is not listed"));
        items.first()->setSelected(true);
    }
    // Selects `name` and presses the load button.
    void load(const QString& name) const {
        select(name);
        button("Command6")->click();
    }
};
