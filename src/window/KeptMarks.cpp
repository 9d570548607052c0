/*
 * Saves a file's marked pairs in a JSON store and finds them again by content, so that a mark
 * follows its pair to another number. Reading and writing both turn the bank into one key per
 * pair, in pair order: reading looks those keys up among the stored ones, writing stores the keys
 * of the marked numbers. A write loads the whole store, puts the file's new entry in front, copies
 * the other entries behind it and saves the result.
 */
#include "window/KeptMarks.h"

#include "bank/QuestionBank.h"
#include "bank/QuestionFile.h"
#include "platform/FileSave.h"
#include "platform/LocalFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// Far more than kMostKeptMarkFiles files of kMostKeptMarks marks of long
// lines take; a larger file is no store of this program's.
constexpr qint64 kMostStoreBytes = qint64(8) * 1024 * 1024;

// The store reads {"files": [{"path": ..., "marks": [{"q": ..., "a": ..., "n": 1}]}]}. Saved marks
// are found by these names, so renaming one loses them.
const QString kFiles = QStringLiteral("files");
const QString kPath = QStringLiteral("path");
const QString kMarks = QStringLiteral("marks");
const QString kQuestion = QStringLiteral("q");
const QString kAnswer = QStringLiteral("a");
const QString kAlike = QStringLiteral("n");

// A pair by its content: its question, its answer, and which of the pairs
// alike in the file it is, from 1.
struct PairKey {
    QString question;
    QString answer;
    int alike = 1;
    bool operator==(const PairKey&) const = default;
};

// Keys that compare equal must hash equal, or the set of kept keys would miss them: no field may
// count here that the comparison leaves out.
size_t qHash(const PairKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.question, key.answer, key.alike);
}

// The key of each complete pair of `bank`, by its number.
QList<PairKey> keysOf(const QuestionBank& bank) {
    QList<PairKey> keys;
    QHash<std::pair<QString, QString>, int> seen;
    for (int pair = 1; pair <= bank.pairCount(); ++pair) {
        const QString question = bank.question(pair).text;
        const QString answer = bank.answer(pair).text;
        // A new entry starts at 0, so the first copy gets 1: pairs A, B, A get 1, 1, 2. Once the
        // first A is deleted, the other becomes copy 1 and takes over that mark.
        const int alike = ++seen[{question, answer}];
        keys.append({question, answer, alike});
    }
    return keys;
}

// The entries of the store, marked last first; none when it is no store.
QJsonArray readStore(const QString& store) {
    QFile file(store);
    if (store.isEmpty() || !QFileInfo(store).isFile() ||
        QFileInfo(store).size() > kMostStoreBytes || !file.open(QIODevice::ReadOnly))
        return {};
    // The read has its own limit, since the file may grow after the size check; JSON cut short
    // does not parse and gives no entries.
    const QJsonDocument document = QJsonDocument::fromJson(file.read(kMostStoreBytes));
    if (!document.isObject() || !document.object().value(kFiles).isArray())
        return {};
    return document.object().value(kFiles).toArray();
}

std::optional<PairKey> keyOf(const QJsonValue& value) {
    const QJsonObject mark = value.toObject();
    const QJsonValue question = mark.value(kQuestion);
    const QJsonValue answer = mark.value(kAnswer);
    const QJsonValue alike = mark.value(kAlike);
    if (!question.isString() || !answer.isString() || !alike.isDouble())
        return std::nullopt;
    const double n = alike.toDouble();
    // Tested before the cast, because converting a double beyond int's range is undefined; a
    // fraction passes and is cut, 2.7 to 2.
    if (!(n >= 1 && n <= kMostKeptMarks))
        return std::nullopt;
    return PairKey{question.toString(), answer.toString(), int(n)};
}

} // namespace

QString KeptMarksFile(const QString& settingsFile) {
    if (settingsFile.isEmpty())
        return {};
    return QFileInfo(settingsFile).path() + QStringLiteral("/marks.json");
}

std::set<int> ReadKeptMarks(const QString& store, const QString& filePath,
                            const QuestionBank& bank) {
    std::set<int> marks;
    for (const QJsonValue entry : readStore(store)) {
        if (entry.toObject().value(kPath).toString() != filePath)
            continue;
        QSet<PairKey> kept;
        for (const QJsonValue mark : entry.toObject().value(kMarks).toArray()) {
            if (const std::optional<PairKey> key = keyOf(mark))
                kept.insert(*key);
        }
        const QList<PairKey> keys = keysOf(bank);
        for (qsizetype i = 0; i < keys.size(); ++i) {
            if (kept.contains(keys[i]))
                marks.insert(int(i + 1));
        }
        break;
    }
    return marks;
}

void WriteKeptMarks(const QString& store, const QString& filePath, const QuestionBank& bank,
                    const std::set<int>& marks) {
    if (store.isEmpty() || filePath.isEmpty())
        return;
    const QJsonArray before = readStore(store);
    const bool wasKept = std::any_of(before.begin(), before.end(), [&](const QJsonValue& entry) {
        return entry.toObject().value(kPath).toString() == filePath;
    });
    // No marks for a file that had none kept: nothing to write.
    if (marks.empty() && !wasKept)
        return;
    QJsonArray files;
    // Without marks the list starts empty, and the loop over the old entries passes over this
    // file's, which removes it.
    if (!marks.empty()) {
        const QList<PairKey> keys = keysOf(bank);
        QJsonArray kept;
        for (const int pair : marks) {
            // The set runs upwards, so beyond the limit the highest pair numbers are left out.
            if (pair < 1 || pair > keys.size() || kept.size() >= kMostKeptMarks)
                continue;
            const PairKey& key = keys[pair - 1];
            kept.append(QJsonObject{{kQuestion, key.question.left(kMaxLineLength)},
                                    {kAnswer, key.answer.left(kMaxLineLength)},
                                    {kAlike, key.alike}});
        }
        files.append(QJsonObject{{kPath, filePath}, {kMarks, kept}});
    }
    for (const QJsonValue entry : before) {
        const QJsonObject object = entry.toObject();
        // The new entry already counts: of 100 old entries for other files, 99 follow it and the
        // last, marked longest ago, is dropped.
        if (files.size() >= kMostKeptMarkFiles)
            break;
        // Only the entry's outer shape matters here; its marks are copied as they are, and keyOf
        // drops malformed ones at reading.
        if (!object.value(kPath).isString() || object.value(kPath).toString() == filePath ||
            !object.value(kMarks).isArray() ||
            object.value(kMarks).toArray().size() > kMostKeptMarks)
            continue;
        files.append(object);
    }
    const QString folder = QFileInfo(store).path();
    if (QFileInfo(store).exists() && !QFileInfo(store).isFile())
        return;
    if (!QDir().mkpath(folder))
        return;
    SaveFileAt(NativePath(store),
               QJsonDocument(QJsonObject{{kFiles, files}}).toJson(QJsonDocument::Compact));
}
