#pragma once
// The unfinished game on disk: the pieces, their links, the score, the game mode and
// the daily task with its date, as one line of text in "/qaszv.bytes". The game thread
// only queues requests (save the board / forget it); the model's writer thread wakes
// once a second, takes the newest request and writes the file.
//
// The writer never touches live game objects: a request carries a snapshot taken on the
// game thread (the pieces as plain records, the score, the mode and the daily values).
// The file is replaced atomically (SafeFile), and a write that fails is tried again at
// every wake-up until it succeeds.
#include <array>
#include <cstdint>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/IItemModel.h"
#include "util/PeriodicWriter.h"

class Item;

class ItemModel : public IItemModel {
  public:
    static constexpr int kWriterPeriodMs = 1000;
    static constexpr const char* kFileName = "/qaszv.bytes";
    // The largest score a saved game comes back with: far beyond play, and room to add.
    static constexpr int32_t kHighestScore = int32_t{1} << 30;
    // A link slot with no partner.
    static constexpr int32_t kNoLink = std::numeric_limits<int32_t>::min();

    // One piece as the writer needs it.
    struct PieceRecord {
        int32_t posIndex = 0;
        int32_t number = 0;
        // Positions of the linked partners: up, down, left, right (kNoLink when free).
        std::array<int32_t, 4> links{kNoLink, kNoLink, kNoLink, kNoLink};
        bool operator==(const PieceRecord&) const = default;
    };

    // Fields 4 to 10: the daily task and its date, from the player record.
    struct DailyValues {
        int32_t dailyTargetNumber = 0;
        int32_t dailyTargetCount = 0;
        int32_t dailyTargetIndex = 0;
        int32_t dailyNowCount = 0;
        int32_t selectYear = 0;
        int32_t selectMonth = 0;
        int32_t selectDay = 0;
        bool operator==(const DailyValues&) const = default;
    };

    // The eleven fields of the file.
    struct Record {
        std::string itemData;         // 0: pieces text
        std::string itemConnectData;  // 1: links text
        std::string scoreData = "0";  // 2: score, as it stands
        int32_t gameMode = 0;         // 3: GameType
        DailyValues daily;            // 4..10
        bool operator==(const Record&) const = default;
    };

    // What the file held: the fields and how many there were. Fields beyond the count
    // keep the defaults above; the date is already corrected.
    struct FileContent {
        Record record;
        size_t fieldCount = 0;
    };

    static ItemModel& GetInstance();
    // Tests: stops the writer (after its last write) and forgets the instance; the writer
    // period goes back to the default.
    static void ResetForTests();
    // Milliseconds between the writer's wake-ups (tests and tools); also for an instance
    // already running.
    static void SetWriterPeriodMs(int ms);

    ~ItemModel() override;
    ItemModel(const ItemModel&) = delete;
    ItemModel& operator=(const ItemModel&) = delete;

    // The board's live list of pieces (the `items` property, attached once by the board).
    void SetItems(std::vector<Item*>* items) override;
    // Queues a save (only once the first-game tutorial is finished).
    void SaveItemData() override;
    // The same with the pieces given as records (tools and tests without a board).
    void SaveItemRecords(std::vector<PieceRecord> pieces);
    // Queues a clear (always).
    void ClearItemData() override;
    bool CheckHaveLastBoard() const;
    // The saved score, 0 when it does not parse, clamped to 0 .. kHighestScore.
    int32_t LastScore() const;
    std::string LastItemData() const override;
    std::string LastItemConnect() const override;
    // The GameType of the saved game (field 3).
    int32_t GameMode() const;
    // The newest request not yet taken by the writer: true save, false clear.
    std::optional<bool> PendingRequest() const;
    // A record the writer has built but not yet written successfully.
    bool HasUnwrittenRecord() const;
    const std::string& LevelPath() const { return mLevelPath; }

    // Stops the writer after a last write of what is pending (registered as a quit
    // handler). Later requests are kept in memory only.
    void Shutdown();
    // Stops the writer without writing what is pending (the player's data is being
    // deleted); later requests are kept in memory only.
    void Discard() { mWriter.Abandon(); }
    // Writes what is pending now rather than at the next wake-up (the app goes to the
    // background); does not wait for the write.
    void WriteSoon() { mWriter.Poke(); }
    // Tests: wakes the writer at once and waits for that pass.
    void RunWriterPassForTests();

    // ---- the texts, pure so that tests and tools use the very same rules
    // The pieces of a list as records (game thread: reads live pieces).
    static std::vector<PieceRecord> ReadPieces(const std::vector<Item*>& items);
    // "pos_number" per piece in list order, joined by "|".
    static std::string BuildItemText(const std::vector<PieceRecord>& pieces);
    // "p_q" once per linked pair, from the side of the piece first in the list.
    static std::string BuildConnectText(const std::vector<PieceRecord>& pieces);
    // The file's text: "{0},{1},...,{10}".
    static std::string FormatRecord(const Record& record);
    // Reads a file's text by the field-count rules; a year before `firstYear` (the
    // calendar's first year) becomes `utcYear`, the month is clamped to 1..12 and the day
    // to 1..31.
    static FileContent ParseRecord(std::string_view text, int32_t utcYear, int32_t firstYear);
    // Whether a pieces text describes a board: every "|" entry holds a "_".
    static bool HasBoard(std::string_view itemData);
    // A decimal integer (surrounding white space and a sign allowed), or 0.
    static int32_t ParseIntOrZero(std::string_view text);

  private:
    struct Request {
        bool save = false;
        bool hasItems = false;  // a list of pieces was attached at the request
        std::vector<PieceRecord> pieces;
        int32_t score = 0;
        int32_t gameType = 0;
        DailyValues daily;
    };

    ItemModel();
    void ReadFileData();
    static DailyValues CurrentDailyValues();
    void Queue(Request request);
    void QueueLocked(Request request);
    // The writer's pass (ThreadSaveDate's loop body): the newest request, then the file.
    void ThreadSaveDate(bool last);
    // Applies a request to the texts and returns the record to write.
    std::string ApplyLocked(const Request& request);
    void SaveItemStr(const Request& request);
    void SaveItemConnectStr(const Request& request);
    bool SaveDataToFile(const std::string& text);

    static inline int sWriterPeriodMs = kWriterPeriodMs;  // game thread only

    std::string mLevelPath;
    std::vector<Item*>* mItems = nullptr;  // game thread only

    // Shared with the writer, under mMutex.
    mutable std::mutex mMutex;
    std::string mItemData;
    std::string mItemConnectData;
    std::string mScoreData = "0";
    int32_t mGameMode = 0;
    // Pending requests: only the newest counts, so older ones are dropped on arrival.
    std::vector<Request> mIsSaveArray;
    std::optional<std::string> mUnwritten;

    PeriodicWriter mWriter;
};
