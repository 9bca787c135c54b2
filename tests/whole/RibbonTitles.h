// A check shared by the pictures of the dialogs and the end screens: a title drawn on the
// title ribbon stays on the ribbon's band. The text's own box may be wider than the band (the
// ribbon's tails stick out to either side of it), so the box alone does not show a title that
// spills onto the tails.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ShotKit.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"

namespace ribbon_titles {

// The sprite keeps 150 units at each end unstretched; its band starts 84 units in, and a title
// keeps a little air to the band's rounded ends.
inline constexpr float kTail = 84.0f;
inline constexpr float kAir = 8.0f;

// Every shown one-line text whose middle lies on a shown ribbon of the layer fits the
// ribbon's band. Texts must have been measured (a picture taken) before.
inline void ExpectTitlesFitTheirRibbons(const engine::Node* root) {
    std::vector<engine::Image*> images;
    root->GetComponentsInChildren(images);
    std::vector<engine::Text*> texts;
    root->GetComponentsInChildren(texts);
    for (const engine::Image* image : images) {
        const engine::Node* r = image->GetNode();
        if (!r->ActiveInHierarchy() || image->SpriteName() != "img_ribbon") {
            continue;
        }
        const shot_kit::ScreenRect band = shot_kit::OnScreen(r);
        const float bandPerUnit = (band.x1 - band.x0) / std::max(1.0f, r->Size().x);
        const float room = r->Size().x - 2.0f * (kTail + kAir);
        for (const engine::Text* t : texts) {
            const engine::Node* n = t->GetNode();
            if (!n->ActiveInHierarchy() || t->wrap || t->text.empty()) {
                continue;
            }
            const shot_kit::ScreenRect box = shot_kit::OnScreen(n);
            const float mx = (box.x0 + box.x1) / 2.0f;
            const float my = (box.y0 + box.y1) / 2.0f;
            if (mx < band.x0 || mx > band.x1 || my < band.y0 || my > band.y1) {
                continue;
            }
            const float textPerUnit = (box.x1 - box.x0) / std::max(1.0f, n->Size().x);
            const float drawn = t->PreferredWidth() * textPerUnit / std::max(0.001f, bandPerUnit);
            EXPECT_LE(drawn, room) << "\"" << t->text << "\" (" << n->Name()
                                   << ") spills off the band of the ribbon " << r->Name();
        }
    }
}

}  // namespace ribbon_titles
