// The crash claim, briefly: the files child is killed with SIGKILL at random moments, and
// after every kill both files must hold one whole version (plonkit_crashloop runs the
// same loop at length).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "CrashLoop.h"

namespace {

TEST(FilesCrashTest, AKillAtAnyMomentLeavesWholeFiles) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "plonkit-crash-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    crashloop::Options o;
    o.childPath = PLONKIT_FILES_CHILD;
    o.folder = tmpl;
    o.kills = 30;
    o.periodMs = 5;
    o.maxDelayMs = 80;
    o.seed = 7;
    RecordProperty("seed", static_cast<int>(o.seed));

    crashloop::Result r = crashloop::Run(o);
    std::string problems;
    for (const std::string& p : r.problems) {
        problems += p + "\n";
    }
    EXPECT_EQ(r.kills, o.kills);
    EXPECT_EQ(r.badBoardFiles, 0) << problems;
    EXPECT_EQ(r.badDailyFiles, 0) << problems;
    EXPECT_EQ(r.childFailures, 0) << problems;
    // Without writes under way the loop proves nothing.
    EXPECT_GT(r.boardChanged, 0) << "the child never got to write the board";
    EXPECT_GT(r.dailyChanged, 0) << "the child never got to write the calendar";

    std::error_code ec;
    std::filesystem::remove_all(tmpl, ec);
}

}  // namespace
