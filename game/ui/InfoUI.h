#pragma once
// A general notice: a title, a text and, when asked for, a picture.
#include <string>

#include "core/IUiBase.h"
#include "core/LayerOps.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

class InfoUI : public IUiBase, public InfoUIOps {
  public:
    explicit InfoUI(ILayers* manager) : IUiBase(manager) {}

    void CreateObject() override;
    void AfterShow() override;
    void ShowLayer(const std::string& title, const std::string& content, bool isShowImg) override;

    void Close();

  private:
    engine::Node* mImg = nullptr;
    engine::Text* mTitle = nullptr;
    engine::Text* mContent = nullptr;
    float mContentY = 0.0f;  // the text's place under the picture
};
