#pragma once
// Pools of temporary lists and dictionaries, so that the board's per-move work does
// not allocate a new container each time. Callers pair CreateArray with DeleteArray
// within one operation; containers are never kept across frames.
#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <vector>

// The pool of one container type: every container it made, and whether each is lent.
template <class C>
class ContainerPool {
  public:
    // A cleared container, lent to the caller until DeleteArray.
    static C* CreateArray() {
        auto& objs = Objects();
        auto& flags = Flags();
        if (objs.size() != flags.size()) {
            return Orphan();
        }
        for (size_t i = 0; i < flags.size(); ++i) {
            if (!flags[i]) {
                C* c = objs[i];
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
        Owned().push_back(std::make_unique<C>());  // lives as long as the pool
        C* c = Owned().back().get();
        objs.push_back(c);
        flags.push_back(true);
        return c;
    }

    // Gives a container back (cleared at once); one the pool did not make is ignored.
    static void DeleteArray(C* c) {
        auto& objs = Objects();
        auto& flags = Flags();
        if (c == nullptr || objs.size() != flags.size()) {
            return;
        }
        for (size_t i = 0; i < objs.size(); ++i) {
            if (objs[i] == c) {
                c->clear();
                flags[i] = false;
                return;
            }
        }
    }

    static size_t Count() { return Objects().size(); }

  private:
    static std::vector<C*>& Objects() {
        static std::vector<C*> objs;
        return objs;
    }
    static std::vector<bool>& Flags() {
        static std::vector<bool> flags;
        return flags;
    }
    static std::vector<std::unique_ptr<C>>& Owned() {
        static std::vector<std::unique_ptr<C>> owned;
        return owned;
    }
    // A container outside the pool (the pool's lists disagree); kept alive for the run.
    static C* Orphan() {
        static std::list<C> orphans;
        orphans.emplace_back();
        return &orphans.back();
    }
};

template <class T>
class ListPool : public ContainerPool<std::vector<T>> {};

template <class K, class V>
class DicPool : public ContainerPool<std::map<K, V>> {};
