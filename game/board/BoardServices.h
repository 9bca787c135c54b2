#pragma once
// What the board reaches outside itself, in one place: its parts above it (view,
// effects, tutorial, saved-board model) through the interfaces it declares, assets by
// name, sounds, and pooled scratch lists. The rest of the game it reaches through the
// seams of core/Seams.h. Without registered parts the board runs bare: no view, effects
// or tutorial, and a saved-board model that keeps nothing (unit tests build it so).
#include <memory>
#include <string>
#include <vector>

#include "core/SoundType.h"
#include "util/ListPool.h"

namespace engine {
class Material;
class Node;
class Sprite;
class Template;
}  // namespace engine
class IGameTutorial;
class IItemEffect;
class IItemModel;
class IItemView;
class Item;
class ItemController;

namespace board {

// How the board makes the parts it owns and finds the saved-board model; the shell
// registers the one implementation before the board initialises.
class IBoardParts {
  public:
    virtual ~IBoardParts() = default;
    // None when the part cannot be made.
    virtual std::unique_ptr<IItemView> MakeView(ItemController* controller,
                                                std::vector<Item*>* items) = 0;
    virtual std::unique_ptr<IItemEffect> MakeEffect(ItemController* controller,
                                                    engine::Node* gameArea) = 0;
    virtual std::unique_ptr<IGameTutorial> MakeTutorial(std::vector<Item*>* items,
                                                        engine::Node* gameArea) = 0;
    virtual IItemModel& Model() = 0;
};

// nullptr unregisters; the parts must outlive their registration.
void SetParts(IBoardParts* parts);
// The registered parts, or ones that make nothing.
IBoardParts& Parts();
IItemModel& Model();

// None when missing or of another kind (from the loaded asset table while no asset
// manager is registered).
std::shared_ptr<engine::Sprite> LoadSprite(const std::string& name);
std::shared_ptr<engine::Template> LoadTemplate(const std::string& name);
std::shared_ptr<engine::Material> LoadMaterial(const std::string& name);

void PlaySound(SoundType id);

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
