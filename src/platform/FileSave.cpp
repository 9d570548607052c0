#include "platform/FileSave.h"

#include <QRandomGenerator>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool sameIdentity(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A descriptor that closes itself.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd; }
    // Closes now and says whether the close went well: on a network share
    // a close can be where a failed write is first told.
    bool close() {
        const int closing = fd;
        fd = -1;
        return ::close(closing) == 0;
    }

private:
    int fd;
};

bool writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

SaveResult failed(int error) {
    return {SaveProblem::CannotWrite, error};
}

} // namespace

bool SameFile(const QByteArray& a, const QByteArray& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.constData(), &first) == 0 && ::stat(b.constData(), &second) == 0 &&
           sameIdentity(first, second);
}

SaveResult SaveFileAt(const QByteArray& path, const QByteArray& contents, const QByteArray& keep) {
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folderPath = slash < 0    ? QByteArray(".")
                                  : slash == 0 ? QByteArray("/")
                                               : path.left(slash);
    const QByteArray name = path.mid(slash + 1);
    if (name.isEmpty() || name == "." || name == "..")
        return {SaveProblem::Folder, EISDIR};

    Descriptor folder(::open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0)
        return failed(errno);
    struct stat kept {};
    const bool keeping = !keep.isEmpty() && ::stat(keep.constData(), &kept) == 0;
    // The target as it is now, through any link: a folder is refused, the
    // kept file too, and a file replaced keeps its permissions.
    const auto lookAtTarget = [&](struct stat& target) -> SaveResult {
        if (::fstatat(folder.get(), name.constData(), &target, 0) != 0)
            return {};
        if (S_ISDIR(target.st_mode))
            return {SaveProblem::Folder, EISDIR};
        if (keeping && sameIdentity(target, kept))
            return {SaveProblem::KeptFile, 0};
        return {};
    };
    struct stat target {};
    if (const SaveResult refused = lookAtTarget(target); refused.problem != SaveProblem::None)
        return refused;
    const bool replacing = target.st_ino != 0 && S_ISREG(target.st_mode);

    // A hidden name of fixed length, so that a long target's name cannot
    // make it too long; O_EXCL never takes a file that is there.
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary =
            ".karinam-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + ".tmp";
        fd = ::openat(folder.get(), temporary.constData(),
                      O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST)
            return failed(errno);
    }
    if (fd < 0)
        return failed(EEXIST);
    Descriptor file(fd);
    const auto removeTemporary = [&](int error) {
        ::unlinkat(folder.get(), temporary.constData(), 0);
        return failed(error);
    };
    if (replacing)
        ::fchmod(file.get(), target.st_mode & 07777);
    if (!writeAll(file.get(), contents) || ::fsync(file.get()) != 0)
        return removeTemporary(errno);
    struct stat written {};
    if (::fstat(file.get(), &written) != 0)
        return removeTemporary(errno);
    if (!file.close())
        return removeTemporary(errno);

    // Looked at again just before the rename: the kept file may have been
    // moved to the target's name while the contents were made.
    if (const SaveResult refused = lookAtTarget(target); refused.problem != SaveProblem::None) {
        ::unlinkat(folder.get(), temporary.constData(), 0);
        return refused;
    }
    if (::renameat(folder.get(), temporary.constData(), folder.get(), name.constData()) != 0)
        return removeTemporary(errno);
    // The file at the name is the one written, and it holds every byte.
    struct stat saved {};
    if (::fstatat(folder.get(), name.constData(), &saved, AT_SYMLINK_NOFOLLOW) != 0)
        return failed(errno);
    if (!sameIdentity(saved, written) || saved.st_size != contents.size())
        return failed(EIO);
    ::fsync(folder.get());
    return {};
}

SaveResult SaveNewFileAt(const QByteArray& path, const QByteArray& contents) {
    // O_EXCL with O_NOFOLLOW: no entry of any kind is taken, and two
    // programs saving at once get two names.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          0666);
    if (fd < 0)
        return failed(errno);
    Descriptor claim(fd);
    struct stat claimed {};
    const bool looked = ::fstat(claim.get(), &claimed) == 0;
    claim.close();
    const SaveResult saved = SaveFileAt(path, contents);
    if (saved.problem != SaveProblem::None) {
        // Only the empty file made here goes, not one put in its place.
        struct stat now {};
        if (looked && ::lstat(path.constData(), &now) == 0 && sameIdentity(now, claimed))
            ::unlink(path.constData());
    }
    return saved;
}
