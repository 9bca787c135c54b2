#pragma once
// A copy of the built StreamingAssets folder made of links, where chosen files can be
// replaced by named pipes (a read of such a file waits until the test feeds it, which
// makes a slow disk on demand), by other bytes, or removed.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class StreamingCopy {
  public:
    // `slow`: paths relative to the folder ("Txt/Local.txt", "Data/gamearea").
    StreamingCopy(const std::string& source, const std::vector<std::string>& slow)
        : mSource(source) {
        namespace fs = std::filesystem;
        mRoot =
            fs::temp_directory_path() / ("plonkit-streaming-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(reinterpret_cast<uintptr_t>(this)));
        fs::remove_all(mRoot);
        for (const auto& e : fs::recursive_directory_iterator(source)) {
            fs::path rel = fs::relative(e.path(), source);
            fs::path dst = mRoot / rel;
            if (e.is_directory()) {
                fs::create_directories(dst);
                continue;
            }
            fs::create_directories(dst.parent_path());
            bool isSlow = false;
            for (const auto& s : slow) {
                isSlow = isSlow || rel == fs::path(s);
            }
            if (isSlow) {
                ::mkfifo(dst.c_str(), 0600);
                mPipes.push_back(rel.string());
            } else {
                fs::create_symlink(e.path(), dst);
            }
        }
    }

    ~StreamingCopy() {
        for (auto& t : mFeeders) {
            if (t.joinable()) {
                t.join();
            }
        }
        std::error_code ec;
        std::filesystem::remove_all(mRoot, ec);
    }

    std::string Path() const { return mRoot.string(); }

    // Puts `bytes` where the file `rel` was (or creates it).
    template <class Bytes>
    void Replace(const std::string& rel, const Bytes& bytes) {
        std::filesystem::path dst = mRoot / rel;
        std::filesystem::remove(dst);
        std::filesystem::create_directories(dst.parent_path());
        std::ofstream out(dst, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    void Remove(const std::string& rel) { std::filesystem::remove(mRoot / rel); }

    // Writes the real file's bytes into its pipe (on a thread: the writer waits for the
    // reader, which is the game's worker).
    void Feed(const std::string& rel) {
        std::string src = mSource + "/" + rel;
        std::string dst = (mRoot / rel).string();
        mFeeders.emplace_back([src, dst] {
            std::ifstream in(src, std::ios::binary);
            std::ofstream out(dst, std::ios::binary);
            out << in.rdbuf();
        });
    }

  private:
    std::string mSource;
    std::filesystem::path mRoot;
    std::vector<std::string> mPipes;
    std::vector<std::thread> mFeeders;
};
