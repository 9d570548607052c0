#pragma once

#include "bank/QuestionFile.h"
#include "platform/FolderListing.h"
#include "platform/Platform.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

/// The question files of the program's folder: the list of their names,
/// which follows the folder, and the load of one of them.
///
/// It watches the folder through the platform and lists it anew on each
/// change, on a worker, and it tells what changed as edits of the names
/// (namesEdited), so that a view spends time in proportion to the change,
/// not to the folder: a file that comes into a folder of 100,000 is one
/// row. Changes that come while a listing runs make one listing after it,
/// which waits at least twice as long as the one before took, so that a
/// folder that churns leaves the worker two thirds of its time. It follows
/// the folder's path: a folder that goes is said (folderRead with Missing),
/// and looked for again until one is at the path, which is then listed. An entry that
/// does not answer its look (a link into a share that hangs) is listed as
/// such, and looked at again a while later.
///
/// A load reads its file on a worker (Platform::runOffThread), with the
/// pictures that its picture lines name from the folder (ReadPictures); its result
/// comes as loadFinished, and one that takes longer than a moment says so
/// (loadIsSlow).
///
/// It holds no widget and says nothing in words: the window shows what it
/// signals. Everything runs on the window's thread, from its event loop.
class QuestionFiles : public QObject {
    Q_OBJECT

public:
    /// What the last whole listing found at the folder's path.
    enum class FolderState { Reading, Files, NoFiles, Missing, Unreadable };
    Q_ENUM(FolderState)

    /// How long a listing or a load may take before it is said to be slow.
    static constexpr qint64 kSlowMs = 300;
    /// The least time between two listings of a folder that keeps changing.
    static constexpr qint64 kRelistGapMs = 100;
    /// How often a folder that has gone is looked for, and entries that did
    /// not answer are looked at again.
    static constexpr qint64 kLookAgainMs = 2000;

    /// Files on `platform`, which must outlive the object.
    explicit QuestionFiles(Platform& platform, QObject* parent = nullptr);
    ~QuestionFiles() override;

    /// Watches the folder and lists it for the first time.
    void start();
    /// No more listings, loads or signals: the program ends.
    void stop();
    /// Lists the folder again soon: the program has put a file in it, which
    /// the list is to show at once rather than when the system tells.
    void listAgainSoon();

    /// The names as the edits so far have left them.
    const QStringList& names() const { return shown; }
    /// Those of names() whose entry does not answer.
    const QStringList& unanswered() const { return notAnswering; }
    FolderState folderState() const { return state; }
    /// The folder as the user knows it.
    QString folder() const { return platform.questionFolder(); }

    /// Starts the load of `name`: false when a load is in progress already,
    /// or the files have stopped.
    bool load(const QString& name);
    /// The name whose load is in progress.
    const std::optional<QString>& loading() const { return loadingName; }

signals:
    /// The names changed by `edits` (see FolderListing::edits).
    void namesEdited(const QList<NameEdit>& edits);
    /// The entry at `row` of the names answers its look now, or no more.
    void answeringChanged(qsizetype row, bool answering);
    /// A whole listing is in: what is at the folder's path.
    void folderRead(QuestionFiles::FolderState state);
    /// A listing takes longer than a moment while no names are shown (the
    /// folder's first reading, or one after a reading that found none).
    void listingIsSlow();
    /// The load of `name` takes longer than a moment.
    void loadIsSlow(const QString& name);
    /// The load of `name` is done: `openProblem` None and `file` as read
    /// (which says whether it is a question file), or the file was not
    /// opened.
    void loadFinished(const QString& name, OpenProblem openProblem, const QuestionFileText& file);

private:
    Platform& platform;
    QStringList shown;
    QStringList notAnswering;
    FolderState state = FolderState::Reading;
    bool stopped = false;
    bool listing = false;
    bool listAgain = false;
    qint64 listingStartNs = 0;
    Platform::TimerId slowListing = 0;
    Platform::TimerId nextListing = 0;
    /// The next listing looks for a folder that has gone, or at entries
    /// that did not answer.
    bool lookingAgain = false;
    std::optional<QString> loadingName;
    Platform::TimerId slowLoad = 0;

    void list();
    /// Lists at once, or once the gap after the last listing has passed.
    void listSoon(qint64 gapNs);
    void take(FolderListing& listing);
    void showAnswering(const QStringList& now);
};
