/*
 * Holds rank, name and score as a plain value that can be copied and compared field by field; a
 * default row has rank -1, which no real place in the table uses.
 */
#pragma once
// One row of the daily-challenge leaderboard.
#include <string>
#include <utility>

class GameCenterDate {
  public:
    GameCenterDate() = default;
    GameCenterDate(int rank, std::string name, int score)
        : mRank(rank), mName(std::move(name)), mScore(score) {}

    int Rank() const { return mRank; }
    void SetRank(int v) { mRank = v; }
    const std::string& Name() const { return mName; }
    void SetName(std::string v) { mName = std::move(v); }
    int Score() const { return mScore; }
    void SetScore(int v) { mScore = v; }

    bool operator==(const GameCenterDate&) const = default;

  private:
    int mRank = -1;
    std::string mName = "name";
    int mScore = 0;
};
