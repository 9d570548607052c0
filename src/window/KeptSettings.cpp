#include "window/KeptSettings.h"

#include "text/TextHelpers.h"
#include "window/DrillSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>

#include <cmath>

namespace {

const QString kSpeed = QStringLiteral("drill/speed");
const QString kCount = QStringLiteral("drill/count");
const QString kAnswers = QStringLiteral("drill/answers");
const QString kSoundOff = QStringLiteral("drill/soundOff");
const QString kRuby = QStringLiteral("drill/ruby");
const QString kFace = QStringLiteral("board/face");
const QString kFolder = QStringLiteral("files/folder");
const QString kFile = QStringLiteral("files/file");
const QString kBoardScreen = QStringLiteral("classroom/boardScreen");

// Longer than anything a teacher types in a box: a longer value is garbage.
constexpr qsizetype kLongestTyped = 32;
// The largest speed and count kept; more is no setting a class would use,
// and the defaults serve better than a value that stalls the window.
constexpr double kMostSpeed = 1000;
constexpr double kMostCount = 1000000;

std::optional<QString> textOf(const QSettings& file, const QString& key) {
    const QVariant value = file.value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

std::optional<QString> typedOf(const QSettings& file, const QString& key, double most,
                               bool allAllowed) {
    std::optional<QString> text = textOf(file, key);
    if (!text || text->size() > kLongestTyped)
        return std::nullopt;
    if (allAllowed && Trim(*text) == QStringLiteral("すべて"))
        return text;
    const std::optional<double> number = TypedNumber(*text);
    if (!number || !std::isfinite(*number) || *number < 0 || *number > most)
        return std::nullopt;
    if (allAllowed && (*number < 1 || *number != std::floor(*number)))
        return std::nullopt;
    return text;
}

std::optional<bool> flagOf(const QSettings& file, const QString& key) {
    // As written in this process, QSettings gives the value back as it was
    // set; as read from the file, as text.
    const QVariant value = file.value(key);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    const std::optional<QString> text = textOf(file, key);
    if (text == QStringLiteral("true"))
        return true;
    if (text == QStringLiteral("false"))
        return false;
    return std::nullopt;
}

// The setting ふりがな by the words of --ruby.
std::optional<RubyShown> rubyOf(const QSettings& file) {
    return RubyShownNamed(textOf(file, kRuby).value_or(QString()));
}

} // namespace

QString KeptSettingsFile() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty())
        return {};
    return folder + QStringLiteral("/karinam/karinam.ini");
}

KeptValues ReadKeptValues(const QString& path) {
    KeptValues values;
    // QSettings would read a folder at the path as an empty file, and a
    // missing one too; only a file is read.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return values;
    const QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError)
        return values;
    values.speedText = typedOf(file, kSpeed, kMostSpeed, false);
    values.countText = typedOf(file, kCount, kMostCount, true);
    values.answersOn = flagOf(file, kAnswers);
    values.soundOff = flagOf(file, kSoundOff);
    values.rubyShown = rubyOf(file);
    if (const std::optional<QString> face = textOf(file, kFace))
        values.face = BoardFaceOfKey(*face);
    values.folder = textOf(file, kFolder);
    if (values.folder && !QDir::isAbsolutePath(*values.folder))
        values.folder.reset();
    values.file = textOf(file, kFile);
    // A bare name only: a path would lead out of the folder.
    if (values.file &&
        (values.file->isEmpty() || values.file->contains(u'/') || values.file->contains(u'\\')))
        values.file.reset();
    values.boardScreen = textOf(file, kBoardScreen);
    if (values.boardScreen && values.boardScreen->size() > kLongestTyped * 8)
        values.boardScreen.reset();
    return values;
}

void WriteKeptValues(const QString& path, const KeptValues& values) {
    if (path.isEmpty())
        return;
    // Something other than a file at the path (a folder) is left alone.
    if (QFileInfo(path).exists() && !QFileInfo(path).isFile())
        return;
    QSettings file(path, QSettings::IniFormat);
    const auto put = [&file](const QString& key, const auto& value) {
        if (value)
            file.setValue(key, *value);
    };
    put(kSpeed, values.speedText);
    put(kCount, values.countText);
    put(kAnswers, values.answersOn);
    put(kSoundOff, values.soundOff);
    if (values.rubyShown)
        file.setValue(kRuby, RubyShownName(*values.rubyShown));
    if (values.face)
        file.setValue(kFace, BoardFaceKey(*values.face));
    put(kFolder, values.folder);
    put(kFile, values.file);
    put(kBoardScreen, values.boardScreen);
    file.sync();
}

void RestoreSettings(DrillSettings& settings, const KeptValues& values) {
    if (values.speedText)
        settings.setSpeedText(*values.speedText);
    if (values.countText)
        settings.setCountText(*values.countText);
    if (values.answersOn)
        settings.setAnswersOn(*values.answersOn);
    if (values.soundOff)
        settings.setSoundOff(*values.soundOff);
    if (values.rubyShown)
        settings.setRubyShown(*values.rubyShown);
    if (values.face)
        settings.setFace(*values.face);
}
