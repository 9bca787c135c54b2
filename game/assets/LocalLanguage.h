#pragma once
// The localised text table: one column per language, chosen once at start-up from the
// device language; texts are handed out by number.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/jobs/Job.h"

enum class LanguageType : int32_t {
    English = 2,
    ChineseCN = 3,
    ChineseZN = 4,
    Portuguese = 5,
    Japanese = 6,
    Russian = 7,
};

class LocalLanguage {
  public:
    static inline std::vector<std::string> TxtArray;
    static inline bool IsLodingEnd = false;
    static inline LanguageType NowLanguage = LanguageType::English;

    // Chooses NowLanguage from the device language as the native SDK reports it (the
    // shell asks the services for it).
    static void BindLanguageType(std::string_view deviceLanguage);
    static LanguageType LanguageFor(std::string_view deviceLanguage);
    // Chooses the language, then reads "{streaming}/Txt/Local.txt" across frames; sets
    // IsLodingEnd when done.
    static engine::Job ReadLocalText(std::string deviceLanguage);
    // Splits and filters the table's text into the chosen column's texts.
    static std::vector<std::string> ParseTable(std::string_view text, LanguageType column);
    // The text of that number, or the empty text.
    static std::string GetStringById(int id);

    static void ResetForTests();
};
