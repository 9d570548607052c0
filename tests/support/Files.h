#pragma once

// Files for the tests, on QtCore alone: the bytes of a text in Shift-JIS,
// and a whole file written or read at once.

#include "bank/TextEncoding.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

/// The bytes of `text` in Shift-JIS: by Qt's codec, or where Qt has none (on
/// Windows) by the inverse of the program's table, the first code of each
/// character. A character that Shift-JIS lacks is left out.
inline QByteArray ShiftJis(const QString& text) {
    QStringEncoder encoder("Shift_JIS");
    if (encoder.isValid())
        return encoder(text);
    static const QHash<char16_t, QByteArray> codes = [] {
        QHash<char16_t, QByteArray> table;
        const auto add = [&](const QByteArray& bytes) {
            const QString decoded = DecodeShiftJisByTable(bytes);
            if (decoded.size() == 1 && decoded[0] != QChar::ReplacementCharacter &&
                !table.contains(decoded[0].unicode()))
                table.insert(decoded[0].unicode(), bytes);
        };
        for (int b = 0; b < 256; ++b)
            add(QByteArray(1, char(b)));
        for (int lead = 0x81; lead <= 0xFC; ++lead)
            for (int trail = 0x40; trail <= 0xFC; ++trail)
                add(QByteArray(1, char(lead)) + char(trail));
        return table;
    }();
    QByteArray bytes;
    for (const QChar c : text)
        bytes += codes.value(c.unicode());
    return bytes;
}

/// `bytes` decoded from Shift-JIS whole, as Qt's codec does, or by the
/// program's table where Qt has none.
inline QString FromShiftJis(const QByteArray& bytes) {
    QStringDecoder decoder("Shift_JIS");
    return decoder.isValid() ? QString(decoder.decode(bytes)) : DecodeShiftJisByTable(bytes);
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
