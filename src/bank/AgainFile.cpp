/*
 * Builds a question file for a repeat round in three independent steps, as values: the chosen
 * lines, their encoded bytes, and a file name to try.
 */
#include "bank/AgainFile.h"

#include "bank/TextEncoding.h"

QStringList AgainFileLines(const QStringList& lines, const std::set<int>& pairs) {
    QStringList again;
    for (const int pair : pairs) {
        const qsizetype question = 2 * qsizetype(pair);
        if (pair < 1 || question + 1 >= lines.size())
            continue;
        // The list counts from 0, so pair 1 is lines[2] and lines[3]; of five lines, pair 2 lacks
        // its answer at index 5 and was skipped.
        again << lines[question] << lines[question + 1];
    }
    if (again.isEmpty())
        return again;
    const QString title = lines.value(0);
    // A pair was found, so at least four lines exist and both heading lines are there.
    const QString subtitle = lines.value(1) + QStringLiteral("（もう一度）");
    return QStringList{title, subtitle} + again;
}

QByteArray QuestionFileBytes(const QStringList& lines, const QuestionFileText& like) {
    const QString end = like.lineEnd == LineEnd::CrLf ? QStringLiteral("\r\n")
                        : like.lineEnd == LineEnd::Cr ? QStringLiteral("\r")
                                                      : QStringLiteral("\n");
    QString text;
    for (const QString& line : lines)
        text += line + end;
    return EncodeText(text, like.encoding, like.byteOrderMark);
}

QString AgainFileName(const QString& name, int attempt) {
    const qsizetype txt = name.lastIndexOf(QLatin1String(".txt"), -1, Qt::CaseInsensitive);
    // A name without ".txt", or with it only at the very start, is kept whole.
    const QString base = txt > 0 ? name.left(txt) : name;
    const QString number = attempt > 1 ? QString::number(attempt) : QString();
    return base + QStringLiteral("-もう一度") + number + QStringLiteral(".txt");
}
