// Fuzz target: answers of the native side with any method names and arguments, delivered
// to the receiver as the frame loop does. Nothing may crash, and no answer may make the
// game call the SDK for anything but what the callbacks do (user properties, the banner,
// the consent answer's read of the stored consent string).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>

#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/bridge/NativeBridge.h"
#include "engine/bridge/RecordingBackend.h"
#include "engine/scene/World.h"
#include "record/RuntimeParam.h"
#include "services/MySdkTool.h"

namespace {

// The callbacks' names, so that the fuzzer reaches them often.
const char* const kMethods[] = {
    "OnBigAdStartCallBack",
    "OnBigAdCloseCallBack",
    "OnAdClickCallBack",
    "OnRewardedVideoFinishCallBack",
    "OnRewardedVideoFailCallBack",
    "OnBannerShowCallBack",
    "OnBannerFailedCallBack",
    "OnShowGDPRDialogCallBack",
    "OnGetGameCenterScoresCallBack",
    "HomeCallBack",
};

engine::RecordingBackend* Setup() {
    engine::Log::SetEcho(false);
    auto rec = std::make_unique<engine::RecordingBackend>();
    engine::RecordingBackend* r = rec.get();
    engine::NativeBridge::SetBackend(std::move(rec));
    RuntimeParam::GetInstance();
    engine::World::Get().CreateRoot("MySdkTool")->AddComponent<MySdkTool>();
    engine::Application::Frame();      // the tool starts
    engine::Application::Frame(6.0f);  // past the record's delayed login event
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::RecordingBackend* rec = Setup();
    rec->Clear();
    // Records: [selector][receiver flag][length][bytes...] repeated.
    size_t i = 0;
    while (i + 3 <= size) {
        uint8_t selector = data[i];
        bool toTool = (data[i + 1] & 1) == 0;
        size_t len = data[i + 2];
        i += 3;
        std::string bytes(reinterpret_cast<const char*>(data + i), std::min(len, size - i));
        i += bytes.size();
        std::string method = selector < 200 ? kMethods[selector % std::size(kMethods)] : bytes;
        std::optional<std::string> arg;
        if (selector % 3 != 0) {
            arg = bytes;
        }
        engine::NativeBridge::SendAnswer(toTool ? "MySdkTool" : bytes, method, arg);
    }
    engine::Application::Frame();
    static const std::set<std::string> allowed = {"setTGUP", "shB", "gGCTSc", "gPySc",
                                                  "getTcfString"};
    for (const auto& c : rec->Calls()) {
        if (allowed.count(c.method) == 0) {
            std::fprintf(stderr, "unexpected SDK call %s\n", c.method.c_str());
            __builtin_trap();
        }
    }
    engine::Log::ClearRecent();
    return 0;
}
