#pragma once
// Assets: what bundles hold. Every asset has a name that is unique in the game.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Node.h"  // Template owns a node tree

namespace engine {

class Asset {
  public:
    virtual ~Asset() = default;
    const std::string& Name() const { return mName; }
    void SetName(std::string n) { mName = std::move(n); }

  private:
    std::string mName;
};

// Pixels of an image. `encoded` holds the file bytes (PNG); `rgba` is filled when a
// decoder is installed (the window backend), so drawing never decodes on the frame.
class Texture2D : public Asset {
  public:
    int width = 0;
    int height = 0;
    std::vector<uint8_t> encoded;
    std::vector<uint8_t> rgba;  // width * height * 4, straight alpha, may be empty
    bool repeat = false;        // sampled with wrap-around (scrolling textures)
};

struct RectF {
    float x = 0, y = 0, w = 0, h = 0;
};

class Sprite : public Asset {
  public:
    std::shared_ptr<Texture2D> texture;
    RectF rect;  // pixels in the texture, origin top-left
    Vec2 pivot{0.5f, 0.5f};
    float border[4] = {0, 0, 0, 0};  // left, bottom, right, top (pixels), for sliced drawing
};

enum class ShaderKind {
    Default,
    Gray,           // desaturated
    HollowOut,      // dark cover with a hole (rect or circle) cut out of it
    ScrollTexture,  // texture sampled with an offset that scrolls
    Additive,
};

class Material : public Asset {
  public:
    ShaderKind shader = ShaderKind::Default;
    Color color{};
    std::shared_ptr<Texture2D> texture;
    Vec2 textureOffset{};
    Vec2 textureScale{1.0f, 1.0f};

    void SetFloat(const std::string& name, float v) { mFloats[name] = v; }
    float GetFloat(const std::string& name) const {
        auto it = mFloats.find(name);
        return it == mFloats.end() ? 0.0f : it->second;
    }
    bool HasFloat(const std::string& name) const { return mFloats.count(name) != 0; }
    // "_MainTex" is the only texture slot.
    void SetTextureOffset(const std::string& /*slot*/, Vec2 offset) { textureOffset = offset; }

  private:
    std::map<std::string, float> mFloats;
};

class AudioClip : public Asset {
  public:
    std::vector<uint8_t> data;  // WAV file bytes
    float length = 0.0f;        // seconds
};

class TextAsset : public Asset {
  public:
    std::string text;
};

// An object template: a prototype node tree, instantiated by copying.
class Template : public Asset {
  public:
    std::unique_ptr<Node> prototype;
};

}  // namespace engine
