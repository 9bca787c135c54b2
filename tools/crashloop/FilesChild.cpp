// The crash loop's child: keeps changing the saved board and the calendar, with short
// writer periods, until it is killed. Before each request it prints the digest of the
// file content that the request must produce ("B <hex>" for the board, "D <hex>" for the
// calendar), so that the parent knows every state that may be on disk. At start it checks
// that both models read back exactly what the files hold ("E <what>" when not).
//
//   plonkit_files_child <persistent folder> <writer period ms> <seed>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CrashLoop.h"
#include "board_model/ItemModel.h"
#include "daily/DailyDate.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "record/GameType.h"
#include "record/RuntimeParam.h"

namespace {

// One write per line: a kill can never cut a line short in the pipe.
void Say(char kind, const std::string& text) {
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%c %016llx\n", kind,
                          static_cast<unsigned long long>(crashloop::Digest(text)));
    (void)!write(STDOUT_FILENO, buf, static_cast<size_t>(n));
}

void Fail(const std::string& what) {
    std::string line = "E " + what + "\n";
    (void)!write(STDOUT_FILENO, line.data(), line.size());
    std::_Exit(3);
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

ItemModel::DailyValues CurrentDaily() {
    return {RuntimeParam::dailyTargetNumber, RuntimeParam::dailyTargetCount,
            RuntimeParam::dailyTargetIndex,  RuntimeParam::dailyNowCount,
            RuntimeParam::selectYear,        RuntimeParam::selectMonth,
            RuntimeParam::selectDay};
}

// A random board: distinct cells, numbers of every kind, some links between neighbours.
std::vector<ItemModel::PieceRecord> RandomBoard(std::mt19937& rng) {
    std::vector<int> cells(48);
    for (int i = 0; i < 48; ++i) {
        cells[static_cast<size_t>(i)] = i;
    }
    std::shuffle(cells.begin(), cells.end(), rng);
    const int count = std::uniform_int_distribution<int>(0, 40)(rng);
    std::vector<ItemModel::PieceRecord> pieces;
    std::vector<int> at(48, -1);  // cell -> index in pieces
    for (int i = 0; i < count; ++i) {
        ItemModel::PieceRecord p;
        p.posIndex = cells[static_cast<size_t>(i)];
        int kind = std::uniform_int_distribution<int>(0, 19)(rng);
        p.number = kind == 0   ? 100
                   : kind == 1 ? -10
                               : std::uniform_int_distribution<int>(1, 25)(rng);
        at[static_cast<size_t>(p.posIndex)] = static_cast<int>(pieces.size());
        pieces.push_back(p);
    }
    for (auto& p : pieces) {
        const int right = p.posIndex % 6 < 5 ? p.posIndex + 1 : -1;
        const int up = p.posIndex + 6 < 48 ? p.posIndex + 6 : -1;
        if (right >= 0 && at[static_cast<size_t>(right)] >= 0 && rng() % 4 == 0) {
            p.links[3] = right;
            pieces[static_cast<size_t>(at[static_cast<size_t>(right)])].links[2] = p.posIndex;
        }
        if (up >= 0 && at[static_cast<size_t>(up)] >= 0 && rng() % 4 == 0) {
            p.links[0] = up;
            pieces[static_cast<size_t>(at[static_cast<size_t>(up)])].links[1] = p.posIndex;
        }
    }
    return pieces;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <persistent folder> <writer period ms> <seed>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const int period = std::atoi(argv[2]);
    std::mt19937 rng(static_cast<uint32_t>(std::strtoull(argv[3], nullptr, 10)));
    engine::Log::SetEcho(false);
    engine::Paths::SetPersistentDataPath(folder);

    RuntimeParam& rp = RuntimeParam::GetInstance();
    rp.SetTutorialOff(true);
    const std::string boardBefore = ReadAll(folder + ItemModel::kFileName);
    const std::string dailyBefore = ReadAll(folder + DailyDate::kFileName);

    ItemModel::SetWriterPeriodMs(period);
    ItemModel& model = ItemModel::GetInstance();
    auto calendar = std::make_unique<DailyDate>(period);

    // What was read must be exactly what is on disk.
    if (!boardBefore.empty()) {
        ItemModel::Record r{model.LastItemData(), model.LastItemConnect(),
                            std::to_string(model.LastScore()), model.GameMode(), CurrentDaily()};
        if (ItemModel::FormatRecord(r) != boardBefore) {
            Fail("board read back differs: " + ItemModel::FormatRecord(r));
        }
    }
    DailyDate::Records mirror;
    DailyDate::ParseText(dailyBefore, &mirror);
    if (calendar->FileText() != dailyBefore) {
        Fail("calendar read back differs");
    }

    std::uniform_int_distribution<int> dayIndex(0, 4 * 365);
    for (uint64_t step = 0;; ++step) {
        const int what = std::uniform_int_distribution<int>(0, 9)(rng);
        if (what < 5) {
            // Save a new board with new values of the game in progress.
            std::vector<ItemModel::PieceRecord> pieces = RandomBoard(rng);
            rp.NowScore = static_cast<int>(rng() % 100000);
            RuntimeParam::NowGameType = rng() % 2 ? GameType::DailyChallenge : GameType::Normal;
            RuntimeParam::dailyTargetNumber = static_cast<int>(rng() % 40);
            RuntimeParam::dailyTargetCount = static_cast<int>(rng() % 6);
            RuntimeParam::dailyTargetIndex = static_cast<int>(rng() % 6);
            RuntimeParam::dailyNowCount = static_cast<int>(rng() % 6);
            RuntimeParam::selectYear = 2021 + static_cast<int>(rng() % 10);
            RuntimeParam::selectMonth = 1 + static_cast<int>(rng() % 12);
            RuntimeParam::selectDay = 1 + static_cast<int>(rng() % 31);
            ItemModel::Record r{ItemModel::BuildItemText(pieces),
                                ItemModel::BuildConnectText(pieces), std::to_string(rp.NowScore),
                                static_cast<int32_t>(RuntimeParam::NowGameType), CurrentDaily()};
            Say('B', ItemModel::FormatRecord(r));
            model.SaveItemRecords(std::move(pieces));
        } else if (what < 6) {
            // A clear keeps the mode of the last save the writer took, which may be either.
            for (int32_t mode : {0, 1}) {
                Say('B', ItemModel::FormatRecord({"", "", "0", mode, CurrentDaily()}));
            }
            model.ClearItemData();
        } else {
            // Mark a task of some day of four years done.
            using namespace std::chrono;
            year_month_day d{sys_days{2024y / January / 1} + days{dayIndex(rng)}};
            const int y = static_cast<int>(d.year());
            const int m = static_cast<int>(static_cast<unsigned>(d.month()));
            const int dd = static_cast<int>(static_cast<unsigned>(d.day()));
            const int task = std::uniform_int_distribution<int>(1, 6)(rng);
            const int32_t key = DailyDate::DayKey(y, m, dd);
            auto it = std::find_if(mirror.begin(), mirror.end(),
                                   [&](const auto& e) { return e.first == key; });
            if (it == mirror.end()) {
                mirror.emplace_back(key, DailyDateItem(key));
                it = mirror.end() - 1;
            }
            it->second.TaskIsComplete[static_cast<size_t>(task - 1)] = 1;
            const std::string text = DailyDate::BuildText(mirror);
            Say('D', text);
            calendar->SetDayDate(y, m, dd, task);
            if (calendar->FileText() != text) {
                Fail("calendar differs from the mirror after SetDayDate");
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 1500));
    }
}
