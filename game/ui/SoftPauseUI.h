#pragma once
// The tap-to-continue cover over the game while an advert plays or after a return from
// the background: a tap anywhere removes it.
#include "core/IUiBase.h"

namespace engine {
class Node;
}

class SoftPauseUI : public IUiBase {
  public:
    explicit SoftPauseUI(ILayers* manager) : IUiBase(manager) {}

    void CreateObject() override;
    void AfterShow() override;

    void Close();

  private:
    engine::Node* mText = nullptr;
};
