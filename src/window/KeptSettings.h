#pragma once

#include "layout/Layout.h"
#include "paint/Fonts.h"

#include <QString>

#include <optional>

class DrillSettings;

/// What the window keeps from one start to the next: the settings of a run
/// as typed, and the file last loaded with the folder it was in.
struct KeptValues {
    std::optional<QString> speedText;
    std::optional<QString> countText;
    std::optional<bool> answersOn;
    std::optional<bool> soundOff;
    std::optional<RubyShown> rubyShown;
    /// The face of the rows (書体).
    std::optional<BoardFace> face;
    /// The folder of the last file, as an absolute path, and its bare name.
    std::optional<QString> folder;
    std::optional<QString> file;
    /// The name of the screen the board alone went to last.
    std::optional<QString> boardScreen;
};

/// The settings file in the user's configuration folder
/// (<configuration>/karinam/karinam.ini); empty where the system names none.
QString KeptSettingsFile();

/// The values of the settings file `path`, each one that is missing, of the
/// wrong kind or out of the window's range left out, so that its default
/// stays: a file that is garbage, unreadable or no file gives no values.
/// Reads only; never creates or changes the file.
KeptValues ReadKeptValues(const QString& path);

/// Writes `values` into the settings file `path`, leaving out those that
/// are none. A folder that cannot be made or written leaves things as they
/// are: nothing is said, and nothing is written anywhere else.
void WriteKeptValues(const QString& path, const KeptValues& values);

/// Puts into `settings` the kept values that are there.
void RestoreSettings(DrillSettings& settings, const KeptValues& values);
