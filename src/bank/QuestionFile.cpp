#include "bank/QuestionFile.h"

#include <QIODevice>
#include <QStringDecoder>

// Placeholder reader: Shift-JIS only, no limits on line length yet.
QuestionFileText ReadQuestionFile(QIODevice& device, int maxLines) {
    QuestionFileText result;
    QStringDecoder decoder("Shift_JIS");
    while (result.lines.size() < maxLines && !device.atEnd()) {
        QByteArray line = device.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        result.lines.append(decoder(line));
    }
    return result;
}
