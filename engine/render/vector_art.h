// Vector pictures: SVG files under data/resources/ rasterised by SDL_image at the size they are drawn.
//
// The loader draws a subset of SVG: paths and the basic shapes with flat fills and strokes, groups,
// transforms and opacity. What it would draw wrongly or not at all (gradients, text, images, <use>, filters,
// masks, clip paths, patterns, style sheets) is refused when the file is read, so a picture never looks
// different in the game from what its author saw. The picture's size in pixels is its width and height
// (plain numbers or "px"), or its viewBox's.
//
// A picture may be a sheet of equal frames in columns and rows; frames are cut from one raster of the
// whole sheet, shared by all of them. Rasters are kept per size (a few of the last used). While the
// camera zooms, every frame would ask for new sizes: the render system gives each frame a budget of new
// rasters and of their pixels (each raster parses its file anew), and a picture that already has a raster
// and would go beyond it scales its nearest one for that frame; once its size stops changing (the same size
// two frames running) it is drawn exactly.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/resources/resources.h"

struct SDL_Surface;

namespace engine {

struct SvgSize {
    float width = 0, height = 0;
};

// Checks an SVG document: well-formed, an <svg> root with a size, nothing the loader cannot draw. The size,
// or nullopt and `error` set to "line:column: what is wrong".
std::optional<SvgSize> inspectSvg(std::string_view text, std::string& error);

using SurfaceRef = std::shared_ptr<SDL_Surface>;

class VectorPicture {
  public:
    VectorPicture(std::string file, std::string text, SvgSize size);

    const std::string& file() const { return file_; }
    SvgSize size() const { return size_; }
    // False once SDL_image could not rasterise it (the error was logged once, naming the file).
    bool drawable() const { return !failed_; }

    // Frame (column, row) of a sheet of columns x rows, as a 32-bit ARGB surface of exactly width x height.
    // `deferrable`: when this frame's budget of new rasters is spent, an existing raster of another size may
    // be scaled instead; `provisional` then tells the caller to ask again in a later frame. Nullptr when the
    // picture cannot be drawn.
    SurfaceRef frame(int column, int row, int columns, int rows, int width, int height, bool deferrable,
                     bool& provisional);

    // Called by the render system as each frame starts: how many new rasters, and pixels of them, this frame
    // may make.
    static void beginFrame(int rasters, long long pixels);

  private:
    struct Raster {
        int width, height;
        SurfaceRef surface;
        std::uint64_t lastUse;
    };
    SurfaceRef rasterise(int width, int height);

    std::string file_;
    std::string text_;
    SvgSize size_;
    bool failed_ = false;
    std::vector<Raster> rasters_;
    // The sheet sizes asked for in the latest frame that asked, and in the frame before it.
    std::uint64_t askedFrame_ = 0;
    std::vector<std::pair<int, int>> askedNow_, askedBefore_;
};

// "Art/Hero" loads "Art/Hero.svg"; nullptr, with an error naming the file and the place, when it is missing,
// unreadable or refused.
template <>
struct ResourceLoader<VectorPicture> {
    static std::shared_ptr<VectorPicture> load(const std::string& path);
};

}  // namespace engine
