#pragma once
// Drawing the world: a backend turns the frame's draw list into pixels. Drawing reads the
// scene and changes nothing in it.
#include "engine/render/DrawList.h"
#include "engine/render/DrawListBuilder.h"

namespace engine {

class Renderer {
  public:
    virtual ~Renderer() = default;
    // Draws every canvas root of the world as it stands after this frame.
    virtual void DrawWorld() = 0;
};

// Draws nothing (unit tests, headless runs without pictures). With `keepList` it still
// builds the frame's draw list, so a test can ask what would be on the screen; texts then
// have items without triangles.
class NullRenderer : public Renderer {
  public:
    explicit NullRenderer(bool keepList = false) : mKeepList(keepList) {}
    void DrawWorld() override;
    int FramesDrawn() const { return mFrames; }
    // The last frame's list (empty unless `keepList`); sized like Input's screen.
    const DrawList& LastList() const { return mList; }

  private:
    bool mKeepList;
    int mFrames = 0;
    DrawListBuilder mBuilder;
    DrawList mList;
};

}  // namespace engine
