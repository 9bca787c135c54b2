/*
 * Sends a line to up to four places: the console, the capture list, a bounded list of recent lines
 * and a file. Write() serves the first three under LogState's mutex, then hands the text to
 * FileSink, which queues it under a mutex of its own. The sink's Step() takes the whole queue at
 * once and writes it outside the lock. Start() and Stop() bracket a run, and a new Start() first
 * finishes the previous file.
 */
#include "Log.h"

#include <cstdio>
#include <deque>
#include <fstream>

#include "engine/base/WorkLoop.h"

namespace engine {
namespace {

// Lines for the log file are handed to a writer loop (engine::WorkLoop: a thread, or a
// main-loop step) so the frame never waits on disk.
class FileSink {
  public:
    ~FileSink() { Stop(); }

    void Start(const std::string& path) {
        Stop();
        if (path.empty()) {
            return;
        }
        {
            std::lock_guard lock(mMutex);  // writer threads may be pushing meanwhile
            mPath = path;
            // Set before the loop starts: a first step that found it false with an empty queue
            // would end the run at once.
            mRunning = true;
        }
        if (!mLoop.Start()) {
            // No writer came up, so lines queued since mRunning was set are dropped and Push()
            // refuses more.
            std::lock_guard lock(mMutex);
            mRunning = false;
            mQueue.clear();
        }
    }

    void Stop() {
        {
            std::lock_guard lock(mMutex);
            if (!mRunning) {
                return;
            }
            // From here Push() adds nothing, so the queue can only shrink. The wake then gets an
            // idle writer to drain it, and Join() waits for that.
            mRunning = false;
        }
        mLoop.Wake();
        mLoop.Join();
    }

    void Push(std::string line) {
        {
            std::lock_guard lock(mMutex);
            if (!mRunning) {
                return;
            }
            mQueue.push_back(std::move(line));
        }
        mLoop.Wake();
    }

  private:
    // Writes what is queued; ends once stopped with nothing left.
    WorkLoop::TimePoint Step() {
        std::unique_lock lock(mMutex);
        std::deque<std::string> batch;
        batch.swap(mQueue);
        // Read under the same lock as the swap. A Stop() that comes later is seen by the next
        // step, which its Wake() brings on.
        const bool running = mRunning;
        lock.unlock();
        if (!mOut.is_open() && (running || !batch.empty())) {
            mOut.open(mPath, std::ios::app);
        }
        for (auto& l : batch) {
            mOut << l << '\n';
        }
        mOut.flush();
        lock.lock();
        if (!running && mQueue.empty()) {
            mOut.close();
            // Resets the error flags, which closing a stream that never opened also sets.
            mOut.clear();
            return WorkLoop::kEnded;
        }
        return mQueue.empty() ? WorkLoop::kIdle : WorkLoop::kAtOnce;
    }

    std::string mPath;
    std::mutex mMutex;
    std::deque<std::string> mQueue;
    bool mRunning = false;
    std::ofstream mOut;  // the writer's
    // Declared last, so it is built after the members its step uses and destroyed before them.
    WorkLoop mLoop{[this](WorkLoop::TimePoint) { return Step(); }};
};

struct LogState {
    std::mutex mutex;
    bool echo = true;
    bool capturing = false;
    std::vector<LogLine> captured;
    std::deque<LogLine> recent;
    FileSink file;
};

LogState& State() {
    static LogState state;
    return state;
}

// The "E " or "I " prefix goes to the file alone; Captured() and Recent() hold the plain text. The
// push happens after the mutex is released, so this lock is not held while the sink takes its own.
void Write(bool error, std::string_view line) {
    LogState& s = State();
    std::string text(line);
    {
        std::lock_guard lock(s.mutex);
        if (s.echo) {
            std::FILE* f = error ? stderr : stdout;
            std::fwrite(text.data(), 1, text.size(), f);
            std::fputc('\n', f);
        }
        if (s.capturing) {
            s.captured.push_back({error, text});
        }
        s.recent.push_back({error, text});
        if (s.recent.size() > 2000) {
            s.recent.pop_front();
        }
    }
    s.file.Push((error ? "E " : "I ") + text);
}

}  // namespace

void Log::Info(std::string_view line) {
    Write(false, line);
}
void Log::Error(std::string_view line) {
    Write(true, line);
}

void Log::SetEcho(bool echo) {
    std::lock_guard lock(State().mutex);
    State().echo = echo;
}

void Log::SetFile(const std::string& path) {
    State().file.Start(path);
}

void Log::StartCapture() {
    std::lock_guard lock(State().mutex);
    State().capturing = true;
    State().captured.clear();
}

// Discards the captured lines too, so Captured() has to be read before this call.
void Log::StopCapture() {
    std::lock_guard lock(State().mutex);
    State().capturing = false;
    State().captured.clear();
}

std::vector<LogLine> Log::Captured() {
    std::lock_guard lock(State().mutex);
    return State().captured;
}

// Searches within single lines. An empty part matches as soon as one line has been captured.
bool Log::CapturedContains(std::string_view part) {
    std::lock_guard lock(State().mutex);
    for (const auto& l : State().captured) {
        if (l.text.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::vector<LogLine> Log::Recent() {
    std::lock_guard lock(State().mutex);
    return {State().recent.begin(), State().recent.end()};
}

void Log::ClearRecent() {
    std::lock_guard lock(State().mutex);
    State().recent.clear();
}

}  // namespace engine
