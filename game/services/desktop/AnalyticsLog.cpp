/*
 * Appends lines to a file through a bounded queue, so that a failed write delays lines rather than
 * losing them at once. Append and Retry both lead to Flush, which opens the file when needed,
 * writes from the front of the queue and stops at the first failure. mSize marks the end of the
 * last whole line; after a partial write it is the point to cut back to. A failure closes the
 * descriptor, and the next attempt starts by opening the file again.
 */
#include "AnalyticsLog.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/base/Log.h"

namespace {

std::string ErrnoText(int err) {
    return std::generic_category().message(err);
}

}  // namespace

AnalyticsLog::AnalyticsLog(std::string path, uintmax_t rotateBytes, DesktopFiles::Ops& ops)
    : mPath(std::move(path)), mRotateBytes(rotateBytes), mOps(ops) {}

AnalyticsLog::~AnalyticsLog() {
    // Lines still queued are not written here; they go with the object.
    Close();
}

void AnalyticsLog::Append(std::string line) {
    // At the limit the oldest line gives way to the new one, which bounds the memory used while
    // the file cannot be written.
    if (mQueue.size() >= kMaxQueued) {
        mQueue.pop_front();
        ++mDropped;
    }
    mQueue.push_back(std::move(line));
    Flush();
}

void AnalyticsLog::Retry() {
    if (!mQueue.empty()) {
        Flush();
    }
}

void AnalyticsLog::Clear() {
    Close();
    mQueue.clear();
    // The cut belonged to the file removed below. Left set, it would make the next open keep the
    // old mSize instead of reading the new file's size.
    mCutPending = false;
    std::error_code ec;
    std::filesystem::remove(mPath, ec);
    std::filesystem::remove(mPath + ".1", ec);
}

void AnalyticsLog::Flush() {
    std::string why;
    while (!mQueue.empty()) {
        // A line leaves the queue only after it is written in full, so a failed line stays in
        // front and the order holds.
        if (!EnsureOpen(&why) || !WriteLine(mQueue.front(), &why)) {
            Failed(why);
            return;
        }
        mQueue.pop_front();
    }
    if (mFailing) {
        mFailing = false;
        // Only drops since the last such report are counted: with 5 dropped in all and 3 already
        // reported, it says 2.
        engine::Log::Info("Desktop services: " + mPath + " is written again" +
                          (mDropped > mDroppedReported
                               ? " (" + std::to_string(mDropped - mDroppedReported) +
                                     " lines were dropped while it could not be)"
                               : std::string(" (no line was lost)")));
        mDroppedReported = mDropped;
    }
}

void AnalyticsLog::Failed(const std::string& why) {
    // The descriptor may be the cause (a file system gone read-only, a removed file):
    // the next try opens the file anew.
    Close();
    // Only the first failure of a run is logged; mFailing stays set until Flush empties the queue.
    if (!mFailing) {
        mFailing = true;
        engine::Log::Error("Desktop services: cannot write " + mPath + " (" + why +
                           "); keeping up to " + std::to_string(kMaxQueued) +
                           " lines to write when it can be");
    }
}

bool AnalyticsLog::EnsureOpen(std::string* why) {
    // The size is checked before a write, and only on an open file. A file may therefore pass the
    // limit by its last line, and one found too big on opening still takes a line before it is
    // moved.
    if (mFd >= 0 && static_cast<uintmax_t>(mSize) > mRotateBytes) {
        Close();
        if (mOps.Rename(mPath, mPath + ".1") != 0) {
            // Keep writing to the big file rather than lose lines.
            engine::Log::Error("Desktop services: cannot move " + mPath +
                               " aside: " + ErrnoText(errno));
            // No size is above this value, so this object does not try to move the file again.
            mRotateBytes = UINTMAX_MAX;
        }
    }
    if (mFd >= 0) {
        return true;
    }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(mPath).parent_path(), ec);
    int fd = mOps.OpenAppend(mPath);
    if (fd < 0) {
        int err = errno;
        *why = err == ELOOP ? "it is a symbolic link" : "open: " + ErrnoText(err);
        return false;
    }
    off_t size = 0;
    if (mOps.Size(fd, &size) != 0) {
        *why = "stat: " + ErrnoText(errno);
        mOps.Close(fd);
        return false;
    }
    mFd = fd;
    // With no cut owed, the file's real size is the end of its last line. Otherwise mSize must be
    // kept: if it is 100 and 7 stray bytes follow, the file is 107 long and is cut to 100. If the
    // file has since shrunk to 40, nothing is cut and mSize becomes 40.
    if (!mCutPending) {
        mSize = size;
        return true;
    }
    // The part of a line that a short write left: cut it off before anything follows it.
    if (size > mSize && mOps.Truncate(mFd, mSize) != 0) {
        *why = "truncate: " + ErrnoText(errno);
        // mCutPending stays set, so the next open tries the cut again before any line is written.
        return false;
    }
    mCutPending = false;
    mSize = std::min(size, mSize);
    return true;
}

bool AnalyticsLog::WriteLine(const std::string& line, std::string* why) {
    std::string bytes = line;
    bytes += '\n';
    ssize_t n;
    do {
        n = mOps.Write(mFd, bytes.data(), bytes.size());
    } while (n < 0 && errno == EINTR);
    if (n == static_cast<ssize_t>(bytes.size())) {
        mSize += static_cast<off_t>(n);
        return true;
    }
    // A short write sets no errno, so it is reported as a full disk.
    int err = n < 0 ? errno : ENOSPC;
    if (n > 0) {
        // Part of the line is in the file: take it back out.
        if (mOps.Truncate(mFd, mSize) != 0) {
            // mSize was not advanced, so it still tells EnsureOpen where to cut.
            mCutPending = true;
        }
    }
    *why = "write: " + ErrnoText(err);
    return false;
}

void AnalyticsLog::Close() {
    if (mFd >= 0) {
        mOps.Close(mFd);
        mFd = -1;
    }
}
