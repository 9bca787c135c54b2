/*
 * Passes calls from the engine to one installed backend and brings named answers back to scene
 * components. Calls run straight through to the backend and give an empty result when there is
 * none. Answers are queued under a mutex by SendAnswer and wait there until DispatchAnswers, on
 * the main thread, takes the whole queue and looks up a receiver for each. A generation number,
 * raised with each backend change, ties every NativeObject to the backend that made it.
 */
#include "NativeBridge.h"

#include <atomic>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

struct BridgeState {
    std::mutex mutex;  // guards `pending` and `dropped`
    std::deque<NativeAnswer> pending;
    size_t dropped = 0;
    // Set by SetBackend, or else by the first thread that asks OnMainThread.
    std::optional<std::thread::id> mainThread;
    std::function<void(const NativeAnswer&)> observer;  // set by tests before answers flow
    std::atomic<uint64_t> generation{1};                // changes with every backend
    // Last member: destroyed first, so a backend's own threads may still queue answers
    // while it shuts down.
    std::unique_ptr<NativeBridgeBackend> backend;
};

BridgeState& S() {
    static BridgeState s;
    return s;
}

bool OnMainThread() {
    BridgeState& s = S();
    if (!s.mainThread) {
        s.mainThread = std::this_thread::get_id();
    }
    return *s.mainThread == std::this_thread::get_id();
}

// An enabled handler of the node; `needActive`: only while the node shows.
NativeMessageHandler* HandlerOf(Node* node, bool needActive = true) {
    // An inactive node is skipped unless the caller passes needActive as false; a null or
    // destroyed one never yields a handler.
    if (node == nullptr || node->IsDestroyed() || (needActive && !node->ActiveInHierarchy())) {
        return nullptr;
    }
    for (size_t i = 0; i < node->ComponentCount(); ++i) {
        Component* c = node->ComponentAt(i);
        if (!c->Enabled()) {
            continue;
        }
        if (auto* h = dynamic_cast<NativeMessageHandler*>(c)) {
            return h;
        }
    }
    return nullptr;
}

// "Root/Child/Node": that node exactly, active or not (the first root of that name that
// holds the rest of the path).
NativeMessageHandler* FindByPath(const std::string& path) {
    // The caller has already found a '/', so cut is a real position. "Root/Child/Node" gives cut
    // 4, first "Root" and rest "Child/Node"; "/Node" and "Root/" leave one part empty and find
    // nothing.
    size_t cut = path.find('/');
    std::string_view first(path.data(), cut);
    std::string_view rest(path.data() + cut + 1, path.size() - cut - 1);
    if (first.empty() || rest.empty()) {
        return nullptr;
    }
    for (Node* root : World::Get().Roots()) {
        if (root->Name() != first) {
            continue;
        }
        if (auto* h = HandlerOf(root->Find(rest), false)) {
            return h;
        }
    }
    return nullptr;
}

// A plain name is tried on the roots first, then on everything below them, so a root wins over a
// deeper node of the same name. A match without an enabled handler, or on an inactive node, does
// not end the search.
NativeMessageHandler* FindReceiver(const std::string& name) {
    if (name.find('/') != std::string::npos) {
        return FindByPath(name);
    }
    const auto& roots = World::Get().Roots();
    for (Node* root : roots) {
        if (root->Name() == name) {
            if (auto* h = HandlerOf(root)) {
                return h;
            }
        }
    }
    for (Node* root : roots) {
        std::vector<Node*> all;
        root->Descendants(all);
        for (Node* n : all) {
            if (n->Name() == name) {
                if (auto* h = HandlerOf(n)) {
                    return h;
                }
            }
        }
    }
    return nullptr;
}

// False means no receiver, a method the handler did not accept, or a std::exception from it. Each
// is logged and swallowed here so that one bad answer does not stop the rest of the batch.
bool Deliver(const NativeAnswer& a) {
    NativeMessageHandler* h = FindReceiver(a.receiver);
    if (h == nullptr) {
        Log::Error("NativeBridge: no receiver \"" + NativeBridge::Printable(a.receiver) +
                   "\" for " + NativeBridge::Printable(a.method));
        return false;
    }
    try {
        if (h->OnNativeMessage(a.method, a.arg)) {
            return true;
        }
        Log::Error("NativeBridge: \"" + NativeBridge::Printable(a.receiver) + "\" has no method " +
                   NativeBridge::Printable(a.method));
    } catch (const std::exception& e) {
        Log::Error("NativeBridge: " + NativeBridge::Printable(a.method) + " failed: " + e.what());
    }
    return false;
}

}  // namespace

// The calling thread becomes the main thread, the one allowed to dispatch answers. Passing null
// just removes the backend.
void NativeBridge::SetBackend(std::unique_ptr<NativeBridgeBackend> backend) {
    BridgeState& s = S();
    s.mainThread = std::this_thread::get_id();
    // Destroy the old one first: it may join threads that still queue answers.
    s.backend.reset();
    s.backend = std::move(backend);
    // Objects of the old backend now carry a stale generation. One made at generation 1 no longer
    // matches once this reads 2, so its id cannot reach an unrelated object of the new backend.
    ++s.generation;
}

NativeBridgeBackend* NativeBridge::Backend() {
    return S().backend.get();
}

BridgeResult NativeBridge::Call(const std::string& className, const std::string& method,
                                const BridgeArgs& args) {
    NativeBridgeBackend* b = S().backend.get();
    if (b == nullptr) {
        return {};
    }
    return b->Call(className, method, args);
}

BridgeObjectId NativeBridge::NewObject(const std::string& className, const BridgeArgs& args) {
    NativeBridgeBackend* b = S().backend.get();
    return b == nullptr ? 0 : b->NewObject(className, args);
}

BridgeResult NativeBridge::CallObject(uint64_t generation, BridgeObjectId object,
                                      const std::string& method, const BridgeArgs& args) {
    NativeBridgeBackend* b = S().backend.get();
    if (b == nullptr || object == 0 || generation != S().generation) {
        return {};
    }
    return b->CallObject(object, method, args);
}

// A stale generation or a zero id is ignored, so late releases after a backend change do nothing.
void NativeBridge::ReleaseObject(uint64_t generation, BridgeObjectId object) {
    NativeBridgeBackend* b = S().backend.get();
    if (b != nullptr && object != 0 && generation == S().generation) {
        b->ReleaseObject(object);
    }
}

uint64_t NativeBridge::Generation() {
    return S().generation;
}

// Can be called from a backend's own threads, since the queue is touched only under the mutex.
// Sizes exactly at the limits still pass.
void NativeBridge::SendAnswer(std::string receiver, std::string method,
                              std::optional<std::string> arg) {
    BridgeState& s = S();
    if (receiver.size() > kMaxNameBytes || method.size() > kMaxNameBytes ||
        (arg && arg->size() > kMaxArgBytes)) {
        Log::Error("NativeBridge: oversized answer dropped: " + Printable(receiver, 40) + "." +
                   Printable(method, 40));
        return;
    }
    std::lock_guard lock(s.mutex);
    // A full queue refuses the newest answer and keeps the older ones. Only a count is kept here;
    // the next dispatch logs it once.
    if (s.pending.size() >= kMaxPending) {
        ++s.dropped;
        return;
    }
    s.pending.push_back({std::move(receiver), std::move(method), std::move(arg)});
    if (s.observer) {
        // The observer runs with the mutex held, so it must not call SendAnswer or PendingAnswers,
        // which lock it again.
        s.observer(s.pending.back());
    }
}

size_t NativeBridge::DispatchAnswers() {
    BridgeState& s = S();
    if (!OnMainThread()) {
        Log::Error("NativeBridge: answers are delivered on the main thread only");
        return 0;
    }
    // Runs before the queue is taken, so answers the backend queues here go out in this same
    // dispatch. The mutex is not held yet, which lets it call SendAnswer.
    if (s.backend) {
        try {
            s.backend->HandOverAnswers();
        } catch (const std::exception& e) {
            Log::Error(std::string("NativeBridge: handing over answers failed: ") + e.what());
        }
    }
    std::deque<NativeAnswer> batch;
    size_t dropped = 0;
    {
        std::lock_guard lock(s.mutex);
        // Swapping empties the queue in one step and lets handlers run without the lock. An answer
        // that a handler sends goes into the fresh queue and waits for the next dispatch.
        batch.swap(s.pending);
        dropped = s.dropped;
        s.dropped = 0;
    }
    if (dropped > 0) {
        Log::Error("NativeBridge: " + std::to_string(dropped) + " answers dropped (queue full)");
    }
    size_t delivered = 0;
    for (const NativeAnswer& a : batch) {
        if (Deliver(a)) {
            ++delivered;
        }
    }
    return delivered;
}

size_t NativeBridge::PendingAnswers() {
    std::lock_guard lock(S().mutex);
    return S().pending.size();
}

std::string NativeBridge::Printable(std::string_view text, size_t maxBytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    size_t n = text.size() < maxBytes ? text.size() : maxBytes;
    out.reserve(n + 8);
    for (size_t i = 0; i < n; ++i) {
        // Unsigned, because a negative char would pass the test below 0x20 and give a bad index
        // into kHex. Byte 0x1b becomes \x1b: the high half is 1, the low half 11, which is 'b'.
        // Bytes from 0x80 up are copied as they are.
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (n < text.size()) {
        out += "...";
    }
    return out;
}

void NativeBridge::SetAnswerObserver(std::function<void(const NativeAnswer&)> observer) {
    std::lock_guard lock(S().mutex);
    S().observer = std::move(observer);
}

void NativeBridge::ResetForTests() {
    // Must come before the lock: a backend shutting down may still queue answers, which needs the
    // mutex. Those late answers are then cleared below.
    SetBackend(nullptr);
    std::lock_guard lock(S().mutex);
    S().pending.clear();
    S().dropped = 0;
    S().observer = nullptr;
}

// ---- NativeObject

NativeObject::NativeObject(const std::string& className, const BridgeArgs& args)
    : mClass(className) {
    mGeneration = NativeBridge::Generation();
    mId = NativeBridge::NewObject(className, args);
}

NativeObject::~NativeObject() {
    Release();
}

NativeObject::NativeObject(NativeObject&& o) noexcept
    : mClass(std::move(o.mClass)), mId(o.mId), mGeneration(o.mGeneration) {
    // Zero marks the source as empty, so its destructor does not release the object now owned
    // here.
    o.mId = 0;
}

NativeObject& NativeObject::operator=(NativeObject&& o) noexcept {
    // Without this test, a self-move would release the object and lose it. The old object is
    // released before mClass changes, so a failure is logged under its own class name.
    if (this != &o) {
        Release();
        mClass = std::move(o.mClass);
        mId = o.mId;
        mGeneration = o.mGeneration;
        o.mId = 0;
    }
    return *this;
}

BridgeResult NativeObject::Call(const std::string& method, const BridgeArgs& args) const {
    return NativeBridge::CallObject(mGeneration, mId, method, args);
}

// Safe to repeat, as the id is zeroed even when the backend throws a std::exception. That
// exception is logged, not passed on, because the destructor and the noexcept move assignment both
// come through here.
void NativeObject::Release() {
    if (mId != 0) {
        try {
            NativeBridge::ReleaseObject(mGeneration, mId);
        } catch (const std::exception& e) {
            Log::Error("NativeBridge: releasing " + mClass + " failed: " + e.what());
        }
        mId = 0;
    }
}

}  // namespace engine
