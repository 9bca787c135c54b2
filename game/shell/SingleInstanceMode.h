#pragma once
// Generic lazy singleton of the in-house framework (no manager uses it).
//
// T must have exactly one constructor: private, without parameters (T befriends
// SingleInstanceMode<T>). The rule is checked when Instance() is compiled.
#include <mutex>
#include <type_traits>

template <class T>
class SingleInstanceMode {
  public:
    static T& Instance() {
        static_assert(
            !std::is_default_constructible_v<T> && !std::is_copy_constructible_v<T> &&
                !std::is_move_constructible_v<T> && requires { new T(); },
            "Type T must have only one constructor which is private and no parameters "
            "required");
        static T* instance = new T();  // thread-safe lazy creation; lives for the run
        std::lock_guard lock(init_lock());
        if (!IsInitialized) {
            IsInitialized = true;
            instance->Initialize();
        }
        return *instance;
    }

    virtual ~SingleInstanceMode() = default;
    virtual void Initialize() {}
    // The next Instance() calls Initialize() again.
    virtual void Dispose() {
        std::lock_guard lock(init_lock());
        IsInitialized = false;
    }

    // No copies: the one instance is the only one (this also keeps T's own copy away).
    SingleInstanceMode(const SingleInstanceMode&) = delete;
    SingleInstanceMode& operator=(const SingleInstanceMode&) = delete;

  protected:
    SingleInstanceMode() = default;
    static inline bool IsInitialized = false;
    static std::mutex& init_lock() {
        static std::mutex m;
        return m;
    }
};
