#pragma once

/// The start of the program, before its window exists: reading the command
/// line, choosing the folder whose question files the window lists, making
/// the drills folder ~/カリナム with the bundled samples the first time it is
/// asked for, and making the chosen folder current. The window lists the
/// current folder when it is created, so that is all it needs.
///
///   karinam                  the current folder, as a terminal user expects
///   karinam FOLDER           FOLDER
///   karinam --drills         the drills folder (what the menu entry runs)
///   karinam --check FILE...  check question files, without the window
///   karinam --pdf cards|sheet FILE OUT.pdf
///                            FILE's cards or worksheet as a PDF, without the
///                            window
///   karinam --help           the usage, in Japanese and English
///
/// This does not create or touch the window, and needs no display, so the
/// help and the messages about a wrong command line also work over a plain
/// terminal. It never writes into a drills folder that exists: a sample the
/// user edited or deleted stays so, and samples are only copied into a
/// drills folder that this start creates. It does not check files either:
/// it only says which files to check, or which to make a PDF of.
///
/// Folders and files are taken byte for byte as the system gives them, so a
/// folder named in Shift-JIS (from a Windows archive) is found as any other;
/// messages show the names as ShownPath does.

#include "paint/BoardFace.h"
#include "print/PrintLayout.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// The name of the drills folder in the home folder.
inline const QString kDrillsFolderName = QStringLiteral("カリナム");
/// The option that starts the program in the drills folder.
inline const QString kDrillsOption = QStringLiteral("--drills");
/// The option that checks question files.
inline const QString kCheckOption = QStringLiteral("--check");
/// The option that writes a question file's cards or worksheet as a PDF.
inline const QString kPdfOption = QStringLiteral("--pdf");
/// The option of --pdf sheet that chooses its pages: questions, answers or
/// both.
inline const QString kPagesOption = QStringLiteral("--pages");
/// The option of --pdf sheet that chooses the questions a page: 10, 20, 30.
inline const QString kPerPageOption = QStringLiteral("--per-page");
/// The option of --pdf that says how readings of furigana print: always,
/// answer (on the back and the page of answers only) or never.
inline const QString kRubyOption = QStringLiteral("--ruby");
/// The option of --pdf that chooses the face of the cards' and the
/// worksheet's rows: brush, textbook or gothic (書体).
inline const QString kFaceOption = QStringLiteral("--face");

/// A message for the terminal in both languages, each line led by the
/// program's name as a terminal program's messages are.
QString TwoLanguages(const QString& japanese, const QString& english);

/// The layouts that --pdf writes: "cards" and "sheet".
enum class PdfLayout { Cards, Sheet };

/// What --pdf is to write: `file` laid out in `layout`, into `output`, both
/// byte for byte, a worksheet with the choices of `sheet`.
struct PdfRequest {
    PdfLayout layout = PdfLayout::Cards;
    QByteArray file;
    QByteArray output;
    SheetOptions sheet = {};
    BoardFace face = BoardFace::Brush;
    bool operator==(const PdfRequest&) const = default;
};

/// What the command line asks for.
struct StartRequest {
    enum Kind {
        CurrentFolder, ///< no argument
        Folder,        ///< one folder, in `folder` and `paths`
        DrillsFolder,  ///< --drills
        Check,         ///< --check and the files in `paths`
        Pdf,           ///< --pdf, its layout, file and output in `pdf`
        Help,          ///< --help or -h
        Wrong,         ///< a command line that means nothing; `message` says why
    };
    Kind kind = CurrentFolder;
    /// The folder, as the messages show it.
    QString folder;
    /// The folder, or the files to check, byte for byte.
    QList<QByteArray> paths;
    QString message;
    PdfRequest pdf = {};
};

/// Reads the arguments that follow the program's name, byte for byte. "--"
/// ends the options, so that `karinam -- -drills-` names a folder
/// "-drills-". Any other argument that begins with "-" is an option, and one
/// that the program does not know is wrong: it is more likely a mistyped
/// option than a folder. With --check every other argument is a file to
/// check, one at least; with --pdf the other arguments are the layout
/// ("cards" or "sheet"), the question file and the PDF, in this order, and
/// a worksheet takes --pages questions|answers|both and --per-page 10|20|30
/// (each also as --pages=questions), anywhere on the line; a value that is
/// none of these, an option without its value, or either option without
/// --pdf sheet is wrong.
StartRequest ReadArguments(const QList<QByteArray>& arguments);
/// The same for arguments given as texts, in the system's encoding of names.
StartRequest ReadArguments(const QStringList& arguments);

/// The user's home folder: $HOME when it is set, else the home folder of the
/// user's account entry. Empty when neither names a folder other than the
/// root of the file system, where no drills folder is ever made.
QString HomeFolder();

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
    /// when the window is to open, or the files to check.
    std::optional<int> exitStatus;
    /// For the standard output: the help.
    QString output;
    /// For the standard error output: the messages, Japanese and English.
    QString errors;
    /// The files that --check names, byte for byte: the program checks them
    /// in place of opening its window.
    QList<QByteArray> filesToCheck;
    /// What --pdf asks for: the program writes it in place of opening its
    /// window.
    std::optional<PdfRequest> pdf = {};
};

/// Follows the command line: makes the chosen folder current, or says why
/// not. A FOLDER that does not exist, is not a folder or cannot be entered
/// ends the program with status 2 and a message: it was typed in a
/// terminal, where the message is seen, and a window listing another folder
/// would hide the typing error. A drills folder that cannot be made is no
/// reason to end: the menu entry has no terminal to show the message in, so
/// the program says why on the standard error and starts in the home
/// folder, as the menu entry did before there was a drills folder.
StartResult StartIn(const QList<QByteArray>& arguments, const QString& samplesFolder);
/// The same for arguments given as texts, in the system's encoding of names.
StartResult StartIn(const QStringList& arguments, const QString& samplesFolder);

/// Where the bundled samples are: ../share/karinam/samples from the folder
/// of the program, as the package installs them, or else, for a program run
/// from its build folder, the samples/ folder of the source tree when the
/// build names it (KARINAM_SOURCE_DIR). Empty when neither is there.
QString BundledSamples(const QString& programFolder);

/// The whole start for main(): reads argv, follows it and prints what there
/// is to print. Returns what StartIn decided: the exit status when the
/// program must end before its window opens, the files to check, or the
/// PDF to write.
StartResult EnterStartFolder(int argc, char* argv[]);
