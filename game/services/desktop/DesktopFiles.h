#pragma once
// The desktop services' own files in the data folder, which anything may have planted
// things in: no write goes through a symbolic link, a damaged file is kept aside rather
// than overwritten, and what is read is bounded.
//
//   Replace     "<path>.tmp" is removed first (a stale temporary or a planted link), made
//               anew with O_EXCL | O_NOFOLLOW, written, flushed and renamed over the file;
//               a crash leaves the old content or the new, never half of one.
//   OpenAppend  O_APPEND | O_NOFOLLOW, for the analytics lines (AnalyticsLog).
//   Read        a regular file of bounded size, not through a link.
//   KeepAside   renames a file to "<path>.corrupt-<UTC yyyymmddHHMMSS>[-n]"; never
//               overwrites or deletes anything.
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

class DesktopFiles {
  public:
    // The file operations the writes go through. Tests replace them to make a step fail;
    // every operation returns what its POSIX namesake returns, with errno.
    class Ops {
      public:
        virtual ~Ops() = default;
        // Opens for appending, creating the file (0644); never through a link.
        virtual int OpenAppend(const std::string& path);
        // Creates a new file for writing; fails when anything is there, a link included.
        virtual int CreateNew(const std::string& path);
        virtual ssize_t Write(int fd, const char* data, size_t size);
        virtual int Truncate(int fd, off_t size);
        virtual int Size(int fd, off_t* size);  // fstat
        virtual int Sync(int fd);
        virtual int Close(int fd);
        virtual int Rename(const std::string& from, const std::string& to);
        virtual int Remove(const std::string& path);  // unlink: a link goes, not its target
        virtual int SyncFolder(const std::string& folder);
    };
    static Ops& RealOps();

    static bool Replace(Ops& ops, const std::string& path, std::string_view bytes,
                        std::string* error);
    static std::string TempPathFor(const std::string& path) { return path + ".tmp"; }

    enum class ReadResult { Ok, Missing, Unreadable };
    static ReadResult Read(const std::string& path, size_t maxBytes, std::string* bytes,
                           std::string* why);

    // `utcStamp` is the time in the new name (yyyymmddHHMMSS); false with `why` when the
    // file could not be moved (it is then left as it is).
    static bool KeepAside(Ops& ops, const std::string& path, const std::string& utcStamp,
                          std::string* aside, std::string* why);
};
