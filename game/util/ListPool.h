#pragma once
// Pools of temporary lists and dictionaries, so that the board's per-move work does
// not allocate a new container each time. Callers pair CreateArray with DeleteArray
// within one operation; containers are never kept across frames.
#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <vector>

template <class T>
class ListPool {
  public:
    // A cleared list, lent to the caller until DeleteArray.
    static std::vector<T>* CreateArray() {
        auto& objs = Objects();
        auto& flags = Flags();
        if (objs.size() != flags.size()) {
            return Orphan();
        }
        for (size_t i = 0; i < flags.size(); ++i) {
            if (!flags[i]) {
                std::vector<T>* c = objs[i];
                if (c == nullptr) {
                    break;
                }
                for (size_t j = 0; j < objs.size(); ++j) {
                    if (objs[j] == c) {
                        flags[j] = true;
                        break;
                    }
                }
                c->clear();
                return c;
            }
        }
        Owned().push_back(std::make_unique<std::vector<T>>());  // lives as long as the pool
        std::vector<T>* c = Owned().back().get();
        objs.push_back(c);
        flags.push_back(true);
        return c;
    }

    // Gives a list back (cleared at once); a list the pool did not make is ignored.
    static void DeleteArray(std::vector<T>* list) {
        auto& objs = Objects();
        auto& flags = Flags();
        if (list == nullptr || objs.size() != flags.size()) {
            return;
        }
        for (size_t i = 0; i < objs.size(); ++i) {
            if (objs[i] == list) {
                list->clear();
                flags[i] = false;
                return;
            }
        }
    }

    static size_t Count() { return Objects().size(); }

  private:
    static std::vector<std::vector<T>*>& Objects() {
        static std::vector<std::vector<T>*> objs;
        return objs;
    }
    static std::vector<bool>& Flags() {
        static std::vector<bool> flags;
        return flags;
    }
    static std::vector<std::unique_ptr<std::vector<T>>>& Owned() {
        static std::vector<std::unique_ptr<std::vector<T>>> owned;
        return owned;
    }
    // A container outside the pool (the pool's lists disagree); kept alive for the run.
    static std::vector<T>* Orphan() {
        static std::list<std::vector<T>> orphans;
        orphans.emplace_back();
        return &orphans.back();
    }
};

template <class K, class V>
class DicPool {
  public:
    static std::map<K, V>* CreateArray() {
        auto& objs = Objects();
        auto& flags = Flags();
        if (objs.size() != flags.size()) {
            return Orphan();
        }
        for (size_t i = 0; i < flags.size(); ++i) {
            if (!flags[i]) {
                std::map<K, V>* c = objs[i];
                if (c == nullptr) {
                    break;
                }
                for (size_t j = 0; j < objs.size(); ++j) {
                    if (objs[j] == c) {
                        flags[j] = true;
                        break;
                    }
                }
                c->clear();
                return c;
            }
        }
        Owned().push_back(std::make_unique<std::map<K, V>>());
        std::map<K, V>* c = Owned().back().get();
        objs.push_back(c);
        flags.push_back(true);
        return c;
    }

    static void DeleteArray(std::map<K, V>* dic) {
        auto& objs = Objects();
        auto& flags = Flags();
        if (dic == nullptr || objs.size() != flags.size()) {
            return;
        }
        for (size_t i = 0; i < objs.size(); ++i) {
            if (objs[i] == dic) {
                dic->clear();
                flags[i] = false;
                return;
            }
        }
    }

    static size_t Count() { return Objects().size(); }

  private:
    static std::vector<std::map<K, V>*>& Objects() {
        static std::vector<std::map<K, V>*> objs;
        return objs;
    }
    static std::vector<bool>& Flags() {
        static std::vector<bool> flags;
        return flags;
    }
    static std::vector<std::unique_ptr<std::map<K, V>>>& Owned() {
        static std::vector<std::unique_ptr<std::map<K, V>>> owned;
        return owned;
    }
    static std::map<K, V>* Orphan() {
        static std::list<std::map<K, V>> orphans;
        orphans.emplace_back();
        return &orphans.back();
    }
};
