#pragma once

// Helpers for the tests that drive the real window: controls are found by
// their object names ("Command1", "mon(2)"), files are written into the
// current folder before the window lists it.

#include "window/Form1.h"
#include "window/RowLabel.h"

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QStringEncoder>
#include <QTest>

#include <memory>

inline QByteArray ShiftJis(const QString& text) {
    QStringEncoder encoder("Shift_JIS");
    return encoder(text);
}

inline bool WriteFile(const QString& name, const QByteArray& bytes) {
    QFile file(name);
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

// The window under test and the ways a test reaches into it.
struct WindowDriver {
    std::unique_ptr<Form1> window;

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
    bool shown(const QString& name) const { return control<QWidget>(name)->isVisible(); }
    bool enabled(const QString& name) const { return control<QWidget>(name)->isEnabled(); }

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
