#pragma once
// The board's parts as the game wires them: the view and effects of board_model/, the
// tutorial of flow/, and the saved-board model. The facade registers one before the
// board initialises.
#include "board/BoardServices.h"

class BoardParts final : public board::IBoardParts {
  public:
    std::unique_ptr<IItemView> MakeView(ItemController* controller,
                                        std::vector<Item*>* items) override;
    std::unique_ptr<IItemEffect> MakeEffect(ItemController* controller,
                                            engine::Node* gameArea) override;
    std::unique_ptr<IGameTutorial> MakeTutorial(std::vector<Item*>* items,
                                                engine::Node* gameArea) override;
    // The model's single instance, made on first use.
    IItemModel& Model() override;
};
