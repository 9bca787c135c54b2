/*
 * Keeps the unfinished game as text members in memory and mirrors them to one file. Construction
 * loads the file, fills those members and pushes the saved mode and daily values into
 * RuntimeParam; after that, saves and clears become a Request in mIsSaveArray. The writer's pass
 * takes that request, rebuilds the texts, formats a full record into mUnwritten and hands it to
 * SafeFile. mMutex guards the texts, the queue and mUnwritten, and is released during the disk
 * write so the game thread can go on queuing. The getters therefore show a request's effect once
 * the writer has taken it, not when it is queued.
 */
#include "ItemModel.h"

#include "util/TextParse.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <memory>
#include <unordered_set>
#include <utility>

#include "board/Item.h"
#include "daily/DailyDate.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "record/GameType.h"
#include "record/RuntimeParam.h"
#include "util/SafeFile.h"

namespace {

std::unique_ptr<ItemModel>& Slot() {
    static std::unique_ptr<ItemModel> instance;
    return instance;
}

// Shared by the pieces text and the links text, so both use the same form: 12 and 7 give "12_7".
void AppendEntry(std::string& out, int32_t a, int32_t b) {
    out += std::to_string(a);
    out += '_';
    out += std::to_string(b);
}

}  // namespace

// ---- the single instance

ItemModel& ItemModel::GetInstance() {
    auto& slot = Slot();
    if (!slot) {
        // The log outlives the model, which may still log from its destructor's last write.
        (void)engine::Log::Captured();
        slot.reset(new ItemModel());
    }
    return *slot;
}

void ItemModel::ResetForTests() {
    auto& slot = Slot();
    if (slot) {
        slot->Shutdown();
        slot.reset();
    }
    sWriterPeriodMs = kWriterPeriodMs;
}

// The static value serves an instance built later; setting the period does not create one.
void ItemModel::SetWriterPeriodMs(int ms) {
    sWriterPeriodMs = ms;
    if (Slot()) {
        Slot()->mWriter.SetPeriodMs(ms);
    }
}

ItemModel::ItemModel() {
    // The player record sets its day values when it starts; it must do so before the
    // file's values are put over them.
    (void)RuntimeParam::GetInstance();
    mLevelPath = engine::Paths::PersistentDataPath() + kFileName;
    SafeFile::RemoveLeftover(mLevelPath);
    ReadFileData();
    // Started last: the callback uses the path and the loaded texts through `this`, so both must
    // be in place before the thread can run.
    mWriter.Start(sWriterPeriodMs, [this](bool last) { ThreadSaveDate(last); });
}

// The writer's callback holds `this`, so it has to stop while the members it uses still exist.
ItemModel::~ItemModel() {
    Shutdown();
}

void ItemModel::Shutdown() {
    mWriter.Stop();
}

void ItemModel::RunWriterPassForTests() {
    mWriter.RunPassForTests();
}

// ---- reading (once, at construction)

void ItemModel::ReadFileData() {
    std::string bytes;
    std::string error;
    if (!SafeFile::ReadOrCreate(mLevelPath, &bytes, &error)) {
        engine::Log::Error("ReadFileData faild:" + error);
        // A failed read leaves the empty texts, score "0" and mode 0, and RuntimeParam keeps the
        // values it started with.
        return;
    }
    FileContent content = ParseRecord(SafeFile::DecodeUtf8(bytes), engine::Clock::UtcNow().year,
                                      DailyDate::CalendarFirstYear());
    const Record& r = content.record;
    std::lock_guard lock(mMutex);
    // Each group of fields is restored whole or not at all. With nine fields the texts, the mode
    // and the target values come back, but the selected date stays as the player record set it.
    if (content.fieldCount >= 3) {
        mItemData = r.itemData;
        mItemConnectData = r.itemConnectData;
        mScoreData = r.scoreData;
    }
    if (content.fieldCount >= 4) {
        mGameMode = r.gameMode;
        RuntimeParam::NowGameType = static_cast<GameType>(r.gameMode);
    }
    if (content.fieldCount >= 8) {
        RuntimeParam::dailyTargetNumber = r.daily.dailyTargetNumber;
        RuntimeParam::dailyTargetCount = r.daily.dailyTargetCount;
        RuntimeParam::dailyTargetIndex = r.daily.dailyTargetIndex;
        RuntimeParam::dailyNowCount = r.daily.dailyNowCount;
    }
    if (content.fieldCount >= 11) {
        RuntimeParam::selectYear = r.daily.selectYear;
        RuntimeParam::selectMonth = r.daily.selectMonth;
        RuntimeParam::selectDay = r.daily.selectDay;
    }
}

// Splitting on commas works because the pieces and links texts are built from numbers, '_' and
// '|'. The field indices here must match the order in FormatRecord.
ItemModel::FileContent ItemModel::ParseRecord(std::string_view text, int32_t utcYear,
                                              int32_t firstYear) {
    FileContent out;
    std::vector<std::string_view> f = textutil::Split(text, ',');
    out.fieldCount = f.size();
    Record& r = out.record;
    if (f.size() >= 3) {
        r.itemData = std::string(f[0]);
        r.itemConnectData = std::string(f[1]);
        r.scoreData = std::string(f[2]);
    }
    if (f.size() >= 4) {
        r.gameMode = ParseIntOrZero(f[3]);
    }
    if (f.size() >= 8) {
        r.daily.dailyTargetNumber = ParseIntOrZero(f[4]);
        r.daily.dailyTargetCount = ParseIntOrZero(f[5]);
        r.daily.dailyTargetIndex = ParseIntOrZero(f[6]);
        r.daily.dailyNowCount = ParseIntOrZero(f[7]);
    }
    if (f.size() >= 11) {
        int32_t year = ParseIntOrZero(f[8]);
        // Only a year the calendar cannot show is replaced: a continued game of a day of 2020
        // (which the calendar reaches) marks that day, not the same date in this year.
        r.daily.selectYear = year < firstYear ? utcYear : year;
        // A month that does not parse reads as 0 and becomes 1, and 13 becomes 12; the day is
        // bounded the same way.
        r.daily.selectMonth = std::clamp(ParseIntOrZero(f[9]), 1, 12);
        r.daily.selectDay = std::clamp(ParseIntOrZero(f[10]), 1, 31);
    }
    return out;
}

int32_t ItemModel::ParseIntOrZero(std::string_view t) {
    return textutil::ParseIntOrZero(t);
}

// ---- the game thread's side

void ItemModel::SetItems(std::vector<Item*>* items) {
    mItems = items;
}

// Copies the values at request time, so the writer thread does not read RuntimeParam while the
// game changes it.
ItemModel::DailyValues ItemModel::CurrentDailyValues() {
    DailyValues d;
    d.dailyTargetNumber = RuntimeParam::dailyTargetNumber;
    d.dailyTargetCount = RuntimeParam::dailyTargetCount;
    d.dailyTargetIndex = RuntimeParam::dailyTargetIndex;
    d.dailyNowCount = RuntimeParam::dailyNowCount;
    d.selectYear = RuntimeParam::selectYear;
    d.selectMonth = RuntimeParam::selectMonth;
    d.selectDay = RuntimeParam::selectDay;
    return d;
}

void ItemModel::SaveItemData() {
    if (!RuntimeParam::GetInstance().TutorialOff()) {
        return;
    }
    if (RuntimeParam::IsDailyTargetMet()) {
        // A won daily game is over: were it saved, a kill would offer it again at the next
        // start and a later overflow would mark its task a second time.
        ClearItemData();
        return;
    }
    Request r;
    r.save = true;
    // Without an attached list the save still updates score, mode and daily values but keeps the
    // earlier pieces and links. An attached but empty list replaces them with empty texts.
    r.hasItems = mItems != nullptr;
    if (mItems != nullptr) {
        r.pieces = ReadPieces(*mItems);
    }
    r.score = RuntimeParam::GetInstance().NowScore;
    r.gameType = static_cast<int32_t>(RuntimeParam::NowGameType);
    r.daily = CurrentDailyValues();
    Queue(std::move(r));
}

void ItemModel::SaveItemRecords(std::vector<PieceRecord> pieces) {
    if (!RuntimeParam::GetInstance().TutorialOff()) {
        return;
    }
    Request r;
    r.save = true;
    // Set outright, so an empty vector saves an empty board rather than keeping the previous one.
    r.hasItems = true;
    r.pieces = std::move(pieces);
    r.score = RuntimeParam::GetInstance().NowScore;
    r.gameType = static_cast<int32_t>(RuntimeParam::NowGameType);
    r.daily = CurrentDailyValues();
    Queue(std::move(r));
}

// The game type is left unset because a clear does not use it: the file keeps the mode of the last
// save. The daily values are still written.
void ItemModel::ClearItemData() {
    Request r;
    r.save = false;
    r.daily = CurrentDailyValues();
    Queue(std::move(r));
}

void ItemModel::Queue(Request request) {
    std::lock_guard lock(mMutex);
    QueueLocked(std::move(request));
}

// The caller must hold mMutex. The writer queues through here from inside its own pass, where
// Queue would lock the same non-recursive mutex again. A save followed by a clear before the next
// pass leaves just the clear.
void ItemModel::QueueLocked(Request request) {
    mIsSaveArray.clear();
    mIsSaveArray.push_back(std::move(request));
}

// Judges the text last loaded or applied by the writer; a request still waiting shows in
// PendingRequest instead.
bool ItemModel::CheckHaveLastBoard() const {
    std::lock_guard lock(mMutex);
    return HasBoard(mItemData);
}

int32_t ItemModel::LastScore() const {
    std::lock_guard lock(mMutex);
    // "-5" gives 0 and "2000000000" gives 1073741824.
    return std::clamp(ParseIntOrZero(mScoreData), 0, kHighestScore);
}

// Returns a copy, since the writer may change the member as soon as the lock is gone.
std::string ItemModel::LastItemData() const {
    std::lock_guard lock(mMutex);
    return mItemData;
}

std::string ItemModel::LastItemConnect() const {
    std::lock_guard lock(mMutex);
    return mItemConnectData;
}

int32_t ItemModel::GameMode() const {
    std::lock_guard lock(mMutex);
    return mGameMode;
}

std::optional<bool> ItemModel::PendingRequest() const {
    std::lock_guard lock(mMutex);
    if (mIsSaveArray.empty()) {
        return std::nullopt;
    }
    return mIsSaveArray.back().save;
}

bool ItemModel::HasUnwrittenRecord() const {
    std::lock_guard lock(mMutex);
    return mUnwritten.has_value();
}

// One entry without '_' rejects the whole text: "3_2|4_8" passes, "3_2|4" does not. The numbers
// themselves are not checked.
bool ItemModel::HasBoard(std::string_view itemData) {
    for (std::string_view entry : textutil::Split(itemData, '|')) {
        if (entry.find('_') == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

// ---- the writer's side

void ItemModel::ThreadSaveDate(bool last) {
    std::unique_lock lock(mMutex);
    // At the last pass a clear queued by a failed links text still gets its write.
    for (int round = 0; round < (last ? 2 : 1); ++round) {
        if (!mIsSaveArray.empty()) {
            Request r = std::move(mIsSaveArray.back());
            mIsSaveArray.clear();
            // Replaces a text whose write failed earlier. Nothing is lost by that, as each record
            // holds all eleven fields.
            mUnwritten = ApplyLocked(r);
        }
        if (!mUnwritten) {
            return;
        }
        // Written from a copy, so mUnwritten stays in place until the write is known to have
        // succeeded. A request queued during the write waits in mIsSaveArray for the next round or
        // pass.
        std::string text = *mUnwritten;
        lock.unlock();
        bool ok = SaveDataToFile(text);
        lock.lock();
        // Only the writer sets mUnwritten, so it still holds `text` here; a failed write
        // stays for the next wake-up unless a newer request replaces it.
        if (ok) {
            mUnwritten.reset();
        }
    }
}

// Runs with mMutex held. The members change before the file does, so the getters show the new
// state even if the write then fails.
std::string ItemModel::ApplyLocked(const Request& r) {
    if (r.save) {
        SaveItemStr(r);
        SaveItemConnectStr(r);
        mScoreData = std::to_string(r.score);
    } else {
        mItemData.clear();
        mItemConnectData.clear();
        mScoreData = "0";
    }
    Record rec;
    rec.itemData = mItemData;
    rec.itemConnectData = mItemConnectData;
    rec.scoreData = mScoreData;
    rec.gameMode = mGameMode;
    rec.daily = r.daily;
    return FormatRecord(rec);
}

void ItemModel::SaveItemStr(const Request& r) {
    // Set before the hasItems check, so a save without a list still records the current mode.
    mGameMode = r.gameType;
    if (!r.hasItems) {
        return;
    }
    mItemData = BuildItemText(r.pieces);
}

void ItemModel::SaveItemConnectStr(const Request& r) {
    if (!r.hasItems) {
        return;
    }
    // Emptied first, so that if building throws, the links of an earlier board do not stay beside
    // the new pieces.
    mItemConnectData.clear();
    try {
        mItemConnectData = BuildConnectText(r.pieces);
    } catch (const std::exception&) {
        // This write goes ahead without links; the next pass forgets the board.
        Request clear;
        // `save` keeps its default of false, which makes this a clear. It displaces no newer
        // request: the queue was emptied under the same lock, which is still held.
        clear.daily = r.daily;
        QueueLocked(std::move(clear));
    }
}

// Called without mMutex; mLevelPath is set before the writer starts and not changed afterwards.
bool ItemModel::SaveDataToFile(const std::string& text) {
    std::string error;
    if (!SafeFile::Replace(mLevelPath, text, &error)) {
        engine::Log::Error("SaveDataToFile faild:" + error);
        return false;
    }
    return true;
}

// ---- the texts

std::vector<ItemModel::PieceRecord> ItemModel::ReadPieces(const std::vector<Item*>& items) {
    auto pos = [](const Item* other) { return other != nullptr ? other->PosIndex() : kNoLink; };
    std::vector<PieceRecord> out;
    out.reserve(items.size());
    for (const Item* item : items) {
        if (item == nullptr) {
            continue;
        }
        PieceRecord p;
        p.posIndex = item->PosIndex();
        p.number = item->Number();
        p.links = {pos(item->ItemUp), pos(item->ItemDown), pos(item->ItemLeft),
                   pos(item->ItemRight)};
        out.push_back(p);
    }
    return out;
}

// Pieces 2 at position 3 and 8 at position 4 give "3_2|4_8".
std::string ItemModel::BuildItemText(const std::vector<PieceRecord>& pieces) {
    std::string text;
    text.reserve(pieces.size() * 20);
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            text += '|';
        }
        AppendEntry(text, pieces[i].posIndex, pieces[i].number);
    }
    return text;
}

// With pieces at 3 and 4 linked to each other, 3 comes first and emits "3_4"; when 4 then names 3,
// the key is already known and nothing is added. A link recorded on one side alone is still
// emitted.
std::string ItemModel::BuildConnectText(const std::vector<PieceRecord>& pieces) {
    // Each piece's partners under its position, in list order; a later piece on an
    // already-seen position adds nothing.
    std::vector<std::pair<int32_t, std::vector<int32_t>>> connectIndex;
    std::unordered_set<int32_t> seen;
    for (const PieceRecord& p : pieces) {
        if (!seen.insert(p.posIndex).second) {
            continue;
        }
        std::vector<int32_t> partners;
        for (int32_t q : p.links) {
            if (q != kNoLink) {
                partners.push_back(q);
            }
        }
        connectIndex.emplace_back(p.posIndex, std::move(partners));
    }
    // Pairs emitted so far, in either orientation (the two ends, smaller first).
    std::unordered_set<uint64_t> emitted;
    auto key = [](int32_t a, int32_t b) {
        // Ordering the ends gives (3,4) and (4,3) one key. The unsigned casts keep a negative
        // position from sign-extending over the other half of the 64 bits.
        auto lo = static_cast<uint32_t>(std::min(a, b));
        auto hi = static_cast<uint32_t>(std::max(a, b));
        return (static_cast<uint64_t>(lo) << 32) | hi;
    };
    std::string text;
    text.reserve(pieces.size() * 20);
    for (const auto& [p, partners] : connectIndex) {
        for (int32_t q : partners) {
            if (!emitted.insert(key(p, q)).second) {
                continue;
            }
            AppendEntry(text, p, q);
            text += '|';
        }
    }
    // Every pair was followed by '|', so the last one is removed; without any pair there is
    // nothing to remove, and pop_back on an empty string is undefined.
    if (!text.empty()) {
        text.pop_back();
    }
    return text;
}

// All eleven fields are written even after a clear, when the text begins ",,0,". Pieces "3_2|4_8",
// links "3_4", score 10 and mode 1 begin "3_2|4_8,3_4,10,1,", followed by the seven daily values.
std::string ItemModel::FormatRecord(const Record& r) {
    std::string out;
    out.reserve(r.itemData.size() + r.itemConnectData.size() + 96);
    out += r.itemData;
    out += ',';
    out += r.itemConnectData;
    out += ',';
    out += r.scoreData;
    for (int32_t v :
         {r.gameMode, r.daily.dailyTargetNumber, r.daily.dailyTargetCount, r.daily.dailyTargetIndex,
          r.daily.dailyNowCount, r.daily.selectYear, r.daily.selectMonth, r.daily.selectDay}) {
        out += ',';
        out += std::to_string(v);
    }
    return out;
}
