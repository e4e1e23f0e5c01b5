// Sprite descriptors (<path>.sprite.json under data/resources/): how a picture sits in the world, and the
// placeholder box drawn while the picture does not exist yet or cannot be read; and the magenta box that
// stands in for a picture with neither.
//
// A descriptor (every member optional):
//   { "shape": "rect" | "circle" | "ellipse" | "roundrect", "size": [width, height] (pixels),
//     "color": "#rrggbb" or "#rrggbbaa", "outline": "#rrggbb", "label": "text drawn in the middle",
//     "pixelsPerUnit": 100, "pivot": [x, y] (0..1 from the bottom left of a frame),
//     "border": [left, bottom, right, top] (pixels of a frame that a sliced image keeps unstretched),
//     "frames": [columns, rows] (a sheet of equal frames) }
// A picture at the same path (<path>.png, else <path>.svg) replaces the drawing; pixelsPerUnit, pivot,
// border and frames still come from the descriptor.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/math.h"
#include "engine/render/color32.h"

struct SDL_Surface;

namespace engine {

enum class PlaceholderShape { Rect, Circle, Ellipse, RoundRect };

// Pixels of a sliced picture's edges (left, bottom, right, top) that keep their size when it is drawn larger.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
    bool operator==(const SpriteBorder&) const = default;
};

struct SpriteDescriptor {
    PlaceholderShape shape = PlaceholderShape::Rect;
    int width = 100, height = 100;
    bool sized = false;  // "size" was given
    Rgba8 color{200, 200, 200, 255};
    std::optional<Rgba8> outline;
    std::string label;
    float pixelsPerUnit = 100;
    Vec2 pivot{0.5f, 0.5f};
    SpriteBorder border;
    int columns = 1, rows = 1;
};

// Reads a descriptor; nullopt, with an error naming the file and the member (or line and column), when it is
// malformed.
std::optional<SpriteDescriptor> readSpriteDescriptor(const std::filesystem::path& file);
// A new 32-bit ARGB surface with the descriptor's drawing.
SDL_Surface* drawPlaceholder(const SpriteDescriptor& descriptor);
// The stand-in for a picture that is missing or broken: a magenta box of 100 x 100 pixels.
SDL_Surface* drawMissingPicture();

}  // namespace engine
