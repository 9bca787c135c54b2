/*
 * Tests a key-value store kept in a SQLite file: typed reads, deletes, persistence, damaged files,
 * fallback to memory and survival of SIGKILL. StoreTest gives a test its own temporary folder and
 * a log capture, and the fixtures derived from it add a table of cases or switch the work loop to
 * main-loop steps. A typical test lets one store write the file, often in an inner scope whose end
 * closes it, then checks the result through a second store or through RawDb, which reads the file
 * past the store. RawDb gives rows as (type, value as text), where 0 is an int, 1 a float and 2 a
 * string. The kill test runs a store in a child process and compares what the child acknowledged
 * over a pipe with what the file holds afterwards.
 */
#include "engine/store/KeyValueStore.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/base/PersistentStorage.h"
#include "engine/base/WorkLoop.h"
#include "tests/engine/store/FaultyFileLayer.h"

// POSIX leaves the declaration to the program. RunAndKill passes it on, so the child gets the
// parent's environment.
extern char** environ;

namespace engine {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened comes back as an empty string, just like an empty file, so a caller
// that needs the difference has to check for it.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces the whole file. The explicit length keeps NUL bytes, which database and WAL contents
// are full of.
void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A second, plain SQLite connection to the store's file, as another tool would open it.
class RawDb {
  public:
    // Without SQLITE_OPEN_CREATE a missing file makes Ok() false, instead of leaving a new empty
    // database behind for later checks to find.
    explicit RawDb(const fs::path& p) {
        mRc = sqlite3_open_v2(p.c_str(), &mDb, SQLITE_OPEN_READWRITE, nullptr);
    }
    // A failed open usually still hands back a handle that must be closed, and closing null does
    // nothing, so mRc need not be looked at here. Closing also ends a transaction left open by
    // Exec.
    ~RawDb() { sqlite3_close_v2(mDb); }
    bool Ok() const { return mRc == SQLITE_OK; }

    // First column of the first row of a fixed query, as text.
    std::string One(const char* sql) {
        sqlite3_stmt* s = nullptr;
        // Stays as the result when the query cannot be prepared or gives no row, so a comparison
        // fails with a readable text. A row whose column is SQL NULL gives "<null>" instead.
        std::string out = "<error>";
        if (sqlite3_prepare_v2(mDb, sql, -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            out = t != nullptr ? t : "<null>";
        }
        // Finalizing null is a no-op, so the path where the prepare failed needs no branch of its
        // own.
        sqlite3_finalize(s);
        return out;
    }

    // The stored (type, value as text) of a key, or nothing.
    std::optional<std::pair<int, std::string>> Row(const std::string& key) {
        sqlite3_stmt* s = nullptr;
        std::optional<std::pair<int, std::string>> out;
        if (sqlite3_prepare_v2(mDb, "SELECT type, value FROM kv WHERE key = ?1", -1, &s, nullptr) ==
            SQLITE_OK) {
            // Bound with its length, so a key with a NUL inside is matched whole, and as
            // SQLITE_TRANSIENT, so SQLite takes its own copy.
            sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(s) == SQLITE_ROW) {
                // The text is fetched before its length: sqlite3_column_text converts the value to
                // UTF-8, and sqlite3_column_bytes then counts the bytes of that form. An integer
                // 4096 gives "4096" with length 4; a NULL gives an empty string.
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
                out.emplace(sqlite3_column_int(s, 0),
                            std::string(t != nullptr ? t : "",
                                        static_cast<size_t>(sqlite3_column_bytes(s, 1))));
            }
        }
        sqlite3_finalize(s);
        return out;
    }

    // False as soon as one statement fails. No busy timeout is set on this connection, so a lock
    // held elsewhere shows up as a failure at once.
    bool Exec(const char* sql) { return sqlite3_exec(mDb, sql, nullptr, nullptr, nullptr) == 0; }

  private:
    sqlite3* mDb = nullptr;
    int mRc = SQLITE_ERROR;
};

// GoogleTest makes a new fixture object for each test, so tests share no folder. After SetUp the
// folder is empty: mPath names a file that does not exist until a test writes it or opens a store
// there.
class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the XXXXXX in place and creates the folder, so the template has to be
        // a writable string and mDir can be taken from it only after the call.
        std::string tmpl = (fs::temp_directory_path() / "plonkit-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        mDir = tmpl;
        mPath = mDir / "store.db";
        Log::StartCapture();
    }
    void TearDown() override {
        Log::StopCapture();
        // The error_code overloads keep cleanup from throwing. Owner permissions are added back
        // first, because remove_all could not empty a folder that a test had locked.
        std::error_code ec;
        fs::permissions(mDir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(mDir, ec);
    }

    // Looks through the whole capture, so one error anywhere earlier in the test makes it true. A
    // test that expects errors first and none later has to start the capture again in between.
    bool LoggedError() const {
        for (const auto& line : Log::Captured()) {
            if (line.error) {
                return true;
            }
        }
        return false;
    }

    // Files next to the store that were set aside.
    std::vector<fs::path> Aside() const {
        // The -wal and -shm files of a kept store carry the same prefix. Leaving them out makes
        // one bad file count once, which the size checks in the tests depend on.
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(mDir)) {
            std::string name = e.path().filename().string();
            if (name.rfind("store.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
                name.find("-shm") == std::string::npos) {
                out.push_back(e.path());
            }
        }
        return out;
    }

    fs::path mDir;
    fs::path mPath;
};

// --- Types and defaults ------------------------------------------------------------------

struct TypeCase {
    // Becomes the last part of the test's name through the lambda in INSTANTIATE_TEST_SUITE_P, so
    // it must be unique in its table and made of letters and digits.
    const char* name;
    std::function<void(KeyValueStore&, const std::string&)> set;  // empty: never set
    // At most one of these three is set, because a key holds one type at a time. An empty one
    // means that the getter of that type must return its default; for "Missing" all three are
    // empty.
    std::optional<int32_t> asInt;
    std::optional<float> asFloat;
    std::optional<std::string> asString;
};

// A stored text for a failure message: quoted, bytes outside printable ASCII as \xNN, and
// long texts cut short.
std::string Quoted(const std::string& text) {
    // The five bytes a, NUL, b, FF, FE become "a\x00b\xFF\xFE". A text of 200000 bytes shows its
    // first 40 characters and then "... (200000 bytes)". The limit counts input bytes, so the
    // output can be longer when many of them are escaped.
    constexpr size_t kShown = 40;
    std::string out = "\"";
    for (size_t i = 0; i < text.size() && i < kShown; ++i) {
        // Plain char may be signed. Byte FF would then be -1, and the shift below would give a
        // negative index into the hex digits.
        const auto b = static_cast<unsigned char>(text[i]);
        if (b >= 0x20 && b < 0x7f) {
            out += static_cast<char>(b);
        } else {
            const char* const hex = "0123456789ABCDEF";
            out += "\\x";
            out += hex[b >> 4];
            out += hex[b & 0xF];
        }
    }
    out += '"';
    if (text.size() > kShown) {
        out += "... (" + std::to_string(text.size()) + " bytes)";
    }
    return out;
}

// GoogleTest finds this function by the argument's type and uses it in failure messages. Without
// it the struct would be printed as a dump of its raw bytes.
void PrintTo(const TypeCase& c, std::ostream* os) {
    *os << c.name << ": reads as";
    if (c.asInt) {
        *os << " int " << *c.asInt;
    }
    if (c.asFloat) {
        *os << " float " << *c.asFloat;
    }
    if (c.asString) {
        *os << " text " << Quoted(*c.asString);
    }
    if (!c.asInt && !c.asFloat && !c.asString) {
        *os << " nothing";
    }
}

// A string made from a plain literal stops at the first NUL. With the length given, "a\0b\xff\xfe"
// and 5 make all five bytes instead of just the "a".
std::string Bytes(const char* p, size_t n) {
    return std::string(p, n);
}

// Values at the edges of each type, and texts that go wrong when they are pasted into SQL or
// handled as C strings. FloatWhole shows that the type has to be kept with the value: 3.0 must
// come back as a float, not as the int 3. FloatTenth is compared exactly, so a rounding on the way
// to the file or back would fail.
const TypeCase kTypeCases[] = {
    {"Missing", nullptr, {}, {}, {}},
    {"IntZero", [](KeyValueStore& s, const std::string& k) { s.SetInt(k, 0); }, 0, {}, {}},
    {"IntNegative", [](KeyValueStore& s, const std::string& k) { s.SetInt(k, -42); }, -42, {}, {}},
    {"IntMax",
     [](KeyValueStore& s, const std::string& k) {
         s.SetInt(k, std::numeric_limits<int32_t>::max());
     },
     std::numeric_limits<int32_t>::max(),
     {},
     {}},
    {"IntMin",
     [](KeyValueStore& s, const std::string& k) {
         s.SetInt(k, std::numeric_limits<int32_t>::min());
     },
     std::numeric_limits<int32_t>::min(),
     {},
     {}},
    {"FloatHalf",
     [](KeyValueStore& s, const std::string& k) { s.SetFloat(k, 0.5f); },
     {},
     0.5f,
     {}},
    {"FloatTenth",
     [](KeyValueStore& s, const std::string& k) { s.SetFloat(k, 0.1f); },
     {},
     0.1f,
     {}},
    {"FloatWhole",
     [](KeyValueStore& s, const std::string& k) { s.SetFloat(k, 3.0f); },
     {},
     3.0f,
     {}},
    {"FloatMax",
     [](KeyValueStore& s, const std::string& k) {
         s.SetFloat(k, std::numeric_limits<float>::max());
     },
     {},
     std::numeric_limits<float>::max(),
     {}},
    {"FloatDenormal",
     [](KeyValueStore& s, const std::string& k) {
         // The smallest positive float. It turns into 0 if a step on the way flushes denormals or
         // writes too few digits.
         s.SetFloat(k, std::numeric_limits<float>::denorm_min());
     },
     {},
     std::numeric_limits<float>::denorm_min(),
     {}},
    {"FloatInfinity",
     [](KeyValueStore& s, const std::string& k) {
         // The file must keep infinity even though JSON has no form for it, which is why DumpJson
         // gives null there.
         s.SetFloat(k, -std::numeric_limits<float>::infinity());
     },
     {},
     -std::numeric_limits<float>::infinity(),
     {}},
    {"TextEmpty", [](KeyValueStore& s, const std::string& k) { s.SetString(k, ""); }, {}, {}, ""},
    {"TextChinese",
     [](KeyValueStore& s, const std::string& k) { s.SetString(k, "最高分"); },
     {},
     {},
     "最高分"},
    {"TextSqlQuote",
     [](KeyValueStore& s, const std::string& k) { s.SetString(k, "'); DROP TABLE kv; --"); },
     {},
     {},
     "'); DROP TABLE kv; --"},
    {"TextRawBytes",
     [](KeyValueStore& s, const std::string& k) { s.SetString(k, Bytes("a\0b\xff\xfe", 5)); },
     {},
     {},
     Bytes("a\0b\xff\xfe", 5)},
    {"TextLong",
     [](KeyValueStore& s, const std::string& k) { s.SetString(k, std::string(200000, 'x')); },
     {},
     {},
     std::string(200000, 'x')},
};

// StoreTest is a plain fixture that the TEST_F tests use as it is, so the parameter interface is
// added here and not in the base.
class StoreTypeTest : public StoreTest, public ::testing::WithParamInterface<TypeCase> {
  protected:
    // Every getter returns the stored value for its own type and the default otherwise,
    // both the explicit default and the implicit 0 / 0.0 / empty.
    static void ExpectReads(const KeyValueStore& s, const std::string& key, const TypeCase& c) {
        // One set of checks serves matching and other types: an empty expectation falls back to
        // the default that was passed in. For IntNegative, GetInt(key, 77) must give -42 while
        // GetFloat(key, 1.25f) gives 1.25. The defaults 77, 1.25 and "def" appear nowhere in the
        // table, so a returned default cannot pass for a stored value.
        EXPECT_EQ(s.HasKey(key), c.set != nullptr);
        EXPECT_EQ(s.GetInt(key, 77), c.asInt.value_or(77));
        EXPECT_EQ(s.GetInt(key), c.asInt.value_or(0));
        EXPECT_EQ(s.GetFloat(key, 1.25f), c.asFloat.value_or(1.25f));
        EXPECT_EQ(s.GetFloat(key), c.asFloat.value_or(0.0f));
        EXPECT_EQ(s.GetString(key, "def"), c.asString.value_or("def"));
        EXPECT_EQ(s.GetString(key), c.asString.value_or(""));
    }
};

// The first ExpectReads sees values just set in the running store; the second, on a new store,
// sees what was loaded from the file. A value that is right in memory but written wrongly fails
// only in the second.
TEST_P(StoreTypeTest, ReadsItsOwnTypeAndDefaultsOtherwiseBeforeAndAfterReopen) {
    const TypeCase& c = GetParam();
    // Keys are outside input too: quotes, NUL and non-ASCII must round-trip.
    for (const std::string& key : {std::string("k"), std::string("it's \"odd\""),
                                   Bytes("nul\0key", 7), std::string("ключ")}) {
        SCOPED_TRACE("key " + key);
        {
            KeyValueStore s;
            ASSERT_TRUE(s.Open(mPath.string()));
            // The "Missing" case has no setter, and calling an empty std::function would throw.
            if (c.set) {
                c.set(s, key);
            }
            ExpectReads(s, key, c);
        }  // the destructor closes and writes
        KeyValueStore s;
        ASSERT_TRUE(s.Open(mPath.string()));
        ExpectReads(s, key, c);
        // The next key uses the same file, so it is emptied here; the destructor at the end of the
        // iteration writes the delete.
        s.DeleteAll();
    }
    EXPECT_FALSE(LoggedError());
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreTypeTest, ::testing::ValuesIn(kTypeCases),
                         [](const auto& param) { return std::string(param.param.name); });

// NaN is unequal to itself, so it cannot be a row in the type table, whose checks use EXPECT_EQ.
// It is also a special case for the file: SQLite turns a NaN bound as a double into NULL.
TEST_F(StoreTest, NanSurvivesReopenAsNan) {
    {
        KeyValueStore s;
        ASSERT_TRUE(s.Open(mPath.string()));
        s.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        s.SetInt("after", 1);  // a NaN must not make the batch fail
    }
    KeyValueStore s;
    ASSERT_TRUE(s.Open(mPath.string()));
    EXPECT_TRUE(std::isnan(s.GetFloat("nan")));
    EXPECT_EQ(s.GetInt("after"), 1);
}

TEST_F(StoreTest, OverwriteWithAnotherTypeReplacesTheValue) {
    {
        KeyValueStore s;
        ASSERT_TRUE(s.Open(mPath.string()));
        s.SetInt("v", 5);
        // Puts the int row on disk, so the float that follows has to replace a stored row of
        // another type and not just a waiting change. The key "n" covers two sets with no Flush
        // between them, where the last must win.
        s.Flush();
        s.SetFloat("v", 2.5f);
        EXPECT_EQ(s.GetInt("v", -1), -1) << "the old int must be gone";
        EXPECT_EQ(s.GetFloat("v"), 2.5f);
        s.SetInt("n", 1);
        s.SetInt("n", 2);
    }
    KeyValueStore s;
    ASSERT_TRUE(s.Open(mPath.string()));
    EXPECT_EQ(s.GetInt("v", -1), -1);
    EXPECT_EQ(s.GetFloat("v"), 2.5f);
    EXPECT_EQ(s.GetInt("n"), 2);
}

// --- Delete ------------------------------------------------------------------------------

TEST_F(StoreTest, DeleteKeyRemovesOnlyThatKeyAndPersists) {
    {
        KeyValueStore s;
        ASSERT_TRUE(s.Open(mPath.string()));
        s.SetInt("a", 1);
        s.SetString("b", "two");
        // With both rows on disk, deleting "a" has to remove a stored row, not merely forget a
        // change that was still waiting.
        s.Flush();
        s.DeleteKey("a");
        s.DeleteKey("never-set");
        EXPECT_FALSE(s.HasKey("a"));
        EXPECT_EQ(s.GetInt("a", 9), 9);
        EXPECT_EQ(s.GetString("b"), "two");
        // Set and deleted within one batch: must not reach the disk.
        s.SetInt("c", 3);
        s.DeleteKey("c");
    }
    KeyValueStore s;
    ASSERT_TRUE(s.Open(mPath.string()));
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_FALSE(s.HasKey("c"));
    EXPECT_EQ(s.GetString("b"), "two");
}

TEST_F(StoreTest, DeleteAllClearsEverythingButKeepsLaterSets) {
    {
        KeyValueStore s;
        ASSERT_TRUE(s.Open(mPath.string()));
        for (int i = 0; i < 50; ++i) {
            s.SetInt("k" + std::to_string(i), i);
        }
        // Puts k0 to k49 on disk, so the delete-all has stored rows to remove as well as the
        // waiting k1 = 100.
        s.Flush();
        s.SetInt("k1", 100);  // pending when the delete-all comes
        s.DeleteAll();
        EXPECT_FALSE(s.HasKey("k1"));
        EXPECT_EQ(s.DumpJson(), "{}");
        // In the same batch as the delete-all: the delete must be applied first.
        s.SetInt("k2", 200);
    }
    KeyValueStore s;
    ASSERT_TRUE(s.Open(mPath.string()));
    // Exactly one key with its new value: neither the flushed rows, among them k2 = 2, nor the
    // waiting k1 = 100 may come back.
    EXPECT_EQ(s.DumpJson(), R"({"k2":200})");
}

// --- Persistence and flushing ------------------------------------------------------------

TEST_F(StoreTest, CloseIsSafeTwiceAndReopenOnSameInstanceLoads) {
    KeyValueStore s;
    ASSERT_TRUE(s.Open(mPath.string()));
    s.SetInt("best", 1234);
    s.Close();
    // The store is closed already, so this call must do nothing.
    s.Close();
    EXPECT_FALSE(s.IsOpen());
    ASSERT_TRUE(s.Open(mPath.string()));
    EXPECT_TRUE(s.IsOpen());
    EXPECT_EQ(s.GetInt("best"), 1234);
    // A second Open of the same file without Close must not lose pending values either.
    s.SetInt("best", 1235);
    ASSERT_TRUE(s.Open(mPath.string()));
    EXPECT_EQ(s.GetInt("best"), 1235);
}

TEST_F(StoreTest, FlushMakesValuesVisibleToAnotherConnection) {
    KeyValueStore s;
    ASSERT_TRUE(s.Open(mPath.string()));
    s.SetInt("best", 4096);
    s.SetFloat("time", 12.5f);
    s.SetString("name", "Ann");
    s.Flush();
    // A separate connection sees committed data and nothing else, so the rows below show that the
    // commit was finished when Flush returned.
    RawDb raw(mPath);
    ASSERT_TRUE(raw.Ok());
    // This store never called UseJournal, so this is the default journal. WAL mode is recorded in
    // the file itself, which is why another connection reports it.
    EXPECT_EQ(raw.One("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(raw.Row("best"), std::make_pair(0, std::string("4096")));
    EXPECT_EQ(raw.Row("time"), std::make_pair(1, std::string("12.5")));
    EXPECT_EQ(raw.Row("name"), std::make_pair(2, std::string("Ann")));
    s.DeleteKey("name");
    s.Flush();
    // The same connection can be asked again: Row finalizes its statement each time, so no old
    // snapshot is held and the delete is visible.
    EXPECT_EQ(raw.Row("name"), std::nullopt);
    EXPECT_TRUE(s.IsOpen());
}

TEST_F(StoreTest, WriterCommitsWithoutFlush) {
    KeyValueStore s;
    ASSERT_TRUE(s.Open(mPath.string()));
    s.SetInt("auto", 7);
    RawDb raw(mPath);
    ASSERT_TRUE(raw.Ok());
    // Generous deadline: this checks that the writer commits on its own, not how fast.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Watches through the raw connection, because Flush or Close would commit by themselves and
    // hide a writer that never runs.
    while (!raw.Row("auto") && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(raw.Row("auto"), std::make_pair(0, std::string("7")))
        << "the writer thread did not commit a value set without Flush";
}

TEST_F(StoreTest, FailedCommitKeepsChangesAndRetries) {
    KeyValueStore s;
    ASSERT_TRUE(s.Open(mPath.string()));
    s.SetInt("old", 1);
    s.Flush();
    {
        // This connection lives in the inner scope, so it is closed, and its lock gone, before the
        // Flush that has to succeed.
        RawDb locker(mPath);
        ASSERT_TRUE(locker.Ok());
        ASSERT_TRUE(locker.Exec("BEGIN EXCLUSIVE"));  // another writer holds the lock
        s.SetInt("a", 1);
        s.SetInt("b", 2);
        s.SetInt("kept", 5);  // only in the failed batch
        s.Flush();            // fails after the busy timeout; must return, not hang
        EXPECT_TRUE(LoggedError()) << "a failed commit must be logged";
        // Changes made while failing are newer than the requeued ones.
        s.SetInt("a", 10);
        s.DeleteKey("b");
        s.SetInt("c", 3);
        ASSERT_TRUE(locker.Exec("ROLLBACK"));
    }
    // The failed batch held a = 1, b = 2 and kept = 5; after it came a = 10, the delete of b, and
    // c = 3. The file must end with a = 10, no b, c = 3 and kept = 5. So a change put back after a
    // failure may fill a key that has nothing newer, but must not replace a newer set or delete.
    s.Flush();
    RawDb raw(mPath);
    EXPECT_EQ(raw.Row("a"), std::make_pair(0, std::string("10")));
    EXPECT_EQ(raw.Row("b"), std::nullopt);
    EXPECT_EQ(raw.Row("c"), std::make_pair(0, std::string("3")));
    EXPECT_EQ(raw.Row("kept"), std::make_pair(0, std::string("5")))
        << "a change of a failed commit was dropped";
    EXPECT_EQ(raw.Row("old"), std::make_pair(0, std::string("1")));
    EXPECT_TRUE(Log::CapturedContains("works again"));
}

TEST_F(StoreTest, ConcurrentUseFromSeveralThreads) {
    constexpr int kThreads = 4;
    constexpr int kSets = 2000;
    {
        KeyValueStore s;
        ASSERT_TRUE(s.Open(mPath.string()));
        // Holds the threads until all of them exist, so their loops overlap instead of running one
        // after another.
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                while (!go) {
                    std::this_thread::yield();
                }
                std::string key = "t" + std::to_string(t);
                for (int i = 1; i <= kSets; ++i) {
                    s.SetInt(key, i);
                    s.SetFloat("shared", static_cast<float>(i));
                    // True at 500, 1000, 1500 and 2000, so each thread flushes and dumps four
                    // times while the others keep setting values.
                    if (i % 500 == 0) {
                        s.Flush();
                        EXPECT_FALSE(s.DumpJson().empty());
                    }
                    // Each thread is the only one that writes its own key, so it must read its
                    // last value at once, whatever the others set or flush meanwhile. The key
                    // "shared" is there to have several threads write the same entry.
                    EXPECT_EQ(s.GetInt(key), i);
                }
            });
        }
        go = true;
        for (auto& th : threads) {
            th.join();
        }
    }
    KeyValueStore s;
    ASSERT_TRUE(s.Open(mPath.string()));
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(s.GetInt("t" + std::to_string(t)), kSets);
    }
    EXPECT_TRUE(s.HasKey("shared"));
}

// --- Bad files ---------------------------------------------------------------------------

std::string RealDbBytes(const fs::path& dir) {
    // Makes a real store of 400 rows with 200-byte values, about 80 KB, so it spans many pages and
    // the truncated cases cut into actual data. The inner scope closes the store before the bytes
    // are read, so they come from a finished main file.
    fs::path p = dir / "source.db";
    {
        KeyValueStore s;
        EXPECT_TRUE(s.Open(p.string()));
        for (int i = 0; i < 400; ++i) {
            s.SetString("key" + std::to_string(i),
                        std::string(200, static_cast<char>('a' + i % 26)));
        }
    }
    std::string bytes = ReadBytes(p);
    fs::remove(p);
    return bytes;
}

// The WAL of a store that was still open: one commit that touched only the table's page,
// so that the main file's own first page decides whether it is a database.
std::string RealWalBytes(const fs::path& dir) {
    fs::path p = dir / "walsource.db";
    KeyValueStore s;
    EXPECT_TRUE(s.Open(p.string()));
    s.SetString("checkpointed", "old");
    s.Close();  // checkpoints: the table now lives in the main file
    EXPECT_TRUE(s.Open(p.string()));
    s.SetString("from-old-wal", "stale");
    s.Flush();
    // Read while the store is still open, because SQLite normally removes the WAL when the last
    // connection closes.
    std::string bytes = ReadBytes(p.string() + "-wal");
    // The bad-file test skips its WAL checks when these bytes are empty, so an empty result has to
    // fail here.
    EXPECT_FALSE(bytes.empty());
    s.Close();
    fs::remove(p);
    return bytes;
}

// A store whose rows are stored out of key order (as a damaged file may hold them): made
// under a reversed collation, then relabelled with the store's own table.
std::string OutOfOrderDbBytes(const fs::path& dir) {
    fs::path p = dir / "unordered.db";
    sqlite3* db = nullptr;
    sqlite3_open(p.c_str(), &db);
    sqlite3_create_collation(
        db, "backwards", SQLITE_UTF8, nullptr,
        [](void*, int na, const void* a, int nb, const void* b) {
            // SQLite passes the two keys with their lengths and no terminating NUL, so they must
            // not be read as C strings.
            std::string_view x(static_cast<const char*>(a), static_cast<size_t>(na));
            std::string_view y(static_cast<const char*>(b), static_cast<size_t>(nb));
            // With the operands swapped, larger keys sort first: c, then b, then a.
            return y.compare(x);
        });
    // The rows go in as c, b, a. writable_schema then allows the stored table text to be replaced
    // by one without the collation, while the rows stay where they are. Under the normal order a
    // binary search for "a" that starts at "b" turns left, meets "c" and reports the key as
    // missing.
    sqlite3_exec(db,
                 "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL COLLATE backwards, type INTEGER "
                 "NOT NULL, value) WITHOUT ROWID;"
                 "INSERT INTO kv VALUES('a', 0, 1), ('b', 0, 2), ('c', 0, 3);"
                 "PRAGMA writable_schema=ON;"
                 "UPDATE sqlite_schema SET sql = 'CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, "
                 "type INTEGER NOT NULL, value) WITHOUT ROWID' WHERE name = 'kv';",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::string b = ReadBytes(p);
    fs::remove(p);
    return b;
}

struct BadFileCase {
    const char* name;
    // A function and not a finished string, because several cases build a real database in the
    // test's folder first, and that folder exists only once SetUp has run.
    std::function<std::string(const fs::path& dir)> bytes;
    std::function<std::string(const fs::path& dir)> wal = nullptr;  // a -wal file beside it
};

void PrintTo(const BadFileCase& c, std::ostream* os) {
    *os << c.name << (c.wal ? ", with a -wal file" : "");
}

// The cases run from bytes that are no database to files that look right at first. HeaderOnly
// keeps 60 bytes of SQLite's 100-byte header; the truncated files keep a whole header that
// describes more data than is left; the last two open as databases but do not hold a usable store.
const BadFileCase kBadFiles[] = {
    {"RandomBytes",
     [](const fs::path&) {
         // A fixed seed gives the same bytes in each run, so a failure can be repeated.
         std::mt19937 rng(1234);
         std::string b(8192, '\0');
         for (auto& ch : b) {
             ch = static_cast<char>(rng());
         }
         return b;
     }},
    {"GarbageWithStaleWal", [](const fs::path&) { return std::string(4096, '\x5a'); },
     RealWalBytes},
    {"PlainText", [](const fs::path&) { return std::string("best=12\nname=Ann\n"); }},
    {"HeaderOnly", [](const fs::path& d) { return RealDbBytes(d).substr(0, 60); }},
    {"TruncatedToHalf",
     [](const fs::path& d) {
         std::string b = RealDbBytes(d);
         return b.substr(0, b.size() / 2);
     }},
    {"TruncatedByOnePage",
     [](const fs::path& d) {
         std::string b = RealDbBytes(d);
         // Drops the last 4096 bytes, one page at SQLite's default page size. The header stays
         // intact, so the loss shows only when the length is compared with it or the missing page
         // is needed.
         return b.substr(0, b.size() - 4096);
     }},
    {"ForeignDatabase",
     [](const fs::path& d) {
         fs::path p = d / "foreign.db";
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         // A healthy database with a table of the right name but other columns, so finding a table
         // called kv is not enough to accept a file.
         sqlite3_exec(db, "CREATE TABLE kv(a, b); INSERT INTO kv VALUES(1, 2);", nullptr, nullptr,
                      nullptr);
         sqlite3_close(db);
         std::string b = ReadBytes(p);
         fs::remove(p);
         return b;
     }},
    // Passes SQLite's quick check; a value set for "a" would be lost at the next start.
    {"RowsOutOfKeyOrder", OutOfOrderDbBytes},
};

class StoreBadFileTest : public StoreTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(StoreBadFileTest, IsKeptAsideAndReplacedByAnEmptyStore) {
    // The generators make their databases in this same folder and delete them again, so Open finds
    // just the bad file and, in one case, its WAL.
    std::string bad = GetParam().bytes(mDir);
    ASSERT_FALSE(bad.empty());
    WriteBytes(mPath, bad);
    std::string wal = GetParam().wal ? GetParam().wal(mDir) : std::string();
    if (!wal.empty()) {
        WriteBytes(mPath.string() + "-wal", wal);
    }
    {
        KeyValueStore s;
        EXPECT_TRUE(s.Open(mPath.string())) << "a bad file must not stop the store";
        EXPECT_TRUE(s.IsOpen());
        // Nothing is carried over, not even from the truncated files, which still hold part of
        // their rows. A read-only store is handled differently: its values move to the new file.
        EXPECT_EQ(s.DumpJson(), "{}");
        s.SetInt("fresh", 1);
    }
    EXPECT_TRUE(LoggedError()) << "a bad store file must be logged as an error";
    auto aside = Aside();
    ASSERT_EQ(aside.size(), 1u) << "the bad file must be kept next to the store";
    // Compared inside EXPECT_TRUE, so a mismatch reports the message alone; EXPECT_EQ would print
    // both files.
    EXPECT_TRUE(ReadBytes(aside[0]) == bad) << "the kept file must be unchanged";
    // The log has to give the full path of the kept file, so that a user can find it.
    EXPECT_TRUE(Log::CapturedContains(aside[0].string()));
    if (!wal.empty()) {
        // SQLite pairs a WAL with its database by name, so the kept WAL has to take the new name
        // of the kept file. Left at the old path, it would sit beside the replacement store.
        EXPECT_TRUE(ReadBytes(aside[0].string() + "-wal") == wal)
            << "the WAL must be kept with its file, not replayed into the new store";
    }

    KeyValueStore s;
    // Begins a new capture, so the error expected from the first open does not count in the check
    // after this one.
    Log::StartCapture();
    ASSERT_TRUE(s.Open(mPath.string()));
    EXPECT_EQ(s.GetInt("fresh"), 1) << "the replacement store must work";
    EXPECT_FALSE(LoggedError());
    RawDb raw(mPath);
    EXPECT_EQ(raw.One("PRAGMA integrity_check"), "ok");
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreBadFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(StoreTest, SecondBadFileGetsItsOwnName) {
    for (int i = 0; i < 2; ++i) {
        // The second round overwrites the working store that the first round left at mPath, whose
        // destructor has already closed it. The differing text shows afterwards which file
        // survived.
        WriteBytes(mPath, "not a database " + std::to_string(i));
        KeyValueStore s;
        EXPECT_TRUE(s.Open(mPath.string()));
    }
    // Both within the same second most likely; neither may overwrite the other.
    auto aside = Aside();
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents{ReadBytes(aside[0]), ReadBytes(aside[1])};
    // A directory listing has no fixed order, so the contents are sorted before they are compared.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents[0], "not a database 0");
    EXPECT_EQ(contents[1], "not a database 1");
}

TEST_F(StoreTest, EmptyFileIsANewStore) {
    // SQLite takes a file of zero length as an empty database, so this must not be treated as
    // damage.
    WriteBytes(mPath, "");
    KeyValueStore s;
    EXPECT_TRUE(s.Open(mPath.string()));
    EXPECT_FALSE(LoggedError());
    EXPECT_TRUE(Aside().empty());
    s.SetInt("x", 1);
    s.Flush();
    EXPECT_EQ(RawDb(mPath).Row("x"), std::make_pair(0, std::string("1")));
}

TEST_F(StoreTest, MissingFolderIsCreated) {
    // Neither "a" nor "a/b" exists, so more than one level has to be created.
    fs::path p = mDir / "a" / "b" / "store.db";
    KeyValueStore s;
    EXPECT_TRUE(s.Open(p.string()));
    s.SetInt("x", 1);
    s.Close();
    EXPECT_TRUE(fs::is_regular_file(p));
}

struct MemoryOnlyCase {
    const char* name;
    std::function<fs::path(const fs::path& dir)> make;  // returns the path to open
};

void PrintTo(const MemoryOnlyCase& c, std::ostream* os) {
    *os << c.name;
}

// Here no store file can be set aside and replaced: the path is itself a folder, or its parent is
// a plain file. The "mine" contents let the test see that what was there is left alone.
const MemoryOnlyCase kMemoryOnly[] = {
    {"DirectoryInPlaceOfFile",
     [](const fs::path& d) {
         fs::create_directory(d / "store.db");
         WriteBytes(d / "store.db" / "keep.txt", "mine");
         return d / "store.db";
     }},
    {"ParentIsAFile",
     [](const fs::path& d) {
         WriteBytes(d / "file", "mine");
         return d / "file" / "store.db";
     }},
};

class StoreMemoryOnlyTest : public StoreTest,
                            public ::testing::WithParamInterface<MemoryOnlyCase> {};

TEST_P(StoreMemoryOnlyTest, KeepsValuesInMemoryAndTouchesNothing) {
    fs::path p = GetParam().make(mDir);
    KeyValueStore s;
    // A false result does not make the store unusable: the setters, getters, dump and delete below
    // must work from memory.
    EXPECT_FALSE(s.Open(p.string()));
    EXPECT_FALSE(s.IsOpen());
    EXPECT_TRUE(LoggedError());
    s.SetInt("best", 5);
    s.SetString("name", "Ann");
    s.Flush();  // nothing to wait for; must not hang
    EXPECT_EQ(s.GetInt("best"), 5);
    EXPECT_EQ(s.DumpJson(), R"({"best":5,"name":"Ann"})");
    s.DeleteAll();
    EXPECT_FALSE(s.HasKey("best"));
    s.Close();
    EXPECT_TRUE(Aside().empty());
    // Tells the two cases apart by what their make function left in the folder.
    if (fs::is_directory(mDir / "store.db")) {
        EXPECT_EQ(ReadBytes(mDir / "store.db" / "keep.txt"), "mine");
    } else {
        EXPECT_EQ(ReadBytes(mDir / "file"), "mine");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreMemoryOnlyTest, ::testing::ValuesIn(kMemoryOnly),
                         [](const auto& param) { return std::string(param.param.name); });

// Unreadable and read-only files are made by a file layer, as permissions would make them
// for an ordinary user (root ignores permissions, and CI runs as root).
TEST_F(StoreTest, UnreadableFileIsKeptAside) {
    // Declared before the store that uses it, so it is destroyed after it. Its destructor
    // unregisters the file layer, which must not happen while a store still has files open through
    // it.
    testing::FaultyFileLayer layer;
    {
        KeyValueStore s;  // a good store: only its unreadability can set it aside
        ASSERT_TRUE(s.Open(mPath.string()));
        s.SetInt("best", 99);
    }
    // ReadBytes does not go through SQLite, so the layer's marks do not affect it, and the kept
    // file can still be compared later.
    const std::string bytes = ReadBytes(mPath);
    // The mark belongs to the file, so it moves aside with it. The new store made at mPath is
    // another file and opens normally.
    ASSERT_TRUE(layer.MakeUnreadable(mPath));
    KeyValueStore s;
    s.UseFileLayer(testing::FaultyFileLayer::kName);
    EXPECT_TRUE(s.Open(mPath.string()));
    EXPECT_GE(layer.Interventions(), 1) << "the open never reached the file layer";
    EXPECT_TRUE(LoggedError());
    // The value could not be read, so it cannot be in the new store; it remains in the kept file.
    EXPECT_FALSE(s.HasKey("best"));
    auto aside = Aside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(ReadBytes(aside[0]) == bytes) << "the kept file must be unchanged";
    s.SetInt("x", 1);
    s.Flush();
    EXPECT_EQ(RawDb(mPath).Row("x"), std::make_pair(0, std::string("1")));
}

TEST_F(StoreTest, ReadOnlyStoreIsKeptAsideAndItsValuesCarriedOver) {
    testing::FaultyFileLayer layer;
    {
        KeyValueStore s;
        ASSERT_TRUE(s.Open(mPath.string()));
        s.SetInt("best", 99);
    }
    ASSERT_TRUE(layer.MakeReadOnly(mPath));
    {
        KeyValueStore s;
        s.UseFileLayer(testing::FaultyFileLayer::kName);
        EXPECT_TRUE(s.Open(mPath.string()));
        EXPECT_GE(layer.Interventions(), 1) << "the open never reached the file layer";
        EXPECT_TRUE(LoggedError());
        // Available straight after Open: a store that can be read but not written has its values
        // copied before it is replaced.
        EXPECT_EQ(s.GetInt("best"), 99);
        s.SetInt("more", 1);
    }
    ASSERT_EQ(Aside().size(), 1u);
    KeyValueStore s;
    // Opened without the file layer, so the values have to be in the new file at mPath and not
    // just in the memory of the store above.
    ASSERT_TRUE(s.Open(mPath.string()));
    EXPECT_EQ(s.GetInt("best"), 99) << "the values of a read-only store must not be lost";
    EXPECT_EQ(s.GetInt("more"), 1);
}

TEST_F(StoreTest, UnknownFileLayerLeavesAGoodStoreAlone) {
    {
        KeyValueStore s;
        ASSERT_TRUE(s.Open(mPath.string()));
        s.SetInt("best", 7);
    }
    const std::string before = ReadBytes(mPath);
    {
        KeyValueStore s;
        // SQLite refuses to open anything through a layer name it does not know. That failure says
        // nothing about the file, so it must not be handled like a damaged or unreadable one.
        s.UseFileLayer("no-such-layer");
        EXPECT_FALSE(s.Open(mPath.string()));
        EXPECT_TRUE(LoggedError());
        s.SetInt("best", 8);  // memory only
    }
    EXPECT_TRUE(Aside().empty()) << "a store that was never read must not be moved aside";
    EXPECT_TRUE(ReadBytes(mPath) == before);
    KeyValueStore s;
    ASSERT_TRUE(s.Open(mPath.string()));
    // The 8 was set on a store that had no file, so it went away with that instance and the 7 on
    // disk still counts.
    EXPECT_EQ(s.GetInt("best"), 7);
}

// --- Dump and the shared instance --------------------------------------------------------

TEST_F(StoreTest, DumpJsonKeepsTypesAndIsAlwaysValid) {
    KeyValueStore s;  // never opened: memory only
    s.SetInt("best", 12);
    s.SetFloat("time", 0.1f);
    s.SetFloat("inf", std::numeric_limits<float>::infinity());
    s.SetString("name", "Ann \"the\" \\ 最高");
    // FF never occurs in UTF-8, and C3 begins a two-byte character that is cut off here. Copied
    // through unchanged, they would make the dump invalid JSON. The key set next has the same
    // problem, so keys need the same care as values.
    s.SetString("bad", Bytes("a\xff\xc3", 3));
    s.SetInt(Bytes("k\xfe", 2), 1);
    nlohmann::json j = nlohmann::json::parse(s.DumpJson());  // throws when invalid
    ASSERT_TRUE(j.is_object());
    EXPECT_TRUE(j["best"].is_number_integer());
    EXPECT_EQ(j["best"], 12);
    EXPECT_TRUE(j["time"].is_number_float());
    EXPECT_NE(s.DumpJson().find("\"time\":0.1"), std::string::npos) << s.DumpJson();
    // JSON has no number for infinity, so null takes its place.
    EXPECT_TRUE(j["inf"].is_null());
    EXPECT_EQ(j["name"], "Ann \"the\" \\ 最高");
    EXPECT_TRUE(j["bad"].is_string());
    // Six keys were set, so none was dropped, not even the one whose name is not valid UTF-8.
    EXPECT_EQ(j.size(), 6u);
}

TEST(StoreInstanceTest, GetIsOneInstanceNotOpened) {
    KeyValueStore& a = KeyValueStore::Get();
    EXPECT_EQ(&a, &KeyValueStore::Get());
    // Holds as long as nothing else in this test program opens the shared store.
    EXPECT_FALSE(a.IsOpen());
}

// --- A real kill -------------------------------------------------------------------------

long long MonotonicNs() {
    // The kill test compares these times with those printed by the child, so both sides must read
    // the same clock. CLOCK_MONOTONIC is common to the processes of one machine and does not jump
    // when the wall clock is set.
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

struct ChildRun {
    // Stays -1 if no "ready" line arrives, which then fails the comparison with the last stored
    // counter, 0 or more.
    int startCounter = -1;
    std::vector<std::pair<int, long long>> acks;  // value, time acknowledged
    long long killedAt = 0;
};

// Starts the helper on `path` (with its journal and writer options), lets it run `runMs`
// after it is ready, then SIGKILLs it.
ChildRun RunAndKill(const fs::path& path, int runMs, const char* journal, const char* writer) {
    ChildRun run;
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "pipe failed";
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries these out in the order they are added: first the pipe's write end becomes
    // its stdout, then both original descriptors are closed.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    // posix_spawn wants pointers to writable characters, so the arguments are held in local
    // strings that outlive the call.
    std::string exe = PLONKIT_STORE_KILL_CHILD;
    std::string arg = path.string();
    std::string journalArg = journal;
    std::string writerArg = writer;
    char* argv[] = {exe.data(), arg.data(), journalArg.data(), writerArg.data(), nullptr};
    pid_t pid = -1;
    int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go. While it is open the pipe never reaches end of
    // file, and the last read below would wait its full two seconds even though the child is dead.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        ADD_FAILURE() << "could not start " << exe;
        return run;
    }

    std::string text;
    // Appends the child's output to text until the deadline, until end of file or, with
    // untilReady, until the first complete line is there. It works in whole milliseconds, so less
    // than one millisecond left counts as time up.
    auto readFor = [&](long long untilNs, bool untilReady) {
        char buf[4096];
        while (true) {
            if (untilReady && text.find('\n') != std::string::npos) {
                return;
            }
            long long left = (untilNs - MonotonicNs()) / 1000000;
            if (left <= 0) {
                return;
            }
            pollfd p{fds[0], POLLIN, 0};
            // A timeout or an interrupted poll goes round again, where the deadline check at the
            // top decides whether to stop.
            if (poll(&p, 1, static_cast<int>(left)) <= 0) {
                continue;
            }
            ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) {
                return;
            }
            text.append(buf, static_cast<size_t>(n));
        }
    };
    readFor(MonotonicNs() + 20LL * 1000000000LL, true);  // the child is ready once it has opened
    readFor(MonotonicNs() + static_cast<long long>(runMs) * 1000000LL, false);
    // Taken before the signal is sent, so the child dies at this time or later. An acknowledgement
    // older than the window by this clock is therefore older than the window at the real death
    // too.
    run.killedAt = MonotonicNs();
    kill(pid, SIGKILL);
    int status = 0;
    // Returns once the child is gone, so its file locks are released before the caller opens the
    // store.
    waitpid(pid, &status, 0);
    // What the child wrote before it died is still in the pipe and holds the latest
    // acknowledgements.
    readFor(MonotonicNs() + 2LL * 1000000000LL, false);  // the rest, up to end of file
    close(fds[0]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child ended before it was killed";

    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // getline reaches end of file when the last line has no newline. Such a line may be
        // missing digits: "ack 12" could be the start of "ack 123" and its time.
        if (lines.eof()) {
            break;  // a line cut off by the kill
        }
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "ready") {
            words >> run.startCounter;
        } else if (word == "ack") {
            int v = 0;
            long long t = 0;
            if (words >> v >> t) {
                run.acks.emplace_back(v, t);
            }
        }
    }
    return run;
}

// The kill test for each journal and each way the writer runs: the desktop's WAL with its
// thread, the rollback journal that a browser needs (no shared memory), and the rollback
// journal written by main-loop steps, as the web build does.
struct KillCase {
    const char* name;
    // This and the next field go to the child as they are, as its second and third arguments after
    // the path.
    const char* journal;
    const char* writer;
};

void PrintTo(const KillCase& c, std::ostream* os) {
    *os << c.name << " (" << c.journal << ", " << c.writer << ")";
}

class StoreKillTest : public StoreTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(StoreKillTest, SurvivesSigkillWithEverythingOlderThanTheWindow) {
    const KillCase& k = GetParam();
    // Fixed, and shown in the trace with the delay, so a failing series of delays can be run
    // again.
    const unsigned seed = 20240611;
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> runMs(0, 450);
    constexpr int kRuns = 8;
    int lastCounter = 0;
    for (int i = 0; i < kRuns; ++i) {
        int ms = runMs(rng);
        SCOPED_TRACE("run " + std::to_string(i) + ", killed " + std::to_string(ms) +
                     " ms after start (seed " + std::to_string(seed) + ")");
        // The eight runs share one file, so each child starts from what the previous kill left and
        // has to recover it first.
        ChildRun run = RunAndKill(mPath, ms, k.journal, k.writer);
        ASSERT_EQ(run.startCounter, lastCounter) << "the child must resume from the stored counter";

        // The window is in milliseconds and the times are in nanoseconds, hence the factor. Values
        // acknowledged after this moment may be lost; earlier ones may not.
        long long cutoff = run.killedAt - KeyValueStore::kFlushWindowMs * 1000000LL;
        // Starts from the counter that the last run left in the file, since that value was already
        // stored. If it was 100 and this run acknowledged 101 to 130, with 120 the last one before
        // the cutoff, the file must now hold at least 120.
        int mustHave = lastCounter;
        int lastAck = lastCounter;
        for (const auto& [v, t] : run.acks) {
            if (t < cutoff) {
                mustHave = std::max(mustHave, v);
            }
            lastAck = std::max(lastAck, v);
        }

        // Reading through this connection makes SQLite recover what the kill left, a WAL or an
        // unfinished rollback journal, so the checks see the last complete commit.
        RawDb raw(mPath);
        ASSERT_TRUE(raw.Ok());
        ASSERT_EQ(raw.One("PRAGMA integrity_check"), "ok");
        // A key not yet written reads as 0, as in the store.
        auto stored = [&raw](const char* key) {
            auto row = raw.Row(key);
            return row ? std::stod(row->second) : 0.0;
        };
        int counter = static_cast<int>(stored("counter"));
        EXPECT_GE(counter, mustHave) << "a value acknowledged more than the window before the "
                                        "kill was lost";
        // One above the last acknowledgement is allowed, because the child may have set and
        // committed the next value and died before it could report it. With 130 as the last
        // acknowledgement, 131 passes and 132 does not.
        EXPECT_LE(counter, lastAck + 1);
        // Each commit holds the table of one moment: the companions trail the counter by at
        // most the set in progress, in the order they are set.
        double f = stored("counter_f");
        double st = stored("counter_s");
        // The check takes hud as a quarter of the counter, so a stored 10.25 stands for 41.
        // Dividing by 0.25 is exact in floating point, so the comparison below needs no tolerance.
        double h = stored("hud") / 0.25;
        // With counter 41, f 41, s 40 and hud 40 this passes: the commit fell between two sets of
        // one round. Counter 41 with f 40 and s 41 fails because the order is broken, and counter
        // 42 with hud 40 fails because it mixes values more than one round apart.
        EXPECT_TRUE(counter >= f && f >= st && st >= h && counter - h <= 1)
            << "torn commit: counter " << counter << ", f " << f << ", s " << st << ", hud " << h;
        lastCounter = counter;
    }
    // Opened without UseJournal, so after the rollback cases this also shows that the default
    // journal can take over a file written with the other one.
    KeyValueStore s;
    ASSERT_TRUE(s.Open(mPath.string()));
    EXPECT_EQ(s.GetInt("counter"), lastCounter);
    EXPECT_FALSE(LoggedError());
    EXPECT_TRUE(Aside().empty()) << "a killed writer left a store that is not readable";
}

const KillCase kKillCases[] = {
    {"WalOnItsThread", "wal", "threads"},
    {"RollbackOnItsThread", "rollback", "threads"},
    {"RollbackInMainLoopSteps", "rollback", "steps"},
};

INSTANTIATE_TEST_SUITE_P(Journals, StoreKillTest, ::testing::ValuesIn(kKillCases),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- one thread (the web build) and the rollback journal

class OneThreadStoreTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // The mode is shared by the whole process, so it is set before the test opens a store and
        // put back in TearDown. Otherwise later tests would run in main-loop mode too.
        WorkLoop::SetModeForTests(WorkLoop::Mode::MainLoop);
    }
    void TearDown() override {
        // The test's own stores are local to its body and already destroyed here, so the mode does
        // not change under an open store.
        WorkLoop::SetModeForTests(WorkLoop::DefaultMode());
        StoreTest::TearDown();
    }
};

TEST_F(OneThreadStoreTest, CommitsInTheMainLoopsStepsAfterTheBatchDelayFlushAndCloseAtOnce) {
    KeyValueStore s;
    s.UseJournal(KeyValueStore::Journal::Rollback);
    ASSERT_TRUE(s.Open(mPath.string()));
    const int changes = PersistentStorage::ChangeCount();
    s.SetInt("a", 1);
    WorkLoop::RunDueSteps();
    RawDb raw(mPath);
    ASSERT_TRUE(raw.Ok());
    EXPECT_EQ(raw.Row("a"), std::nullopt) << "committed before the batch delay: a commit a frame";
    // After a whole window the commit is due. The check that follows shows that it still waits for
    // RunDueSteps, as no thread carries it out.
    std::this_thread::sleep_for(std::chrono::milliseconds(KeyValueStore::kFlushWindowMs));
    EXPECT_EQ(raw.Row("a"), std::nullopt) << "committed without the main loop: there is a thread";
    WorkLoop::RunDueSteps();
    EXPECT_EQ(raw.Row("a"), std::make_pair(0, std::string("1")));
    EXPECT_GT(PersistentStorage::ChangeCount(), changes)
        << "a commit must tell the platform, which copies the folder in a browser";
    // From here on no steps are run, so Flush and Close have to commit by themselves on the
    // calling thread.
    s.SetInt("b", 2);
    s.Flush();  // going to the background: the commit runs here
    EXPECT_EQ(raw.Row("b"), std::make_pair(0, std::string("2")));
    s.SetInt("c", 3);
    s.Close();
    EXPECT_EQ(raw.Row("c"), std::make_pair(0, std::string("3")));
    EXPECT_FALSE(LoggedError());
}

TEST_F(StoreTest, RollbackJournalLeavesNoSharedMemoryOrLogAndKeepsTheValues) {
    {
        KeyValueStore s;
        s.UseJournal(KeyValueStore::Journal::Rollback);
        ASSERT_TRUE(s.Open(mPath.string()));
        s.SetInt("best", 2048);
        s.SetString("name", "Ann");
        s.Flush();
        // SQLite's default rollback journal exists only during a transaction, and the other two
        // files belong to WAL mode, so after the Flush none of the three may be there.
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            EXPECT_FALSE(fs::exists(mPath.string() + suffix))
                << suffix << " beside the store between commits";
        }
        RawDb raw(mPath);
        ASSERT_TRUE(raw.Ok());
        // "delete" is what SQLite reports for a file that is not marked as WAL, so the setting
        // really reached the file.
        EXPECT_EQ(raw.One("PRAGMA journal_mode"), "delete");
    }
    KeyValueStore again;
    again.UseJournal(KeyValueStore::Journal::Rollback);
    ASSERT_TRUE(again.Open(mPath.string()));
    EXPECT_EQ(again.GetInt("best"), 2048);
    EXPECT_EQ(again.GetString("name"), "Ann");
    EXPECT_FALSE(LoggedError());
}

}  // namespace
}  // namespace engine
