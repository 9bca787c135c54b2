// The bot's progress check: a board that stays unsettled, or a row that stays due, past
// its bound is reported; stretches that end are only figures.
#include "ProgressWatch.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgressWatch, ReportsTheFrameAfterTheBoundOfAnUnsettledBoard) {
    ProgressWatch w({10, 10});
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(w.Observe(false, false), "") << "frame " << i;
    }
    EXPECT_NE(w.Observe(false, false).find("has not settled for 11 frames"), std::string::npos);
}

TEST(ProgressWatch, ASettledFrameStartsTheCountAgain) {
    ProgressWatch w({10, 10});
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 10; ++i) {
            ASSERT_EQ(w.Observe(false, false), "");
        }
        ASSERT_EQ(w.Observe(true, false), "");
    }
    EXPECT_EQ(w.LongestBusy(), 10);
}

TEST(ProgressWatch, ReportsARowThatStaysDueWhileTheBoardStillMoves) {
    // The board keeps settling now and then, but the due row never rises.
    ProgressWatch w({1000, 20});
    std::string report;
    int frame = 0;
    while (report.empty() && frame < 100) {
        report = w.Observe(frame % 3 == 0, true);
        ++frame;
    }
    EXPECT_EQ(frame, 21);
    EXPECT_NE(report.find("a new row has been due for 21 frames"), std::string::npos);
}

TEST(ProgressWatch, FiguresCountOnlyStretchesThatEnded) {
    ProgressWatch w({1000, 1000});
    for (int i = 0; i < 7; ++i) {
        w.Observe(false, true);
    }
    w.Observe(true, false);
    for (int i = 0; i < 50; ++i) {
        w.Observe(false, true);
    }
    EXPECT_EQ(w.LongestBusy(), 7);
    EXPECT_EQ(w.LongestRowDue(), 7);
}

}  // namespace
