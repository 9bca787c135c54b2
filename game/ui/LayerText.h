#pragma once
// Texts of the layers from the text table, and the centring of an icon-and-label pair.
#include <string>

namespace engine {
class Node;
}

namespace layer_text {

// Text `id` of the table in the player's language; empty for an empty or missing line.
std::string Get(int id);
// Centres the icon at `iconPath` and the label at `labelPath` (under `root`) as one group,
// 10 apart; nothing when either is missing (the pair then stays as the template put it).
void CentreIconAndLabel(engine::Node* root, const std::string& iconPath,
                        const std::string& labelPath);

}  // namespace layer_text
