#pragma once
// The consent-string report: reads the IAB TCF v2 string that the SDK's consent dialog
// stored, works out which kind of choice the player made there and sends it to analytics,
// once per installation ("GDPR_TCF_HAVE_SEND" = 1 once sent).
//
// Failures (a failing native call, a string that is not Base64, bits that end before a
// position the test needs) throw; the consent answer logs them as "gdpr tcf exception:",
// nothing is sent and the flag stays 0, so the next answer tries again.
#include <string>
#include <string_view>

#include "services/SdkCodes.h"

class GDPRTcfTools {
  public:
    // The native helper whose static "getTcfString" returns the stored consent string.
    static constexpr const char* kJavaClass = kGdprTcfJavaClass;
    static constexpr const char* kGetTcfString = GdprTcfMethod::getTcfString;

    // Positions of the core string that the report reads.
    static constexpr int kKindHighBit = 106;
    static constexpr int kKindLowBit = 107;

    static GDPRTcfTools& GetInstance();

    // The whole report: stops when already sent or when there is no consent string.
    void HandleGDPRAbout();
    // The stored consent string (empty when there is none).
    std::string GetTcfString();
    // The core string's bits: the part before the first '.', URL-safe Base64 turned into
    // plain Base64 and padded, decoded, each byte as 8 digits '0'/'1', most significant
    // first. Throws std::invalid_argument when that is not Base64.
    static std::string String2Unicode(std::string_view text);
    // Evaluates the bits and sends "gga_GDPR_TCF" with the button, then stores the flag.
    void SendPrivacyEvent(const std::string& bits);

    // Which button the bits stand for, and the first tested bit that was 0 (-1: none).
    // Throws std::out_of_range when the bits end before a position the test reaches.
    struct Choice {
        std::string button;
        int firstZeroBit = -1;
    };
    static Choice Evaluate(std::string_view bits);
};
