#pragma once
// Small files that must survive a crash: the saved board and the daily calendar.
//
// Replace() never rewrites a file in place. The new bytes go to "<path>.tmp" in the same
// folder, which is flushed to disk and then renamed over the old file; last the folder is
// flushed so that the rename itself is durable. A kill at any instant therefore leaves
// either the old content or the new one, never an empty, partial or mixed file.
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

class SafeFile {
  public:
    // The file operations one write goes through, in order. Tests replace them to make
    // a step fail; every operation returns what its POSIX namesake returns, with errno.
    class Ops {
      public:
        virtual ~Ops() = default;
        // Creates or truncates the temporary file for writing; a descriptor or -1.
        virtual int Open(const std::string& path);
        virtual ssize_t Write(int fd, const char* data, size_t size);
        // Flushes the file's data to the disk (fsync).
        virtual int Sync(int fd);
        virtual int Close(int fd);
        virtual int Rename(const std::string& from, const std::string& to);
        // Flushes the folder's entries to the disk (the rename).
        virtual int SyncFolder(const std::string& folder);
        virtual int Remove(const std::string& path);
    };

    // Writes `bytes` as the new content of `path`. On failure the old file is untouched
    // (or, when only the last folder flush failed, already holds the complete new bytes),
    // the temporary file is removed and `error` says which step failed and why.
    static bool Replace(const std::string& path, std::string_view bytes, std::string* error);

    // Reads the whole file, creating it empty when it does not exist. False (with `error`)
    // when it cannot be opened or read; `bytes` then holds what was read.
    static bool ReadOrCreate(const std::string& path, std::string* bytes, std::string* error);

    // Removes a temporary file that a crash in the middle of Replace() left behind.
    static void RemoveLeftover(const std::string& path);
    static std::string TempPathFor(const std::string& path) { return path + ".tmp"; }

    // The text of UTF-8 bytes: every invalid sequence becomes U+FFFD, as a decoder would.
    static std::string DecodeUtf8(std::string_view bytes);

    // Tests: the operations to use from now on (nullptr: the real ones). Not owned; the
    // caller keeps them alive until it sets nullptr again. Safe while writers run.
    static void SetOpsForTests(Ops* ops);
    static Ops& RealOps();
};
