// Both files under failing file operations: every step of a write fails in turn with
// "no space left" or an I/O error. The previous file must survive, the failure must be
// logged with the fixed line, and the write must succeed at a later wake-up by itself.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "PersistentFolderTest.h"
#include "board_model/ItemModel.h"
#include "daily/DailyDate.h"
#include "engine/base/Log.h"
#include "util/SafeFile.h"

namespace {

// The steps of one file write that a case can make fail. AllCases() pairs each with both errors
// and both models.
enum class Step { Open, Write, Sync, Close, Rename, SyncFolder };

const char* StepName(Step s) {
    switch (s) {
        case Step::Open:
            return "Open";
        case Step::Write:
            return "Write";
        case Step::Sync:
            return "Sync";
        case Step::Close:
            return "Close";
        case Step::Rename:
            return "Rename";
        case Step::SyncFolder:
            return "SyncFolder";
    }
    return "?";
}

// The real operations, with one step made to fail while `failing` is set. A failing write
// first writes half of what it was given, as a full disk does.
class FaultyOps : public SafeFile::Ops {
  public:
    // The step and its errno stay fixed for the object's life. Only `failing` switches the fault
    // on and off, so the same object serves the clean first write, the failing wake-ups and the
    // final retry.
    FaultyOps(Step step, int err) : mStep(step), mErr(err) {}

    std::atomic<bool> failing{false};
    std::atomic<int> attempts{0};  // calls of the failing step while failing

    int Open(const std::string& path) override {
        // Cleared before the fault check, so each attempt that opens the file gets its own half
        // write. Left set, a second attempt would fail with nothing in the temp file.
        mPartial = false;
        if (Hit(Step::Open)) {
            return -1;
        }
        return SafeFile::Ops::Open(path);
    }
    ssize_t Write(int fd, const char* data, size_t size) override {
        // The first call of an attempt writes size / 2 bytes for real and reports that short
        // count. The caller's next call for the rest gets -1. Only that second call goes through
        // Hit(), so one attempt adds one to `attempts`, not two. A one-byte write has no half and
        // fails at once.
        if (failing && mStep == Step::Write) {
            if (!mPartial && size > 1) {
                mPartial = true;
                return SafeFile::Ops::Write(fd, data, size / 2);
            }
            return Hit(Step::Write) ? -1 : 0;
        }
        return SafeFile::Ops::Write(fd, data, size);
    }
    int Sync(int fd) override { return Hit(Step::Sync) ? -1 : SafeFile::Ops::Sync(fd); }
    int Close(int fd) override {
        // The descriptor is really closed even when a failure is reported, so repeated wake-ups
        // leak none. Hit() comes after it, so the real close cannot overwrite the errno set there.
        int rc = SafeFile::Ops::Close(fd);
        return Hit(Step::Close) ? -1 : rc;
    }
    int Rename(const std::string& from, const std::string& to) override {
        return Hit(Step::Rename) ? -1 : SafeFile::Ops::Rename(from, to);
    }
    int SyncFolder(const std::string& folder) override {
        return Hit(Step::SyncFolder) ? -1 : SafeFile::Ops::SyncFolder(folder);
    }

  private:
    // True when the fault applies to this step. It then counts the call and sets errno, whose text
    // LoggedFailure() looks for in the log.
    bool Hit(Step s) {
        if (!failing || s != mStep) {
            return false;
        }
        ++attempts;
        errno = mErr;
        return true;
    }

    Step mStep;
    int mErr;
    bool mPartial = false;  // writer thread only
};

// One of the two models, driven through the same three moves.
struct Subject {
    std::string file;
    std::function<void()> changeToA;
    std::function<void()> changeToB;
    std::function<std::string()> expected;  // the text the newest change must produce
    std::function<void()> pass;
    std::function<bool()> pending;
};

struct FaultCase {
    bool daily;
    Step step;
    int err;
};
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << (c.daily ? "daily " : "board ") << StepName(c.step) << " errno " << c.err;
}

class FileFaultTest : public plonkit::testing::PersistentFolderTest,
                      public ::testing::WithParamInterface<FaultCase> {
  protected:
    void SetUp() override {
        // The base comes first here and last in TearDown(), so the models are created and
        // destroyed while the test folder is in place.
        PersistentFolderTest::SetUp();
        ItemModel::ResetForTests();
    }
    void TearDown() override {
        mDaily.reset();
        ItemModel::ResetForTests();
        PersistentFolderTest::TearDown();
    }

    // Builds the chosen model with the manual period, so it writes when `pass` is called and not
    // by its own clock. The closures hold plain pointers to the model, so a Subject must not be
    // used after TearDown().
    Subject Make(bool daily) {
        if (daily) {
            mDaily = std::make_unique<DailyDate>(kManualPeriodMs);
            DailyDate* d = mDaily.get();
            return {DailyDate::kFileName,
                    [d] { d->SetDayDate(2024, 3, 1, 1); },
                    [d] { d->SetDayDate(2024, 3, 2, 4); },
                    [d] { return d->FileText(); },
                    [d] { d->RunWriterPassForTests(); },
                    [d] { return d->HasPendingWrite(); }};
        }
        ItemModel::SetWriterPeriodMs(kManualPeriodMs);
        ItemModel* m = &ItemModel::GetInstance();
        // The board model drops saves while the tutorial is on. Without this, changeToA would
        // request nothing.
        RuntimeParam::GetInstance().SetTutorialOff(true);
        // Shared, because both changes and the `expected` closure hold it after Make() has
        // returned.
        auto expected = std::make_shared<std::string>();
        auto save = [m, expected](int score, std::vector<ItemModel::PieceRecord> pieces) {
            RuntimeParam::GetInstance().NowScore = score;
            // Built before the pieces are moved into the model below. For changeToA it gives
            // "0_3|1_4,,10,0,0,0,0,0," followed by the selected date.
            ItemModel::Record r{ItemModel::BuildItemText(pieces),
                                ItemModel::BuildConnectText(pieces),
                                std::to_string(score),
                                0,
                                {0, 0, 0, 0, RuntimeParam::selectYear, RuntimeParam::selectMonth,
                                 RuntimeParam::selectDay}};
            *expected = ItemModel::FormatRecord(r);
            m->SaveItemRecords(std::move(pieces));
        };
        return {ItemModel::kFileName,
                [save] {
                    save(10, {{0, 3}, {1, 4}});
                },
                [save] {
                    // Pieces 0 and 6 point at each other, so this version also has a link text,
                    // "0_6", and differs from the first in every text field.
                    save(2048,
                         {{0, 9, {6, ItemModel::kNoLink, ItemModel::kNoLink, ItemModel::kNoLink}},
                          {6, 8, {ItemModel::kNoLink, 0, ItemModel::kNoLink, ItemModel::kNoLink}},
                          {2, 100}});
                },
                [expected] { return *expected; },
                [m] { m->RunWriterPassForTests(); },
                [m] { return m->HasUnwrittenRecord() || m->PendingRequest().has_value(); }};
    }

    static bool LoggedFailure(int err) {
        // One and the same line must be an error, start with the fixed words and hold the system's
        // text for this errno. rfind with position 0 matches at the start only.
        for (const engine::LogLine& line : engine::Log::Captured()) {
            if (line.error && line.text.rfind("SaveDataToFile faild:", 0) == 0 &&
                line.text.find(std::strerror(err)) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::unique_ptr<DailyDate> mDaily;
};

TEST_P(FileFaultTest, ThePreviousFileSurvivesAndTheWriteIsRetriedUntilItSucceeds) {
    const FaultCase& c = GetParam();
    FaultyOps ops(c.step, c.err);
    // Installed before the model exists, so its file operations go through `ops` from the start.
    // They pass straight to the real ones until `failing` is set.
    SafeFile::SetOpsForTests(&ops);
    Subject s = Make(c.daily);

    s.changeToA();
    s.pass();
    const std::string a = ReadFile(s.file);
    ASSERT_EQ(a, s.expected()) << "the first write, without a fault, must succeed";
    ASSERT_FALSE(s.pending());

    ops.failing = true;
    s.changeToB();
    const std::string b = s.expected();
    // With equal texts the checks below could not tell the old file from the new one.
    ASSERT_NE(a, b);
    // Three wake-ups without a new change show that a failed write stays due after a failed retry
    // too, not just after the first failure.
    for (int wake = 1; wake <= 3; ++wake) {
        s.pass();
        EXPECT_EQ(ops.attempts.load(), wake) << "every wake-up must try the failed write again";
        // Only a failed folder flush comes after the rename: the new file is then already
        // complete in place, and only its durability is retried.
        const std::string want = c.step == Step::SyncFolder ? b : a;
        EXPECT_EQ(ReadFile(s.file), want) << "the file must hold one whole version";
        EXPECT_FALSE(Exists(s.file + ".tmp")) << "a failed write must not leave its temp file";
        EXPECT_TRUE(s.pending()) << "the failed write must stay pending";
    }
    EXPECT_TRUE(LoggedFailure(c.err)) << "the failure must be logged with the fixed line";

    // Nothing new is requested here, so the text that arrives must be the change kept from before
    // the failures.
    ops.failing = false;
    s.pass();
    EXPECT_EQ(ReadFile(s.file), b);
    EXPECT_FALSE(s.pending());
}

// Two models, six steps and two errors make 24 cases.
std::vector<FaultCase> AllCases() {
    std::vector<FaultCase> out;
    for (bool daily : {false, true}) {
        for (Step step :
             {Step::Open, Step::Write, Step::Sync, Step::Close, Step::Rename, Step::SyncFolder}) {
            for (int err : {ENOSPC, EIO}) {
                out.push_back({daily, step, err});
            }
        }
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(EveryStep, FileFaultTest, ::testing::ValuesIn(AllCases()),
                         [](const auto& tp) {
                             // Gives names such as BoardWriteNoSpace. Test names must be unique,
                             // and every error but ENOSPC is called IoError, so a third errno
                             // would need a name of its own.
                             return std::string(tp.param.daily ? "Daily" : "Board") +
                                    StepName(tp.param.step) +
                                    (tp.param.err == ENOSPC ? "NoSpace" : "IoError");
                         });

}  // namespace
