#pragma once

// Files for the tests, on QtCore alone: the bytes of a text in Shift-JIS,
// and a whole file written or read at once.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringEncoder>

inline QByteArray ShiftJis(const QString& text) {
    QStringEncoder encoder("Shift_JIS");
    return encoder(text);
}

inline bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

/// The bytes of the file at `path`; none when it cannot be read.
inline QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
