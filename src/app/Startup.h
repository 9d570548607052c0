#pragma once

/// The start of the program, before its window exists: reading the command
/// line, choosing the folder whose question files the window lists, making
/// the drills folder ~/カリナム with the bundled samples the first time it is
/// asked for, and making the chosen folder current. The window lists the
/// current folder when it is created, so that is all it needs.
///
///   karinam            the current folder, as a terminal user expects
///   karinam FOLDER     FOLDER
///   karinam --drills   the drills folder (what the menu entry runs)
///   karinam --help     the usage, in Japanese and English
///
/// This does not create or touch the window, and needs no display, so the
/// help and the messages about a wrong command line also work over a plain
/// terminal. It never writes into a drills folder that exists: a sample the
/// user edited or deleted stays so, and samples are only copied into a
/// drills folder that this start creates.
///
/// Everything is inline, so that the program and its test share it without
/// a library of their own.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

/// The name of the drills folder in the home folder.
inline const QString kDrillsFolderName = QStringLiteral("カリナム");
/// The option that starts the program in the drills folder.
inline const QString kDrillsOption = QStringLiteral("--drills");

/// What the command line asks for.
struct StartRequest {
    enum Kind {
        CurrentFolder, ///< no argument
        Folder,        ///< one folder, in `folder`
        DrillsFolder,  ///< --drills
        Help,          ///< --help or -h
        Wrong,         ///< a command line that means nothing; `message` says why
    };
    Kind kind = CurrentFolder;
    QString folder;
    QString message;
};

/// Reads the arguments that follow the program's name. "--" ends the
/// options, so that `karinam -- -drills-` names a folder "-drills-". Any
/// other argument that begins with "-" is an option, and one that the
/// program does not know is wrong: it is more likely a mistyped option than
/// a folder.
StartRequest ReadArguments(const QStringList& arguments);

/// The result of OpenDrillsFolder.
struct DrillsFolderResult {
    /// The drills folder, or empty when there is none and none could be made.
    QString path;
    /// Whether this call made it (and copied the samples into it).
    bool created = false;
    /// For the standard error output: why there is no drills folder, or
    /// what went wrong with the samples. Empty when all went well.
    QString message;
};

/// Returns the drills folder ~/カリナム, making it first when it does not
/// exist yet, with a copy of every file of `samplesFolder`. The folder is
/// filled under a hidden name beside it and then renamed into place, so a
/// start that fails half way (a full disk, say) leaves no half-filled drills
/// folder that later starts would take for the user's own. A drills folder
/// that exists is used as it is. When `samplesFolder` is empty or missing,
/// the folder is made empty and the message says so.
DrillsFolderResult OpenDrillsFolder(const QString& samplesFolder);

/// What StartIn decided.
struct StartResult {
    /// The exit status when the program must end before its window opens:
    /// 0 after the help, 2 for a command line that cannot be followed. None
    /// when the window is to open.
    std::optional<int> exitStatus;
    /// For the standard output: the help.
    QString output;
    /// For the standard error output: the messages, Japanese and English.
    QString errors;
};

/// Follows the command line: makes the chosen folder current, or says why
/// not. A FOLDER that does not exist, is not a folder or cannot be entered
/// ends the program with status 2 and a message: it was typed in a
/// terminal, where the message is seen, and a window listing another folder
/// would hide the typing error. A drills folder that cannot be made is no
/// reason to end: the menu entry has no terminal to show the message in, so
/// the program says why on the standard error and starts in the home
/// folder, as the menu entry did before there was a drills folder.
StartResult StartIn(const QStringList& arguments, const QString& samplesFolder);

/// Where the bundled samples are: ../share/karinam/samples from the folder
/// of the program, as the package installs them, or else, for a program run
/// from its build folder, the samples/ folder of the source tree when the
/// build names it (KARINAM_SOURCE_DIR). Empty when neither is there.
QString BundledSamples(const QString& programFolder);

/// The whole start for main(): reads argv, follows it and prints what there
/// is to print. Returns the exit status when the program must end before
/// its window opens.
std::optional<int> EnterStartFolder(int argc, char* argv[]);

// Implementation.

namespace startup_detail {

inline const QString kUsageHint =
    QStringLiteral("使い方は karinam --help で表示します。\nSee karinam --help for the usage.\n");

// Both languages of one message, each line led by the program's name as a
// terminal program's messages are.
inline QString twoLanguages(const QString& japanese, const QString& english) {
    return QStringLiteral("karinam: ") + japanese + QStringLiteral("\nkarinam: ") + english +
           QLatin1Char('\n');
}

// The system's reason for the failure that set `error`, in English.
inline QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

inline QString helpText() {
    return QStringLiteral(
        "使い方: karinam [フォルダー]\n"
        "        karinam --drills\n"
        "\n"
        "カリナムは、始めたフォルダーにある問題ファイル（.txt）を一覧に出します。\n"
        "\n"
        "  なし           いまのフォルダーで始めます。\n"
        "  フォルダー     そのフォルダーで始めます。\n"
        "  --drills       自分の問題フォルダー ~/カリナム で始めます。はじめてのときは\n"
        "                 このフォルダーを作って、付属の問題ファイルをコピーします。\n"
        "                 そのあとは、このフォルダーの中を書きかえることはありません。\n"
        "                 メニューから起動したときは、このフォルダーで始まります。\n"
        "  -h, --help     この説明を表示して終わります。\n"
        "\n"
        "Usage: karinam [FOLDER]\n"
        "       karinam --drills\n"
        "\n"
        "カリナム lists the question files (.txt) of the folder it starts in.\n"
        "\n"
        "  (none)         start in the current folder\n"
        "  FOLDER         start in FOLDER\n"
        "  --drills       start in your drills folder ~/カリナム; the first time, it is\n"
        "                 made with copies of the bundled question files, and nothing\n"
        "                 in it is written over later (the menu entry starts here)\n"
        "  -h, --help     show this help and end\n");
}

// Makes `staging`, the hidden folder that becomes the drills folder `path`,
// and copies every file of `samplesFolder` into it. Returns the message of
// what failed, or nothing. The messages name the drills folder, which the
// user knows, and not the hidden one.
inline std::optional<QString> fillStaging(const QString& staging, const QString& path,
                                          const QString& samplesFolder) {
    if (!QDir().mkdir(staging)) {
        const QString reason = systemReason(errno);
        return twoLanguages(
            QStringLiteral("問題フォルダー「%1」を作れません（%2）。").arg(path, reason),
            QStringLiteral("cannot make the drills folder '%1' (%2).").arg(path, reason));
    }
    const QFileInfoList samples =
        QDir(samplesFolder).entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& sample : samples) {
        const QString copy = QDir(staging).filePath(sample.fileName());
        QFile source(sample.filePath());
        if (!source.copy(copy)) {
            return twoLanguages(QStringLiteral("問題ファイル「%1」をコピーできません（%2）。")
                                    .arg(sample.filePath(), source.errorString()),
                                QStringLiteral("cannot copy the question file '%1' (%2).")
                                    .arg(sample.filePath(), source.errorString()));
        }
        // Installed files may be read-only, and whether a copy keeps that
        // depends on how Qt copies; the user's copy is the user's to edit.
        QFile::setPermissions(copy,
                              QFile::permissions(copy) | QFile::ReadOwner | QFile::WriteOwner);
    }
    return std::nullopt;
}

} // namespace startup_detail

inline StartRequest ReadArguments(const QStringList& arguments) {
    using startup_detail::kUsageHint;
    using startup_detail::twoLanguages;
    StartRequest request;
    bool drills = false;
    bool optionsEnded = false;
    QStringList folders;
    for (const QString& argument : arguments) {
        if (!optionsEnded && argument == QStringLiteral("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && argument.startsWith(QLatin1Char('-'))) {
            if (argument == QStringLiteral("--help") || argument == QStringLiteral("-h"))
                return {StartRequest::Help, {}, {}};
            if (argument != kDrillsOption) {
                request.kind = StartRequest::Wrong;
                request.message =
                    twoLanguages(
                        QStringLiteral("「%1」というオプションはありません。").arg(argument),
                        QStringLiteral("there is no option '%1'.").arg(argument)) +
                    kUsageHint;
                // A later --help still wins, so go on reading.
                continue;
            }
            drills = true;
        } else {
            folders.append(argument);
        }
    }
    if (request.kind == StartRequest::Wrong)
        return request;
    if (folders.size() > 1 || (drills && !folders.isEmpty())) {
        request.kind = StartRequest::Wrong;
        request.message =
            twoLanguages(
                QStringLiteral(
                    "始めるフォルダーは一つだけ指定してください（--drills もその一つです）。"),
                QStringLiteral("name one folder to start in at most (--drills is one).")) +
            kUsageHint;
        return request;
    }
    if (drills)
        return {StartRequest::DrillsFolder, {}, {}};
    if (!folders.isEmpty())
        return {StartRequest::Folder, folders.first(), {}};
    return request;
}

inline DrillsFolderResult OpenDrillsFolder(const QString& samplesFolder) {
    using startup_detail::twoLanguages;
    const QDir home = QDir::home();
    const QString path = home.filePath(kDrillsFolderName);
    const QFileInfo info(path);
    if (info.isDir())
        return {path, false, {}};
    // A file of that name, or a link to nowhere: nothing to list and
    // nothing that may be replaced.
    if (info.exists() || info.isSymLink()) {
        return {{},
                false,
                twoLanguages(
                    QStringLiteral("「%1」はフォルダーではないので、問題フォルダーにできません。")
                        .arg(path),
                    QStringLiteral("'%1' is not a folder, so it cannot be the drills folder.")
                        .arg(path))};
    }

    const QString staging =
        home.filePath(QStringLiteral(".%1-%2")
                          .arg(kDrillsFolderName)
                          .arg(QRandomGenerator::global()->generate64(), 0, 36));
    if (const std::optional<QString> failure =
            startup_detail::fillStaging(staging, path, samplesFolder)) {
        QDir(staging).removeRecursively();
        return {{}, false, *failure};
    }
    if (!QDir().rename(staging, path)) {
        QDir(staging).removeRecursively();
        // Another start, begun at the same moment, may have won the race:
        // its folder is as good as ours.
        if (QFileInfo(path).isDir())
            return {path, false, {}};
        return {{},
                false,
                twoLanguages(QStringLiteral("問題フォルダー「%1」を作れません。").arg(path),
                             QStringLiteral("cannot make the drills folder '%1'.").arg(path))};
    }
    if (samplesFolder.isEmpty() || !QFileInfo(samplesFolder).isDir()) {
        return {
            path, true,
            twoLanguages(QStringLiteral(
                             "付属の問題ファイルが見つからないので、問題フォルダー「%1」は空です。")
                             .arg(path),
                         QStringLiteral("the bundled question files are missing, so the drills "
                                        "folder '%1' is empty.")
                             .arg(path))};
    }
    return {path, true, {}};
}

inline StartResult StartIn(const QStringList& arguments, const QString& samplesFolder) {
    using startup_detail::twoLanguages;
    const StartRequest request = ReadArguments(arguments);
    switch (request.kind) {
    case StartRequest::CurrentFolder:
        return {};
    case StartRequest::Help:
        return {0, startup_detail::helpText(), {}};
    case StartRequest::Wrong:
        return {2, {}, request.message};
    case StartRequest::DrillsFolder: {
        const DrillsFolderResult drills = OpenDrillsFolder(samplesFolder);
        if (!drills.path.isEmpty() && QDir::setCurrent(drills.path))
            return {std::nullopt, {}, drills.message};
        if (QDir::setCurrent(QDir::homePath())) {
            return {std::nullopt,
                    {},
                    drills.message +
                        twoLanguages(QStringLiteral("かわりにホームフォルダーで始めます。"),
                                     QStringLiteral("starting in the home folder instead."))};
        }
        return {std::nullopt,
                {},
                drills.message +
                    twoLanguages(QStringLiteral("かわりにいまのフォルダーで始めます。"),
                                 QStringLiteral("starting in the current folder instead."))};
    }
    case StartRequest::Folder:
        break;
    }

    const QString& folder = request.folder;
    const QFileInfo info(folder);
    if (!info.exists()) {
        return {2,
                {},
                twoLanguages(QStringLiteral("フォルダー「%1」がありません。").arg(folder),
                             QStringLiteral("there is no folder '%1'.").arg(folder))};
    }
    if (!info.isDir()) {
        return {2,
                {},
                twoLanguages(QStringLiteral("「%1」はフォルダーではありません。問題ファイルの入った"
                                            "フォルダーを指定してください。")
                                 .arg(folder),
                             QStringLiteral("'%1' is not a folder; name the folder that holds "
                                            "the question files.")
                                 .arg(folder))};
    }
    // A folder that can be entered but not read would show an empty list
    // with no word of why.
    const bool entered = info.isReadable() && QDir::setCurrent(folder);
    if (!entered) {
        const QString reason = startup_detail::systemReason(info.isReadable() ? errno : EACCES);
        return {
            2,
            {},
            twoLanguages(QStringLiteral("フォルダー「%1」を開けません（%2）。").arg(folder, reason),
                         QStringLiteral("cannot open the folder '%1' (%2).").arg(folder, reason))};
    }
    return {};
}

inline QString BundledSamples(const QString& programFolder) {
    const QString installed =
        QDir(programFolder).absoluteFilePath(QStringLiteral("../share/karinam/samples"));
    if (QFileInfo(installed).isDir())
        return QDir::cleanPath(installed);
#ifdef KARINAM_SOURCE_DIR
    const QString source = QStringLiteral(KARINAM_SOURCE_DIR "/samples");
    if (QFileInfo(source).isDir())
        return source;
#endif
    return {};
}

inline std::optional<int> EnterStartFolder(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QFile::decodeName(argv[i]));
    // The program's own file, through the kernel's link to it: argv[0] is
    // only a path when the program was started by one.
    QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (program.isEmpty() && argc > 0)
        program = QFileInfo(QFile::decodeName(argv[0])).absoluteFilePath();
    const StartResult result = StartIn(arguments, BundledSamples(QFileInfo(program).path()));
    std::fputs(result.output.toUtf8().constData(), stdout);
    std::fputs(result.errors.toUtf8().constData(), stderr);
    std::fflush(stdout);
    return result.exitStatus;
}
