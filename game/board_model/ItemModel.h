#pragma once
// The unfinished game on disk: the pieces, their links, the score, the game mode and
// the daily task with its date, as one line of text in "/qaszv.bytes". The game thread
// only queues requests (save the board / forget it); the model's writer thread wakes
// once a second, takes the newest request and writes the file.
#include <cstdint>
#include <string>
#include <vector>

class Item;

class ItemModel {
public:
    static ItemModel& GetInstance();
    // Tests: stops the writer and forgets the instance.
    static void ResetForTests();

    // The board's live list of pieces (attached once by the board).
    void SetItems(std::vector<Item*>* items);
    // Queues a save (only once the first-game tutorial is finished).
    void SaveItemData();
    // Queues a clear (always).
    void ClearItemData();
    bool CheckHaveLastBoard() const;
    int32_t LastScore() const;
    std::string LastItemData() const;
    std::string LastItemConnect() const;
};
