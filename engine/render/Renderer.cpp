/*
 * Counts each draw call, and rebuilds the list at Input's screen size when keeping it.
 */
#include "Renderer.h"

#include "engine/input/Input.h"
#include "engine/scene/World.h"

namespace engine {

void NullRenderer::DrawWorld() {
    ++mFrames;
    if (mKeepList) {
        mBuilder.Build(World::Get(), Input::ScreenWidth(), Input::ScreenHeight(), mList);
    }
}

}  // namespace engine
