/*
 * Gathers what the game fixes at compile time: the texts that name values in the key-value store,
 * and the numbers that shape the board and the pace of play. Small helpers turn a position index
 * into a row and a column and back, and RuntimeParam sizes its table of cell centres from
 * CellCount. Static constexpr members are implicitly inline, so the header can be included
 * anywhere without a separate definition.
 */
#pragma once
// The store's key names and the game's tuning constants.

class UserData {
  public:
    // ---- store keys
    static constexpr const char* KeyBestScore = "best";
    // A stored value is found by the exact text of its key. Editing a text, even just its
    // spelling, leaves the value already saved on a device unreachable under the new one.
    static constexpr const char* KeyPlayCount = "playcount";
    static constexpr const char* KeyGameTime = "qwdsffgjgfrjs";
    static constexpr const char* KeyEveryGameTime = "qwewqeqweqweq";
    static constexpr const char* KeyTutorial = "turorial";
    static constexpr const char* KeySound = "sound";
    static constexpr const char* KeyShake = "shake";
    static constexpr const char* KeyRate = "rate";
    static constexpr const char* KeyBestNumber = "bestNumber";
    static constexpr const char* KeyNow20Count = "qweqwenwqeqweoqweqwew20";
    static constexpr const char* KeyBest20Count = "qweqwbqweqweeqweqweqwest20";
    static constexpr const char* KeyDayCount = "dayCo";
    static constexpr const char* KeyLastDay = "lastday";
    static constexpr const char* KeyFirstDay = "qfqiqrqwsetrdtayy";
    static constexpr const char* KeyOpenAppCount = "openappcount";
    // This whole text is also the start of the next two keys, which add only a digit, so the three
    // must stay distinct to the last character.
    static constexpr const char* KeyAllAdShowCount = "aqzdcrfjklcijk";
    static constexpr const char* KeyAllVideoShowSucCount = "aqzdcrfjklcijk1";
    static constexpr const char* KeyAllVideoShowFailCount = "aqzdcrfjklcijk2";
    static constexpr const char* KeyContinueLastGameCount = "weqwasdzxvasfwe";
    static constexpr const char* KeyReviveVideoCount = "rujnhbgfuilyktje";
    static constexpr const char* KeyCoverageBannerShould = "wqedsfdhweqtdfg1";
    static constexpr const char* KeyCoverageBannerShow = "wqedsfdhweqtdfg2";
    static constexpr const char* KeyCoverageInterShould = "wqedsfdhweqtdfg3";
    static constexpr const char* KeyCoverageInterShow = "wqedsfdhweqtdfg4";
    static constexpr const char* KeyCoverageVideoShould = "wqedsfdhweqtdfg5";
    static constexpr const char* KeyCoverageVideoShow = "wqedsfdhweqtdfg6";
    // Starts with the complete text of KeyCoverageBannerShow; a lookup or clean-up by prefix would
    // mix the two values.
    static constexpr const char* KeyRandomTest = "wqedsfdhweqtdfg2sdkbgksdg1";
    static constexpr const char* KeyNowContinueCount = "mqweqweqowqweontqweinueqwouqwent";
    static constexpr const char* KeyFirstUsedProp1 = "asdfqggaasgagusdasepraosadp1";
    static constexpr const char* KeyDailyStartTutorial =
        "aailyCdasdfghdfadfglldfedfgsadasdsafhdhdh";
    static constexpr const char* KeyDailyIsUnlock = "aailyCdasdasdadgsdgldfedfgndfggefasgsfhdhdh";
    static constexpr const char* KeyDailyIsSecondPushChangeUI = "masdDafdsagdfidfgldfgyIdfgsSdfg";
    static constexpr const char* KeyDailyTimeEvent = "safasoignmofrehnteohpnaoanfgosndgh";
    static constexpr const char* KeyDailyStartCount = "sadnadsgisdnghidfsnhidnfhidsnh";
    static constexpr const char* KeyLastPlayDailyChallengeTime =
        "ndfhobneoihnetouihneroinghieobhoitbrw";
    static constexpr const char* KeyContinuousDailyChallengeDay = "ctvbyguhnijmokctfvygbuhnjm";
    static constexpr const char* KeyNowContinuousSuccessCount = "crtfvbgnhjmkafmgagnmangiad";
    static constexpr const char* KeyBestContinuousSuccessCount = "crtfvbgnhjmkafmgagnmangiadasd";
    static constexpr const char* KeyIsFirstMergeTo20 = "ftcnjmaksgnaoign";
    // 1 once the consent-string report has been sent (once per installation).
    static constexpr const char* KeyGDPRTcfHaveSend = "GDPR_TCF_HAVE_SEND";

    // ---- tuning
    static constexpr int FirstNumber = 5;
    // The board: position index = row * MaxCol + column, row 0 at the bottom, 0 to
    // CellCount - 1; the indices -MaxCol to -1 are the entering row below it (row -1).
    static constexpr int MaxCol = 6;
    static constexpr int MaxRow = 8;
    // 6 * 8 = 48 cells, so board indices run from 0 to 47.
    static constexpr int CellCount = MaxCol * MaxRow;
    static constexpr int TopRow = MaxRow - 1;
    // Negative indices need their own case because integer division truncates towards zero: -3 / 6
    // is 0, which would put the entering row on row 0. Index 15 gives row 2.
    static constexpr int RowOf(int index) { return index < 0 ? -1 : index / MaxCol; }
    // For the entering row, -6 maps to column 0 and -1 to column 5; a plain % would give 0 and -1.
    // An index below -6 is outside the range and yields a negative column.
    static constexpr int ColOf(int index) { return index < 0 ? index + MaxCol : index % MaxCol; }
    // Inverse of RowOf and ColOf: (2, 3) gives 15, and (-1, 0) gives -6, so it also holds for the
    // entering row. It checks no bounds: (0, 6) gives 6, the index of (1, 0).
    static constexpr int IndexOf(int row, int col) { return row * MaxCol + col; }
    // Test row and column here before calling IndexOf for a neighbour, since a column past the
    // edge would otherwise become a valid index in another row. The entering row counts as off the
    // board.
    static constexpr bool IsOnBoard(int row, int col) {
        return row >= 0 && row < MaxRow && col >= 0 && col < MaxCol;
    }
    static constexpr int NormalProgressTime = 13;
    static constexpr int PropPercent = 6;
    static constexpr int DailyChallengeTaskCount = 6;
    static constexpr float ContinueCountDown = 10.0f;
    static constexpr float LoadingTime = 5.0f;
    static constexpr float MoveSpeed = 140.0f;
    static constexpr float FalldownSpeed = 30.0f;
    static constexpr float CreateMoveSpeed = 7.0f;
    static constexpr float RainMoveSpeed = 20.0f;
    static constexpr float MetorTime = 0.05f;
    static constexpr float BgRainingTime = 120.0f;
    static constexpr float BgYHCTime = 480.0f;
    static constexpr float HomeUIShowTitleEffectSpace = 5.0f;
};
