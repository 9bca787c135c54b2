/*
 * Works out which consent button the player pressed and reports it to analytics once.
 * HandleGDPRAbout is the entry: it stops if the stored flag is 1 or the string is empty, otherwise
 * String2Unicode expands the core part into a text of '0' and '1' and SendPrivacyEvent lets
 * Evaluate choose the button. The flag is written as the last step, so an exception on the way
 * leaves the report open for a later call.
 */
#include "GDPRTcfTools.h"

#include <array>
#include <cstdint>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/bridge/NativeBridge.h"
#include "engine/store/KeyValueStore.h"
#include "record/UserData.h"
#include "services/SDKManager.h"
#include "services/TzSDK.h"

namespace {

// The bits tested for "Accept All", in the order they are tested (179 is not looked at).
constexpr auto kAcceptAllBits = [] {
    // The size is the sum of the groups filled below: 140, then 152 to 161, then 177 and 178, then
    // 180 to 185, 19 in all. Too small a size fails to compile, because the array is filled in a
    // constant expression; too large a size leaves zeros at the end, and bit 0 would be tested as
    // well.
    std::array<int, 1 + 10 + 2 + 6> bits{};
    size_t n = 0;
    bits[n++] = 140;
    for (int b = 152; b <= 161; ++b) {
        bits[n++] = b;
    }
    bits[n++] = 177;
    bits[n++] = 178;
    for (int b = 180; b <= 185; ++b) {
        bits[n++] = b;
    }
    return bits;
}();

int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

// Plain Base64 of a length that is a multiple of 4, '=' only as the last one or two.
std::string DecodeBase64(std::string_view s) {
    std::string out;
    out.reserve(s.size() / 4 * 3);
    for (size_t i = 0; i < s.size(); i += 4) {
        const bool last = i + 4 == s.size();
        int v[4];
        int pads = 0;
        for (size_t k = 0; k < 4; ++k) {
            char c = s[i + k];
            if (c == '=' && last && k >= 2) {
                v[k] = 0;
                ++pads;
                continue;
            }
            // A '=' in one of the first two places, or before the last group, also ends up here
            // and gets -1 from Sextet.
            v[k] = pads == 0 ? Sextet(c) : -1;  // nothing but padding after padding
            if (v[k] < 0) {
                throw std::invalid_argument("the consent string is not Base64 (at byte " +
                                            std::to_string(i + k) + ")");
            }
        }
        // Four 6-bit values form one 24-bit word, cut into three bytes. "TWFu" gives 19, 22, 5, 46
        // and so "Man"; "TQ==" has two pads, so only the first byte, 'M', is kept.
        uint32_t word = (static_cast<uint32_t>(v[0]) << 18) | (static_cast<uint32_t>(v[1]) << 12) |
                        (static_cast<uint32_t>(v[2]) << 6) | static_cast<uint32_t>(v[3]);
        out += static_cast<char>((word >> 16) & 0xFF);
        if (pads < 2) {
            out += static_cast<char>((word >> 8) & 0xFF);
        }
        if (pads < 1) {
            out += static_cast<char>(word & 0xFF);
        }
    }
    return out;
}

bool BitIsOne(std::string_view bits, int position) {
    if (position < 0 || static_cast<size_t>(position) >= bits.size()) {
        throw std::out_of_range("the consent string ends at bit " + std::to_string(bits.size()) +
                                ", before bit " + std::to_string(position));
    }
    return bits[static_cast<size_t>(position)] == '1';
}

}  // namespace

GDPRTcfTools& GDPRTcfTools::GetInstance() {
    static GDPRTcfTools instance;
    return instance;
}

void GDPRTcfTools::HandleGDPRAbout() {
    if (engine::KeyValueStore::Get().GetInt(UserData::KeyGDPRTcfHaveSend, 0) == 1) {
        return;
    }
    std::string tcf = GetTcfString();
    if (tcf.empty()) {
        return;
    }
    SendPrivacyEvent(String2Unicode(tcf));
}

std::string GDPRTcfTools::GetTcfString() {
    return engine::ResultText(engine::NativeBridge::Call(kJavaClass, kGetTcfString));
}

std::string GDPRTcfTools::String2Unicode(std::string_view text) {
    // Without a '.' find returns npos and the whole text is taken.
    std::string b64(text.substr(0, text.find('.')));
    for (char& c : b64) {
        if (c == '_') {
            c = '/';
        } else if (c == '-') {
            c = '+';
        }
    }
    // A remainder of 2 gets two pads and a remainder of 3 gets one. A remainder of 1 would get
    // three, and DecodeBase64 refuses the first of them.
    while (b64.size() % 4 != 0) {
        b64 += '=';
    }
    const std::string bytes = DecodeBase64(b64);
    std::string bits;
    bits.reserve(bytes.size() * 8);
    for (char byte : bytes) {
        const auto u = static_cast<unsigned char>(byte);
        for (int b = 7; b >= 0; --b) {
            bits += ((u >> b) & 1u) != 0 ? '1' : '0';
        }
    }
    return bits;
}

GDPRTcfTools::Choice GDPRTcfTools::Evaluate(std::string_view bits) {
    // The two bits form a number from 0 to 3. Only 1 (high 0, low 1) means "Continue"; 0, 2 and 3
    // all go on to the bit list.
    const int kind = (BitIsOne(bits, kKindHighBit) ? 2 : 0) + (BitIsOne(bits, kKindLowBit) ? 1 : 0);
    if (kind == 1) {
        return {"Continue", -1};
    }
    for (int position : kAcceptAllBits) {
        if (!BitIsOne(bits, position)) {
            return {"Confirm choice", position};
        }
    }
    return {"Accept All", -1};
}

void GDPRTcfTools::SendPrivacyEvent(const std::string& bits) {
    Choice choice = Evaluate(bits);
    if (choice.firstZeroBit >= 0) {
        engine::Log::Info("GDPR TCF: bit " + std::to_string(choice.firstZeroBit) + " is 0");
    }
    TzSDK::TGAEvent("gga_GDPR_TCF", SDKManager::BuildProperties(SDKManager::Props{"button"},
                                                                SDKManager::Props{choice.button}));
    engine::KeyValueStore::Get().SetInt(UserData::KeyGDPRTcfHaveSend, 1);
}
