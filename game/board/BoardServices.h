#pragma once
// What the board reaches outside itself, in one place: the facade and its managers,
// assets by name, sounds, the saved-board model, and pooled scratch lists. Every
// helper tolerates a missing facade or manager (unit tests build the board alone).
#include <memory>
#include <string>
#include <vector>

#include "util/ListPool.h"

namespace engine {
class Sprite;
class Template;
class Material;
}  // namespace engine
class GameFacade;
class UiManager;
class ItemModel;

namespace board {

GameFacade* Facade();
UiManager* Ui();
ItemModel& Model();

std::shared_ptr<engine::Sprite> LoadSprite(const std::string& name);
std::shared_ptr<engine::Template> LoadTemplate(const std::string& name);
std::shared_ptr<engine::Material> LoadMaterial(const std::string& name);

// Plays a sound effect by number (the audio table's numbers).
void PlaySound(int id);

// A cleared list from ListPool, given back when the scope ends.
template <class T>
class PooledList {
  public:
    PooledList() : mList(ListPool<T>::CreateArray()) {}
    ~PooledList() { ListPool<T>::DeleteArray(mList); }
    PooledList(const PooledList&) = delete;
    PooledList& operator=(const PooledList&) = delete;
    std::vector<T>& operator*() { return *mList; }
    std::vector<T>* operator->() { return mList; }
    std::vector<T>& get() { return *mList; }

  private:
    std::vector<T>* mList;
};

}  // namespace board
