// Fuzz target: the consent string the SDK's consent dialog stored, with any bytes, through
// the decoder, the bit test and the whole report. The bits are only '0' and '1', eight per
// decoded byte; the button agrees with the bits; and the report is either sent and
// remembered, or fails with an exception (as the consent answer logs it), sends nothing
// and leaves "GDPR_TCF_HAVE_SEND" at 0.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/bridge/NativeBridge.h"
#include "engine/bridge/RecordingBackend.h"
#include "engine/store/KeyValueStore.h"
#include "record/UserData.h"
#include "services/GDPRTcfTools.h"

namespace {

void Check(bool ok) {
    if (!ok) {
        __builtin_trap();
    }
}

bool IsTested(int bit) {
    return bit == 140 || (bit >= 152 && bit <= 161) || bit == 177 || bit == 178 ||
           (bit >= 180 && bit <= 185);
}

engine::RecordingBackend* Setup() {
    engine::Log::SetEcho(false);
    auto rec = std::make_unique<engine::RecordingBackend>();
    engine::RecordingBackend* r = rec.get();
    engine::NativeBridge::SetBackend(std::move(rec));
    return r;  // the store stays in memory: nothing of it needs a file here
}

// The decoder and the bit test on their own.
void Decode(const std::string& tcf) {
    std::string bits;
    try {
        bits = GDPRTcfTools::String2Unicode(tcf);
    } catch (const std::invalid_argument&) {
        return;
    }
    Check(bits.size() % 8 == 0);
    Check(bits.find_first_not_of("01") == std::string::npos);
    const std::string_view core = std::string_view(tcf).substr(0, tcf.find('.'));
    Check(bits.size() / 8 <= core.size());  // Base64 never grows
    GDPRTcfTools::Choice c;
    try {
        c = GDPRTcfTools::Evaluate(bits);
    } catch (const std::out_of_range&) {
        Check(bits.size() <= 185);  // only a string that ends before a tested bit
        return;
    }
    Check(bits.size() > 107);
    const bool kindOne = bits[106] == '0' && bits[107] == '1';
    if (c.button == "Continue") {
        Check(kindOne && c.firstZeroBit == -1);
    } else if (c.button == "Confirm choice") {
        Check(!kindOne && IsTested(c.firstZeroBit) && bits[size_t(c.firstZeroBit)] == '0');
        for (int b = 0; b < c.firstZeroBit; ++b) {
            Check(!IsTested(b) || bits[size_t(b)] == '1');  // the first failing bit
        }
    } else {
        Check(c.button == "Accept All" && !kindOne && c.firstZeroBit == -1);
        for (int b = 0; b <= 185; ++b) {
            Check(!IsTested(b) || bits[size_t(b)] == '1');
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::RecordingBackend* rec = Setup();
    const std::string tcf(reinterpret_cast<const char*>(data), size);
    Decode(tcf);

    // The whole report, as the consent answer runs it.
    rec->Clear();
    rec->Script(GDPRTcfTools::kGetTcfString, engine::BridgeResult{tcf});
    engine::KeyValueStore& store = engine::KeyValueStore::Get();
    store.SetInt(UserData::KeyGDPRTcfHaveSend, 0);
    bool failed = false;
    try {
        GDPRTcfTools::GetInstance().HandleGDPRAbout();
    } catch (const std::exception&) {
        failed = true;
    }
    const size_t sent = rec->CountOf("TGE");
    Check(sent <= 1);
    Check(store.GetInt(UserData::KeyGDPRTcfHaveSend, 0) == (sent == 1 ? 1 : 0));
    Check(!failed || sent == 0);
    Check(!tcf.empty() || sent == 0);
    // Once sent, never again.
    if (sent == 1) {
        GDPRTcfTools::GetInstance().HandleGDPRAbout();
        Check(rec->CountOf("TGE") == 1);
    }
    engine::Log::ClearRecent();
    return 0;
}
