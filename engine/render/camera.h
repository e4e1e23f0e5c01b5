// Camera: an orthographic view of the world. Cameras draw in order of depth (lowest first); each clears
// to its background colour (or not), draws what it sees, and may hand its picture to a post effect.
//
// A camera draws into its rectangle of the output (the whole output by default) and nowhere else: it
// clears the rectangle and clips its drawing to it.
//
// Screen points are pixels with the origin at the bottom left of the output; viewport points run from
// (0, 0) at the bottom left of the camera's rectangle to (1, 1) at its top right. The z of a screen or
// viewport point is the distance in front of the camera.
#pragma once

#include <functional>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/render/renderable.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

struct Picture;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
// The flags start at 1: 0 has no name and is no value.
ENGINE_ENUM_NAMES(CameraClearFlags, "", "Skybox", "SolidColor", "Depth", "Nothing")

// A camera's finished picture, handed to its post effect, which draws it (changed) into the output. An
// effect that draws nothing leaves nothing of the camera on screen.
struct PostEffectFrame {
    SDL_Renderer* renderer = nullptr;  // drawing into the output
    SDL_Texture* source = nullptr;     // the camera's picture, the output's size
    int width = 0, height = 0;
    // The camera cleared to a solid colour, so its picture holds no transparent pixel and may be copied
    // over the output without blending.
    bool opaque = false;

    // Draws the picture unchanged (over what lies below when it is not opaque), or shifted by some pixels
    // (right and down).
    void copySource(int dx = 0, int dy = 0) const;
    // The picture's pixels (a read-back: slower than drawing the texture).
    Picture readSource() const;
    // Draws pixels the output's size over the output.
    void drawPicture(const Picture& picture) const;
};

class Camera : public Component {
  public:
    Camera();
    ~Camera() override;

    float orthographicSize = 5;  // half the view's (the rectangle's) height, in world units
    // The part of the output drawn into, as fractions of its width and height from the bottom left; the
    // output's edges cut off what lies outside.
    Rect rect{0, 0, 1, 1};
    Color backgroundColor = Color::black();
    float depth = 0;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    // Called once per drawn frame with the camera's picture; empty for none.
    std::function<void(PostEffectFrame&)> postEffect;

    // The first live camera tagged "MainCamera", or nullptr.
    static Camera* main();

    // The rectangle in screen pixels, and its size; pixelRectOn places it on a screen of the given size.
    Rect pixelRect() const;
    Rect pixelRectOn(Vec2 screen) const;
    float pixelWidth() const { return pixelRect().width; }
    float pixelHeight() const { return pixelRect().height; }
    float aspect() const { return pixelHeight() > 0 ? pixelWidth() / pixelHeight() : 1; }
    float pixelsPerUnit() const { return pixelHeight() / (2 * orthographicSize); }
    // The part of the world the camera sees.
    WorldRect viewRect() const;

    Vec3 worldToScreenPoint(Vec3 world) const;
    Vec3 screenToWorldPoint(Vec3 screen) const;
    Vec3 worldToViewportPoint(Vec3 world) const;
    Vec3 viewportToWorldPoint(Vec3 viewport) const;
    Vec3 screenToViewportPoint(Vec3 screen) const;
    Vec3 viewportToScreenPoint(Vec3 viewport) const;

    static void reflect(TypeBuilder<Camera>& t);

  private:
    RenderSystem* system_ = nullptr;
};

}  // namespace engine
