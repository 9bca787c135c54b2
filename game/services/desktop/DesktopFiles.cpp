/*
 * Reads and replaces whole files so that a crash or a failed write leaves either the old content
 * or the new under the real name. Replace writes a temporary beside the target, flushes it and
 * renames it into place; Read refuses anything but a regular file of limited size, and KeepAside
 * moves a file out of the way under an unused name. Replace and KeepAside change the disk through
 * an Ops object, whose methods report failure through errno, so callers must read errno before
 * another call can change it.
 */
#include "DesktopFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "engine/base/PersistentStorage.h"

namespace {

std::string Why(const char* step, const std::string& path, int err) {
    // The category's message is thread-safe, unlike strerror.
    return std::string(step) + " " + path + ": " + std::generic_category().message(err);
}

int OpenRetrying(const std::string& path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// A bare file name has an empty parent path, which cannot be opened; "." names the same folder, so
// SyncFolder gets something it can open.
std::string FolderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? std::string(".") : folder;
}

// lstat does not follow links, so a dangling link still counts as a taken name.
bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

int DesktopFiles::Ops::OpenAppend(const std::string& path) {
    return OpenRetrying(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
}

// O_EXCL makes the call fail if anything already has this name, so the file opened is one just
// created.
int DesktopFiles::Ops::CreateNew(const std::string& path) {
    return OpenRetrying(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

ssize_t DesktopFiles::Ops::Write(int fd, const char* data, size_t size) {
    return ::write(fd, data, size);
}

int DesktopFiles::Ops::Truncate(int fd, off_t size) {
    return ::ftruncate(fd, size);
}

int DesktopFiles::Ops::Size(int fd, off_t* size) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        return -1;
    }
    *size = st.st_size;
    return 0;
}

int DesktopFiles::Ops::Sync(int fd) {
    return ::fsync(fd);
}

int DesktopFiles::Ops::Close(int fd) {
    return ::close(fd);
}

int DesktopFiles::Ops::Rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str());
}

int DesktopFiles::Ops::Remove(const std::string& path) {
    return ::unlink(path.c_str());
}

int DesktopFiles::Ops::SyncFolder(const std::string& folder) {
    int fd = OpenRetrying(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    int rc = ::fsync(fd);
    int err = errno;
    ::close(fd);
    // close() may overwrite errno, and the caller needs the one left by fsync.
    errno = err;
    return rc;
}

DesktopFiles::Ops& DesktopFiles::RealOps() {
    // Never destroyed: the worker's last writes may run while statics are torn down.
    static Ops* real = new Ops();
    return *real;
}

bool DesktopFiles::Replace(Ops& ops, const std::string& path, std::string_view bytes,
                           std::string* error) {
    const std::string tmp = TempPathFor(path);
    // The error number is passed by value, before Close and Remove can change errno. A descriptor
    // of -1 means there is nothing to close.
    auto fail = [&](const char* step, const std::string& what, int err, int fd) {
        if (fd >= 0) {
            ops.Close(fd);
        }
        ops.Remove(tmp);
        *error = Why(step, what, err);
        return false;
    };
    // A temporary left by a crash, or a link planted where it will be made: either way
    // it goes, and the new one is made where nothing is.
    if (ops.Remove(tmp) != 0 && errno != ENOENT) {
        return fail("remove", tmp, errno, -1);
    }
    int fd = ops.CreateNew(tmp);
    if (fd < 0) {
        int err = errno;
        *error = Why("create", tmp, err);
        return false;  // what is there now is not ours to remove
    }
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ops.Write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail("write", tmp, errno, fd);
        }
        if (n == 0) {
            // A write of zero bytes sets no error; without this exit the loop would repeat
            // forever, so it is reported as EIO.
            return fail("write", tmp, EIO, fd);
        }
        done += static_cast<size_t>(n);
    }
    // The content must reach the disk before the rename; otherwise a power cut could leave the
    // real name pointing at an incomplete file.
    if (ops.Sync(fd) != 0) {
        return fail("fsync", tmp, errno, fd);
    }
    if (ops.Close(fd) != 0) {
        return fail("close", tmp, errno, -1);
    }
    // rename() replaces a link at `path` itself; it never writes through it.
    if (ops.Rename(tmp, path) != 0) {
        return fail("rename", tmp, errno, -1);
    }
    engine::PersistentStorage::Changed();
    if (ops.SyncFolder(FolderOf(path)) != 0) {
        *error = Why("fsync folder", FolderOf(path), errno);
        return false;  // the new content is in place; only its durability is in doubt
    }
    return true;
}

DesktopFiles::ReadResult DesktopFiles::Read(const std::string& path, size_t maxBytes,
                                            std::string* bytes, std::string* why) {
    bytes->clear();
    // O_NONBLOCK: a FIFO planted under the name must not hold the start-up.
    int fd = OpenRetrying(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        int err = errno;
        if (err == ENOENT) {
            return ReadResult::Missing;
        }
        *why = err == ELOOP ? "it is a symbolic link" : Why("open", path, err);
        return ReadResult::Unreadable;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *why = "it is not a regular file";
        return ReadResult::Unreadable;
    }
    // Refuses an oversized file before reading any of it. The check in the loop is still needed
    // because the file can grow in the meantime.
    if (static_cast<uintmax_t>(st.st_size) > maxBytes) {
        ::close(fd);
        *why = "it is larger than " + std::to_string(maxBytes) + " bytes";
        return ReadResult::Unreadable;
    }
    char buf[16384];
    while (true) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            int err = errno;
            ::close(fd);
            *why = Why("read", path, err);
            return ReadResult::Unreadable;
        }
        if (n == 0) {
            break;
        }
        bytes->append(buf, static_cast<size_t>(n));
        if (bytes->size() > maxBytes) {
            ::close(fd);
            *why = "it is larger than " + std::to_string(maxBytes) + " bytes";
            return ReadResult::Unreadable;
        }
    }
    ::close(fd);
    return ReadResult::Ok;
}

bool DesktopFiles::KeepAside(Ops& ops, const std::string& path, const std::string& utcStamp,
                             std::string* aside, std::string* why) {
    const std::string base = path + ".corrupt-" + utcStamp;
    *aside = base;
    // rename() silently replaces an existing target, so a free name is sought first: the base,
    // then "-1", "-2" and so on. Files kept earlier under the same stamp survive.
    for (int n = 1; Exists(*aside); ++n) {
        *aside = base + "-" + std::to_string(n);
    }
    if (ops.Rename(path, *aside) != 0) {
        *why = Why("rename", path, errno);
        return false;
    }
    return true;
}
