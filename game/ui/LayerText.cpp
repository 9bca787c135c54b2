/*
 * Gives the screens one short way to reach the language table and to centre a button's icon with
 * its label.
 */
#include "LayerText.h"

#include <vector>

#include "assets/LocalLanguage.h"
#include "engine/scene/Node.h"
#include "util/CommUtils.h"

namespace layer_text {

std::string Get(int id) {
    return LocalLanguage::GetStringById(id);
}

void CentreIconAndLabel(engine::Node* root, const std::string& iconPath,
                        const std::string& labelPath) {
    if (root == nullptr) {
        return;
    }
    engine::Node* icon = root->Find(iconPath);
    engine::Node* label = root->Find(labelPath);
    if (icon == nullptr || label == nullptr) {
        return;
    }
    // UiToMiddleX works on lists of icons and labels, so the single pair is wrapped in two lists
    // of one.
    const std::vector<engine::Node*> images{icon};
    const std::vector<engine::Node*> texts{label};
    CommUtils::UiToMiddleX(&images, &texts, 10.0f);
}

}  // namespace layer_text
