/*
 * Starts a child program again and again, kills it with SIGKILL after a random delay, and checks
 * that the board and calendar files it leaves behind are whole. The child reports on its stdout a
 * digest of each state it asks to save, and Run collects these through a pipe. A file passes if it
 * is unchanged since the last kill, or if its digest was reported by this child and its text is
 * well formed. What is found after one kill is the starting point for the next, so the rounds
 * depend on their order.
 */
#include "CrashLoop.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <unordered_set>

#include "board_model/ItemModel.h"
#include "daily/DailyDate.h"

namespace crashloop {
namespace {

// Limits only the stored texts; the counters in Result go on counting past it.
constexpr size_t kMaxProblems = 20;

// Keeps a missing file (nullopt) apart from an empty one (an empty string), a difference CheckFile
// relies on.
std::optional<std::string> ReadIfExists(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Checks the shape, not the range: an optional minus and then 1 to 11 digits, so a lone "-" fails.
bool IsInt(std::string_view t) {
    if (!t.empty() && t.front() == '-') {
        t.remove_prefix(1);
    }
    if (t.empty() || t.size() > 11) {
        return false;
    }
    for (char c : t) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// Empty pieces are kept: "1,,2" gives three and an empty text gives one, so a field count exposes
// a cut line. The views point into `text`, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (true) {
        size_t at = text.find(sep, start);
        if (at == std::string_view::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// "a_b|c_d" with integers, or empty.
bool IsPairList(std::string_view t) {
    if (t.empty()) {
        return true;
    }
    for (std::string_view e : Split(t, '|')) {
        auto p = Split(e, '_');
        if (p.size() != 2 || !IsInt(p[0]) || !IsInt(p[1])) {
            return false;
        }
    }
    return true;
}

// A pid of -1 means the start failed, and then there is no descriptor to close.
struct Child {
    pid_t pid = -1;
    int out = -1;  // read end of its stdout
};

Child Spawn(const Options& o, uint64_t seed) {
    int fds[2];
    if (pipe(fds) != 0) {
        return {};
    }
    // Built before fork, so that the child does not allocate memory between fork and exec.
    const std::string period = std::to_string(o.periodMs);
    const std::string seedText = std::to_string(seed);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        execl(o.childPath.c_str(), o.childPath.c_str(), o.folder.c_str(), period.c_str(),
              seedText.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
    // While the parent held its own write end, Drain would never see end of file, even after the
    // child's death.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return {};
    }
    return {pid, fds[0]};
}

// Reads what is there until `until` (or end of file); true at end of file.
bool Drain(int fd, std::string& into, std::chrono::steady_clock::time_point until) {
    char buf[8192];
    while (true) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        until - std::chrono::steady_clock::now())
                        .count();
        pollfd p{fd, POLLIN, 0};
        // Past the deadline the timeout is 0, so bytes already waiting are still read and the loop
        // returns once the pipe is empty.
        int rc = poll(&p, 1, static_cast<int>(std::max<long long>(0, left)));
        if (rc < 0 && errno == EINTR) {
            continue;
        }
        if (rc <= 0) {
            return false;
        }
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return true;
        }
        into.append(buf, static_cast<size_t>(n));
    }
}

void Note(Result& r, std::string text) {
    if (r.problems.size() < kMaxProblems) {
        r.problems.push_back(std::move(text));
    }
}

std::string Shorten(const std::string& s) {
    return s.size() <= 200 ? s : s.substr(0, 200) + "... (" + std::to_string(s.size()) + " bytes)";
}

// One file after a kill: unchanged, made empty by the first read, or a whole state that
// the child asked for.
bool CheckFile(const std::optional<std::string>& before, const std::optional<std::string>& now,
               const std::unordered_set<uint64_t>& asked, bool (*wellFormed)(const std::string&)) {
    // A file that existed before and is now missing fails both tests, as does a torn one, whose
    // digest was never reported.
    if (now == before || (!before && now && now->empty())) {
        return true;
    }
    return now.has_value() && asked.count(Digest(*now)) > 0 && wellFormed(*now);
}

}  // namespace

// Eleven comma-separated fields: two pair lists, then nine integers, as in
// "1_2|3_4,,0,0,0,0,0,0,0,0,0". An empty text is accepted too.
bool IsWellFormedBoard(const std::string& text) {
    if (text.empty()) {
        return true;
    }
    auto f = Split(text, ',');
    if (f.size() != 11 || !IsPairList(f[0]) || !IsPairList(f[1])) {
        return false;
    }
    for (size_t i = 2; i < f.size(); ++i) {
        if (!IsInt(f[i])) {
            return false;
        }
    }
    return true;
}

bool IsWellFormedDaily(const std::string& text) {
    DailyDate::Records records;
    if (DailyDate::ParseText(text, &records)) {
        return false;  // a line without its six tasks
    }
    // Building the text again from the parsed records must give the same bytes, so anything the
    // parser skipped or read differently shows up as a mismatch.
    return DailyDate::BuildText(records) == text;
}

Result Run(const Options& o) {
    Result r;
    // Folder and name are joined as they stand, so a separator must already be in one of them.
    const std::string boardPath = o.folder + ItemModel::kFileName;
    const std::string dailyPath = o.folder + DailyDate::kFileName;
    std::mt19937_64 rng(o.seed);
    std::optional<std::string> board = ReadIfExists(boardPath);
    std::optional<std::string> daily = ReadIfExists(dailyPath);

    for (int k = 0; k < o.kills; ++k) {
        // Each round gets its own seed, repeatable from the options: seed 2 and k = 5 give
        // 2000011.
        Child c = Spawn(o, o.seed * 1000003u + static_cast<uint64_t>(k));
        if (c.pid < 0) {
            ++r.childFailures;
            Note(r, "cannot start " + o.childPath);
            break;
        }
        // In microseconds, for a finer spread of kill moments: a maximum of 3 ms draws from 0 to
        // 3000. A negative maximum is raised to 0, as the distribution needs its bounds in order.
        std::uniform_int_distribution<int> delayUs(0, std::max(0, o.maxDelayMs) * 1000);
        auto killAt = std::chrono::steady_clock::now() + std::chrono::microseconds(delayUs(rng));
        std::string out;
        // Reading while waiting keeps the child from blocking on a full pipe before the kill.
        bool ended = Drain(c.out, out, killAt);
        kill(c.pid, SIGKILL);
        int status = 0;
        // Once the child is reaped it can no longer write, so the files read below are final.
        waitpid(c.pid, &status, 0);
        if (!ended) {
            // Lines written just before the kill are still in the pipe, and without them a good
            // file would look unasked for. The five seconds bound the wait should another process
            // hold the write end open.
            Drain(c.out, out, std::chrono::steady_clock::now() + std::chrono::seconds(5));
        }
        close(c.out);
        ++r.kills;

        // A failed exec, for example, ends with exit code 127 and is counted here.
        if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
            ++r.childFailures;
            Note(r, "kill " + std::to_string(k) + ": the child ended by itself (status " +
                        std::to_string(status) + ")");
        }
        std::unordered_set<uint64_t> askedBoard;
        std::unordered_set<uint64_t> askedDaily;
        std::istringstream lines(out);
        std::string line;
        while (std::getline(lines, line)) {
            if (line.size() > 2 && (line[0] == 'B' || line[0] == 'D') && line[1] == ' ') {
                // The digest is hexadecimal: "B 1f" adds 31 to the board's set.
                uint64_t h = std::stoull(line.substr(2), nullptr, 16);
                (line[0] == 'B' ? askedBoard : askedDaily).insert(h);
                ++(line[0] == 'B' ? r.boardStates : r.dailyStates);
            } else if (line.rfind("E ", 0) == 0) {
                ++r.childFailures;
                Note(r, "kill " + std::to_string(k) + ": child: " + line.substr(2));
            }
        }

        std::optional<std::string> boardNow = ReadIfExists(boardPath);
        std::optional<std::string> dailyNow = ReadIfExists(dailyPath);
        if (!CheckFile(board, boardNow, askedBoard, &IsWellFormedBoard)) {
            ++r.badBoardFiles;
            Note(r, "kill " + std::to_string(k) +
                        ": bad board file: " + Shorten(boardNow.value_or("(missing)")));
        }
        if (!CheckFile(daily, dailyNow, askedDaily, &IsWellFormedDaily)) {
            ++r.badDailyFiles;
            Note(r, "kill " + std::to_string(k) +
                        ": bad calendar file: " + Shorten(dailyNow.value_or("(missing)")));
        }
        // Comparing the optionals also counts a file that appeared or vanished.
        r.boardChanged += boardNow != board ? 1 : 0;
        r.dailyChanged += dailyNow != daily ? 1 : 0;
        std::error_code ec;
        // Counted once per kill even if both files left one, and apart from the bad files, since
        // the real file may still be whole.
        if (std::filesystem::exists(boardPath + ".tmp", ec) ||
            std::filesystem::exists(dailyPath + ".tmp", ec)) {
            ++r.leftoverTempFiles;
        }
        // A bad file becomes the new baseline too, so the same damage is not reported again while
        // the file stays unchanged.
        board = std::move(boardNow);
        daily = std::move(dailyNow);
    }
    return r;
}

}  // namespace crashloop
