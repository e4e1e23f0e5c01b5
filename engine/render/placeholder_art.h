// Placeholder art: the pictures drawn from sprite descriptors (<path>.sprite.json under data/resources/)
// while the real art does not exist yet, and the magenta box that stands in for a missing picture.
//
// A descriptor (every member optional):
//   { "shape": "rect" | "circle" | "ellipse" | "roundrect", "size": [width, height] (pixels),
//     "color": "#rrggbb" or "#rrggbbaa", "outline": "#rrggbb", "label": "text drawn in the middle",
//     "pixelsPerUnit": 100, "pivot": [x, y] (0..1 from the bottom left) }
// A PNG at the same path replaces the drawing; its pixelsPerUnit and pivot still come from the descriptor.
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

struct SpriteDescriptor {
    PlaceholderShape shape = PlaceholderShape::Rect;
    int width = 100, height = 100;
    Rgba8 color{200, 200, 200, 255};
    std::optional<Rgba8> outline;
    std::string label;
    float pixelsPerUnit = 100;
    Vec2 pivot{0.5f, 0.5f};
};

// Reads a descriptor; nullopt, with an error naming the file and the member (or line and column), when it is
// malformed.
std::optional<SpriteDescriptor> readSpriteDescriptor(const std::filesystem::path& file);
// A new 32-bit ARGB surface with the descriptor's drawing.
SDL_Surface* drawPlaceholder(const SpriteDescriptor& descriptor);
// The stand-in for a picture that is missing or broken: a magenta box of 100 x 100 pixels.
SDL_Surface* drawMissingPicture();

}  // namespace engine
