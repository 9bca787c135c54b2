#pragma once
// The analytics file of the desktop services: one JSON line per event, appended on the
// services' worker thread (never the main thread).
//
// A line is one write(); a write that stops short (a full disk) is cut back off the file,
// so the file only ever holds whole lines. A line that cannot be written (full disk,
// read-only folder, a link planted under the file's name) is kept in a queue of at most
// kMaxQueued lines, the oldest dropped beyond that, and the file is opened anew and the
// queue written first at the next line or Retry(). A failure is logged once, and once
// more when writing works again (with how many lines were kept and dropped).
//
// The file is moved aside to "<file>.1" when it grows past the rotation size.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "services/desktop/DesktopFiles.h"

class AnalyticsLog {
  public:
    static constexpr size_t kMaxQueued = 256;

    AnalyticsLog(std::string path, uintmax_t rotateBytes, DesktopFiles::Ops& ops);
    ~AnalyticsLog();
    AnalyticsLog(const AnalyticsLog&) = delete;
    AnalyticsLog& operator=(const AnalyticsLog&) = delete;

    // One line, without its newline (a newline inside it is the caller's fault).
    void Append(std::string line);
    // Writes what is queued, if the file can be written now.
    void Retry();
    // Closes the file and deletes it and its rotated copy; the queue is dropped.
    void Clear();

    size_t Queued() const { return mQueue.size(); }
    size_t Dropped() const { return mDropped; }
    bool Failing() const { return mFailing; }

  private:
    bool EnsureOpen(std::string* why);
    // One whole line or nothing.
    bool WriteLine(const std::string& line, std::string* why);
    void Close();
    void Flush();
    void Failed(const std::string& why);

    std::string mPath;
    uintmax_t mRotateBytes;
    DesktopFiles::Ops& mOps;
    int mFd = -1;
    off_t mSize = 0;           // bytes in the file, whole lines only
    bool mCutPending = false;  // a short write's part still to be cut off at mSize
    std::deque<std::string> mQueue;
    size_t mDropped = 0;
    size_t mDroppedReported = 0;
    bool mFailing = false;
};
