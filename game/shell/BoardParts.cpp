/*
 * Supplies the board with its concrete view, effect, tutorial and model through interfaces, so
 * that the board code needs no knowledge of these classes.
 */
#include "shell/BoardParts.h"

#include "board_model/ItemEffect.h"
#include "board_model/ItemModel.h"
#include "board_model/ItemView.h"
#include "flow/GameTutorial.h"

std::unique_ptr<IItemView> BoardParts::MakeView(ItemController* controller,
                                                std::vector<Item*>* items) {
    return std::make_unique<ItemView>(controller, items);
}

std::unique_ptr<IItemEffect> BoardParts::MakeEffect(ItemController* controller,
                                                    engine::Node* gameArea) {
    return std::make_unique<ItemEffect>(controller, gameArea);
}

std::unique_ptr<IGameTutorial> BoardParts::MakeTutorial(std::vector<Item*>* items,
                                                        engine::Node* gameArea) {
    return std::make_unique<GameTutorial>(items, gameArea);
}

IItemModel& BoardParts::Model() {
    // Unlike the parts above, which the caller comes to own, this is a reference to a shared
    // instance.
    return ItemModel::GetInstance();
}
