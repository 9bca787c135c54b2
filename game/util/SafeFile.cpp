/*
 * Replaces small files atomically, reads them back and repairs their text. Replace sends each step
 * through the current Ops, so a test can make any one fail, while ReadOrCreate and RemoveLeftover
 * use the system directly. The order write, sync, close, rename, folder sync is what keeps a
 * complete file at the path throughout. The only shared state here is the atomic override pointer.
 */
#include "SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "engine/base/PersistentStorage.h"

namespace {

// Null selects the real operations. The release store in SetOpsForTests pairs with the acquire
// load below, so a writer thread sees a fully built object.
std::atomic<SafeFile::Ops*> gOverride{nullptr};

SafeFile::Ops& CurrentOps() {
    SafeFile::Ops* ops = gOverride.load(std::memory_order_acquire);
    return ops != nullptr ? *ops : SafeFile::RealOps();
}

std::string Why(const char* step, const std::string& path, int err) {
    // The category's message is thread-safe, unlike strerror.
    return std::string(step) + " " + path + ": " + std::generic_category().message(err);
}

// A bare name such as "board.txt" has no parent path, so "." is used to have a folder that can be
// opened and synced.
std::string FolderOf(const std::string& path) {
    std::filesystem::path p(path);
    std::string folder = p.parent_path().string();
    return folder.empty() ? std::string(".") : folder;
}

// A file larger than this cannot be one of ours; reading it could exhaust memory.
constexpr off_t kMaxReadBytes = 256 * 1024 * 1024;

}  // namespace

int SafeFile::Ops::Open(const std::string& path) {
    int fd;
    do {
        // O_TRUNC empties a temporary file left by an interrupted write, so old bytes cannot trail
        // the new ones.
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

ssize_t SafeFile::Ops::Write(int fd, const char* data, size_t size) {
    return ::write(fd, data, size);
}

int SafeFile::Ops::Sync(int fd) {
    return ::fsync(fd);
}

int SafeFile::Ops::Close(int fd) {
    return ::close(fd);
}

int SafeFile::Ops::Rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str());
}

int SafeFile::Ops::SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    int rc = ::fsync(fd);
    // close may overwrite errno, so the result of fsync is saved for the caller's message.
    int err = errno;
    ::close(fd);
    errno = err;
    return rc;
}

int SafeFile::Ops::Remove(const std::string& path) {
    return ::unlink(path.c_str());
}

SafeFile::Ops& SafeFile::RealOps() {
    // Never destroyed: a writer's last pass may run while statics are torn down.
    static Ops* real = new Ops();
    return *real;
}

void SafeFile::SetOpsForTests(Ops* ops) {
    gOverride.store(ops, std::memory_order_release);
}

bool SafeFile::Replace(const std::string& path, std::string_view bytes, std::string* error) {
    // Fetched once, so a whole replacement uses the same operations even if the override changes
    // midway.
    Ops& ops = CurrentOps();
    const std::string tmp = TempPathFor(path);
    // The error number arrives by value because Close and Remove may change errno before the
    // message is built. An fd of -1 means there is nothing to close.
    auto fail = [&](const char* step, const std::string& what, int err, int fd) {
        if (fd >= 0) {
            ops.Close(fd);
        }
        ops.Remove(tmp);
        if (error != nullptr) {
            *error = Why(step, what, err);
        }
        return false;
    };

    int fd = ops.Open(tmp);
    if (fd < 0) {
        return fail("open", tmp, errno, -1);
    }
    size_t done = 0;
    // One write may take only part of the data: of 10 bytes, if 6 are taken, the next call passes
    // the remaining 4 from offset 6. Empty input skips the loop and produces an empty file.
    while (done < bytes.size()) {
        ssize_t n = ops.Write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail("write", tmp, errno, fd);
        }
        // Without this case a write that makes no progress would loop forever. It sets no errno,
        // hence the explicit EIO.
        if (n == 0) {
            return fail("write", tmp, EIO, fd);
        }
        done += static_cast<size_t>(n);
    }
    // Must come before the rename; otherwise the new name could reach the disk ahead of the data
    // and a crash could expose an incomplete file.
    if (ops.Sync(fd) != 0) {
        return fail("fsync", tmp, errno, fd);
    }
    // A failing close can report a lost write (network file systems), so it counts.
    if (ops.Close(fd) != 0) {
        // Passes -1 because the descriptor must not be closed a second time, even after a failed
        // close.
        return fail("close", tmp, errno, -1);
    }
    if (ops.Rename(tmp, path) != 0) {
        return fail("rename", tmp, errno, -1);
    }
    // Called before the folder flush, so the change is announced even if that flush fails.
    engine::PersistentStorage::Changed();  // the new content is in place
    const std::string folder = FolderOf(path);
    if (ops.SyncFolder(folder) != 0) {
        // The complete new file is in place; only its durability is in doubt, so the
        // caller keeps the write pending and does it again.
        if (error != nullptr) {
            *error = Why("fsync folder", folder, errno);
        }
        return false;
    }
    return true;
}

// Unlike in Replace, error must not be null here. A missing file is created and read as empty,
// which counts as success.
bool SafeFile::ReadOrCreate(const std::string& path, std::string* bytes, std::string* error) {
    bytes->clear();
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        *error = Why("open", path, errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        *error = Why("stat", path, errno);
        ::close(fd);
        return false;
    }
    // Anything but a regular file is refused with EISDIR, whatever its actual kind.
    if (!S_ISREG(st.st_mode)) {
        *error = Why("read", path, EISDIR);
        ::close(fd);
        return false;
    }
    // Checked before reserve, which would otherwise try to allocate whatever size the file
    // reports.
    if (st.st_size > kMaxReadBytes) {
        *error = Why("read", path, EFBIG);
        ::close(fd);
        return false;
    }
    bytes->reserve(static_cast<size_t>(st.st_size));
    char buf[16384];
    while (true) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            *error = Why("read", path, errno);
            ::close(fd);
            return false;
        }
        if (n == 0) {
            break;
        }
        bytes->append(buf, static_cast<size_t>(n));
        // The file may grow after fstat, so the limit is applied again to the bytes actually read.
        if (static_cast<off_t>(bytes->size()) > kMaxReadBytes) {
            *error = Why("read", path, EFBIG);
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    return true;
}

void SafeFile::RemoveLeftover(const std::string& path) {
    std::error_code ec;
    // The error_code overload does not throw on a file system error, and the result is ignored:
    // usually there is no leftover.
    std::filesystem::remove(TempPathFor(path), ec);
}

std::string SafeFile::DecodeUtf8(std::string_view in) {
    static constexpr char kReplacement[] = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(in.size());
    size_t i = 0;
    const size_t n = in.size();
    auto cont = [&](size_t k) {
        return k < n && (static_cast<unsigned char>(in[k]) & 0xC0) == 0x80;
    };
    while (i < n) {
        const auto c = static_cast<unsigned char>(in[i]);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        // Length of the sequence and the allowed range of its second byte (which rules
        // out overlong forms, surrogates and code points above U+10FFFF).
        size_t len = 0;
        // Most lead bytes accept 80 to BF next; four narrow it. ED caps it at 9F, so ED A0 80, a
        // surrogate, fails at A0 and gives three replacements, one per byte.
        unsigned char lo = 0x80;
        unsigned char hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0) {
                lo = 0xA0;
            } else if (c == 0xED) {
                hi = 0x9F;
            }
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0) {
                lo = 0x90;
            } else if (c == 0xF4) {
                hi = 0x8F;
            }
        }
        // Bytes 80 to C1 and F5 to FF cannot start a sequence, so each is replaced singly.
        if (len == 0) {
            out += kReplacement;
            ++i;
            continue;
        }
        // A broken sequence is replaced once, up to the first byte that cannot continue it.
        size_t k = i + 1;
        bool ok = k < n && static_cast<unsigned char>(in[k]) >= lo &&
                  static_cast<unsigned char>(in[k]) <= hi;
        if (ok) {
            ++k;
            while (k < i + len && cont(k)) {
                ++k;
            }
            ok = k == i + len;
        }
        if (ok) {
            out.append(in.substr(i, len));
        } else {
            out += kReplacement;
        }
        // Resumes at the byte that broke the sequence: E4 B8 41 gives one U+FFFD and then a normal
        // "A".
        i = k;
    }
    return out;
}
