// Sprites: loading (a PNG, else a vector picture, else a placeholder from its descriptor, else a magenta
// box), sheet frames, textures per renderer and size, and sprite fields in scene files.
#include "engine/render/sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/renderer_life.h"
#include "engine/render/vector_art.h"
#include "engine/runtime/engine.h"

namespace engine {

namespace {

// Loads sprites by path and turns their pixels into SDL textures on demand. The loader picks a
// source and builds a Sprite holding either a finished ARGB surface or a vector frame that is
// rasterised later. Drawing code then asks for a texture at the picture's own size, at a drawn
// size, or already scaled, tinted and flipped. Those caches fill inside const methods, and each
// entry carries its renderer's generation, which decides whether it may still be used or
// destroyed. A vector frame that cannot be drawn is replaced for good by a box, after which the
// sprite behaves as a bitmap.
SDL_Surface* asArgb(SDL_Surface* surface) {
    if (!surface || surface->format->format == SDL_PIXELFORMAT_ARGB8888) return surface;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    return converted;
}

std::shared_ptr<SDL_Surface> own(SDL_Surface* surface) {
    // SDL_FreeSurface is the deleter, so a surface passed in here must not be freed by hand as
    // well.
    return std::shared_ptr<SDL_Surface>(surface, SDL_FreeSurface);
}

SDL_Surface* newSurface(int width, int height) {
    return SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
}

// A copy of the surface at width x height (scaled to it when the sizes differ).
SDL_Surface* copyAt(SDL_Surface* from, int width, int height) {
    SDL_Surface* s = newSurface(width, height);
    if (!s) return nullptr;
    // Blending off copies alpha as it is, instead of mixing the picture into the empty target. The
    // mode stays set on the source surface afterwards.
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
    if (width == from->w && height == from->h)
        SDL_BlitSurface(from, nullptr, s, nullptr);
    else
        SDL_BlitScaled(from, nullptr, s, nullptr);
    return s;
}

// One use counter for all sprites; only the order of its values matters, to find the least
// recently used texture in a cache.
std::uint64_t textureUses = 0;

}  // namespace

Sprite::Sprite(std::string path, SDL_Surface* surface, float pixelsPerUnit, Vec2 pivot, SpriteBorder border)
    : path_(std::move(path)), pixelsPerUnit_(pixelsPerUnit), pivot_(pivot), border_(border) {
    // asArgb() frees the surface it converts, so only its result may be used from here on; a null
    // or unconvertible surface comes back null and becomes the missing picture.
    surface = asArgb(surface);
    surface_ = own(surface ? surface : drawMissingPicture());
    width_ = surface_->w;
    height_ = surface_->h;
    // worldSize() divides by this, so zero and negative values become 100.
    if (pixelsPerUnit_ <= 0) pixelsPerUnit_ = 100;
}

Sprite::Sprite(std::string path, VectorFrame frame, int width, int height, float pixelsPerUnit, Vec2 pivot,
               SpriteBorder border, SpriteDescriptor fallback)
    : path_(std::move(path)),
      frame_(std::move(frame)),
      fallback_(std::move(fallback)),
      width_(std::max(1, width)),
      height_(std::max(1, height)),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 100),
      pivot_(pivot),
      border_(border) {
    // The box takes the frame's size, so width, height, pivot and border still fit if it has to
    // stand in.
    fallback_.width = width_;
    fallback_.height = height_;
}

Sprite::~Sprite() {
    // Destroying a renderer frees its textures too, so only those of living renderers are
    // destroyed here; the others would be freed twice.
    if (texture_ && rendererAlive(textureOwner_, textureGeneration_)) SDL_DestroyTexture(texture_);
    for (const auto* kept : {&prepared_, &sized_})
        for (const Kept& k : *kept)
            if (rendererAlive(k.renderer, k.generation)) SDL_DestroyTexture(k.texture);
}

// The picture could not be drawn (its error is logged): from now on the sprite is its descriptor's box.
void Sprite::fallBack() const {
    // Dropping the picture makes isVector() false and stops further attempts to rasterise it.
    frame_ = {};
    SDL_Surface* box = drawPlaceholder(fallback_);
    surface_ = own(box ? box : drawMissingPicture());
}

SDL_Surface* Sprite::surface() const {
    // Only a vector sprite gets in here, on first use; a bitmap has had its surface since
    // construction.
    if (!surface_ && frame_.picture) {
        bool provisional = false;
        surface_ = frame_.picture->frame(frame_.column, frame_.row, frame_.columns, frame_.rows, width_,
                                         height_, false, provisional);
        if (!surface_) fallBack();
    }
    return surface_.get();
}

std::uint8_t Sprite::alphaAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    SDL_Surface* s = surface();
    // The pitch counts bytes and may include padding, so rows are stepped by pitch / 4 pixels, not
    // by width. In ARGB the alpha is the top byte: 0x80FF0000 >> 24 gives 128.
    auto* row = static_cast<const Uint32*>(s->pixels) + y * (s->pitch / 4);
    return static_cast<std::uint8_t>(row[x] >> 24);
}

SDL_Texture* Sprite::texture(SDL_Renderer* renderer) const {
    std::uint64_t generation = rendererGeneration(renderer);
    // The pointer alone is not enough: a new renderer can get a dead one's address, but not its
    // generation.
    if (texture_ && textureOwner_ == renderer && textureGeneration_ == generation) return texture_;
    // Only one own-size texture is kept, so switching to another renderer replaces it.
    if (texture_ && rendererAlive(textureOwner_, textureGeneration_)) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTextureFromSurface(renderer, surface());
    textureOwner_ = renderer;
    textureGeneration_ = generation;
    if (!texture_) {
        log::error("Sprite {0}: no texture: {1}", path_, SDL_GetError());
        return nullptr;
    }
    // A texture made from a surface inherits its blend mode, which copyAt() may have turned off,
    // so it is set explicitly.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    return texture_;
}

SDL_Surface* Sprite::pixelsAt(int width, int height, bool& provisional) const {
    provisional = false;
    if (frame_.picture) {
        auto drawn = frame_.picture->frame(frame_.column, frame_.row, frame_.columns, frame_.rows, width,
                                           height, true, provisional);
        // Returns a copy the caller owns and frees: the drawn frame is shared, while
        // preparedTexture() writes into the pixels it gets.
        if (drawn) return copyAt(drawn.get(), width, height);
        fallBack();
    }
    return copyAt(surface(), width, height);
}

namespace {

// The kept texture that matches, unless it was made for now only (then it goes, to be made anew); the
// dead renderers' textures are forgotten.
template <class KeptT, class Match>
SDL_Texture* findKept(std::vector<KeptT>& kept, Match&& match) {
    // Entries of dead renderers are dropped without destroying their textures, which went with the
    // renderer.
    std::erase_if(kept, [](const KeptT& k) { return !rendererAlive(k.renderer, k.generation); });
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (!match(*it)) continue;
        // A provisional texture serves until it is next asked for; answering null then makes the
        // caller rasterise again. Returning at once also matters because the erase invalidates the
        // iterator.
        if (it->provisional) {
            SDL_DestroyTexture(it->texture);
            kept.erase(it);
            return nullptr;
        }
        it->lastUse = ++textureUses;
        return it->texture;
    }
    return nullptr;
}

template <class KeptT>
void addKept(std::vector<KeptT>& kept, size_t limit, KeptT entry) {
    // A full cache loses its least recently used entry: with last uses 5, 9 and 7, the 5 goes.
    // Call findKept() on the same cache first, since it removes dead renderers' entries, whose
    // textures must not be destroyed here.
    if (kept.size() >= limit) {
        auto oldest = std::min_element(kept.begin(), kept.end(),
                                       [](const KeptT& a, const KeptT& b) { return a.lastUse < b.lastUse; });
        SDL_DestroyTexture(oldest->texture);
        kept.erase(oldest);
    }
    entry.lastUse = ++textureUses;
    kept.push_back(entry);
}

}  // namespace

SDL_Texture* Sprite::textureAt(SDL_Renderer* renderer, int width, int height) const {
    // Bitmaps, the picture's own size, and sizes below 1 or above 8192 use the own-size texture,
    // which the renderer scales.
    if (!frame_.picture || width < 1 || height < 1 || width > 8192 || height > 8192 ||
        (width == width_ && height == height_))
        return texture(renderer);
    if (SDL_Texture* t = findKept(sized_, [&](const Kept& k) {
            return k.renderer == renderer && k.width == width && k.height == height;
        }))
        return t;
    bool provisional = false;
    SDL_Surface* pixels = pixelsAt(width, height, provisional);
    // pixelsAt() may have called fallBack() and cleared the picture, so this has to be checked
    // after it, not before.
    if (!frame_.picture) {  // it could not be drawn: the box, scaled by the renderer
        SDL_FreeSurface(pixels);
        return texture(renderer);
    }
    SDL_Texture* t = pixels ? SDL_CreateTextureFromSurface(renderer, pixels) : nullptr;
    SDL_FreeSurface(pixels);
    if (!t) return texture(renderer);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // Tint and flips are left neutral because the lookup in this cache ignores them.
    addKept(sized_, 3,
            Kept{renderer, rendererGeneration(renderer), width, height, {}, false, false, provisional, t, 0});
    return t;
}

SDL_Texture* Sprite::preparedTexture(SDL_Renderer* renderer, int width, int height, Rgba8 tint, bool flipX,
                                     bool flipY) const {
    // Every property baked into the pixels is part of the key, so a changing tint or size makes a
    // new texture each time and pushes out older ones.
    if (SDL_Texture* t = findKept(prepared_, [&](const Kept& k) {
            return k.renderer == renderer && k.width == width && k.height == height && k.tint == tint &&
                   k.flipX == flipX && k.flipY == flipY;
        }))
        return t;
    bool provisional = false;
    SDL_Surface* scaled = pixelsAt(width, height, provisional);
    if (!scaled) return nullptr;
    auto rowOf = [&](int y) {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(scaled->pixels) + y * scaled->pitch);
    };
    // The pixels are first copied into a tight array, because mirroring in place would read pixels
    // already overwritten. With flipX and width 4, x = 0 takes column 3 and x = 3 takes column 0.
    if (flipX || flipY) {
        std::vector<Uint32> unflipped;
        for (int y = 0; y < height; ++y) unflipped.insert(unflipped.end(), rowOf(y), rowOf(y) + width);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                rowOf(y)[x] = unflipped[(flipY ? height - 1 - y : y) * width + (flipX ? width - 1 - x : x)];
    }
    if (!(tint == Rgba8{})) {
        for (int y = 0; y < height; ++y) {
            Uint32* row = rowOf(y);
            for (int x = 0; x < width; ++x) {
                Uint32 p = row[x];
                auto mul = [&](int shift, Uint32 k) {
                    // Adding 127 rounds to nearest: channel 200 with tint 128 gives (25600 + 127)
                    // / 255 = 100, and tint 255 leaves 200 unchanged. Results stay within 255, so
                    // the shifted channels cannot overlap when joined.
                    return ((((p >> shift) & 255) * k + 127) / 255) << shift;
                };
                row[x] = mul(24, tint.a) | mul(16, tint.r) | mul(8, tint.g) | mul(0, tint.b);
            }
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, scaled);
    SDL_FreeSurface(scaled);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    addKept(prepared_, 4,
            Kept{renderer, rendererGeneration(renderer), width, height, tint, flipX, flipY, provisional,
                 texture, 0});
    return texture;
}

namespace {

// "Sheet#3" is frame 3 of "Sheet"; any other path is frame 0 of itself.
std::pair<std::string, std::optional<int>> splitFrame(const std::string& path) {
    const size_t hash = path.rfind('#');
    // "Sheet#12" gives "Sheet" and 12, while "Sheet#" and "Sheet#x" stay whole paths. At most four
    // digits count as a frame number, which keeps std::stoi within range.
    if (hash == std::string::npos || hash + 1 == path.size() || path.size() - hash > 5 ||
        !std::all_of(path.begin() + hash + 1, path.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return {path, std::nullopt};
    return {path.substr(0, hash), std::stoi(path.substr(hash + 1))};
}

// Frame `index` of a bitmap sheet, cut out.
SDL_Surface* bitmapFrame(SDL_Surface* sheet, const SpriteDescriptor& d, int index) {
    // Takes the sheet over: it is either returned as the frame or freed below, so the caller must
    // not free it.
    if (d.columns == 1 && d.rows == 1) return sheet;
    // Whole division: a sheet 130 wide with 4 columns gives frames of 32, leaving the last 2 pixel
    // columns unused. A sheet smaller than its grid gives 0 and so no frame.
    const int w = sheet->w / d.columns, h = sheet->h / d.rows;
    SDL_Surface* cell = w > 0 && h > 0 ? newSurface(w, h) : nullptr;
    if (cell) {
        // Frames count along the rows: with 4 columns of 32 x 32, index 5 is column 1, row 1, cut
        // at (32, 32).
        SDL_Rect from{index % d.columns * w, index / d.columns * h, w, h};
        SDL_SetSurfaceBlendMode(sheet, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(sheet, &from, cell, nullptr);
    }
    SDL_FreeSurface(sheet);
    return cell;
}

SpriteBorder fittedBorder(const std::string& path, const SpriteBorder& border, int width, int height) {
    // Opposite edges may meet but not overlap: 10 + 10 fits a width of 20, not 16. Failing on one
    // axis drops all four edges.
    if (border.left + border.right <= width && border.bottom + border.top <= height) return border;
    log::error(
        "Sprite {0}: its border ({1}, {2}, {3}, {4}) is larger than its picture of {5} x {6}; it is "
        "drawn unsliced",
        path, border.left, border.bottom, border.right, border.top, width, height);
    return {};
}

}  // namespace

std::shared_ptr<Sprite> ResourceLoader<Sprite>::load(const std::string& path) {
    auto [base, frameIndex] = splitFrame(path);
    auto descriptorFile = Resources::findFile(base + ".sprite.json", {});
    std::optional<SpriteDescriptor> descriptor;
    bool broken = false;
    if (descriptorFile) {
        descriptor = readSpriteDescriptor(*descriptorFile);
        // Tells a descriptor that exists but cannot be read from one that is absent; a picture
        // beside it still loads, with default settings.
        broken = !descriptor;
    }
    SpriteDescriptor d = descriptor.value_or(SpriteDescriptor{});
    const int index = frameIndex.value_or(0);
    auto box = [&] {
        SDL_Surface* s = descriptor ? drawPlaceholder(*descriptor) : drawMissingPicture();
        SpriteDescriptor sits = descriptor.value_or(SpriteDescriptor{});
        return std::make_shared<Sprite>(path, s, sits.pixelsPerUnit, sits.pivot);
    };
    // Passing this check also means columns * rows is at least 1, so the divisions by columns and
    // rows further down never divide by zero.
    if (index >= d.columns * d.rows) {
        log::error("Sprite {0}: {1} has {2} frame(s), no frame {3}", path, base, d.columns * d.rows, index);
        return box();
    }

    // Each path in this branch returns, so an unreadable PNG gives the box and does not fall
    // through to the vector picture.
    if (auto png = Resources::findFile(base, {".png"})) {
        SDL_Surface* sheet = asArgb(IMG_Load(png->string().c_str()));
        if (!sheet) {
            log::error("Sprite {0}: {1} cannot be read: {2}", path, png->string(), IMG_GetError());
            return box();
        }
        SDL_Surface* surface = bitmapFrame(sheet, d, index);
        if (!surface) return box();
        // The border is measured against the single frame, not the whole sheet.
        SpriteBorder border = fittedBorder(path, d.border, surface->w, surface->h);
        return std::make_shared<Sprite>(path, surface, d.pixelsPerUnit, d.pivot, border);
    }
    if (Resources::findFile(base + ".svg", {})) {
        auto picture = Engine::current().resources().load<VectorPicture>(base);
        if (!picture) return box();  // the error names the file and the place
        const float sheetWidth = picture->size().width, sheetHeight = picture->size().height;
        // Rounds to whole pixels: a sheet 100 wide in 3 columns gives 33, and 33 * 3 = 99 misses
        // by 1, which is logged below, but the sprite is still made. The 0.01 tolerance absorbs
        // float error.
        const int width = std::max(1, static_cast<int>(std::lround(sheetWidth / d.columns)));
        const int height = std::max(1, static_cast<int>(std::lround(sheetHeight / d.rows)));
        if (std::fabs(width * d.columns - sheetWidth) > 0.01f ||
            std::fabs(height * d.rows - sheetHeight) > 0.01f)
            log::error("Sprite {0}: {1} of {2} x {3} pixels does not split into {4} x {5} whole frames", path,
                       picture->file(), sheetWidth, sheetHeight, d.columns, d.rows);
        SpriteBorder border = fittedBorder(path, d.border, width, height);
        VectorFrame frame{picture, index % d.columns, index / d.columns, d.columns, d.rows};
        // Nothing is rasterised yet; the descriptor goes along as the fallback for a picture that
        // later proves undrawable.
        return std::make_shared<Sprite>(path, frame, width, height, d.pixelsPerUnit, d.pivot, border, d);
    }
    if (descriptor) {
        log::warning("Sprite {0}: not drawn yet ({1}.svg); its descriptor's box stands in", path, base);
        SpriteBorder border = fittedBorder(path, d.border, d.width, d.height);
        return std::make_shared<Sprite>(path, drawPlaceholder(d), d.pixelsPerUnit, d.pivot, border);
    }
    // With a broken descriptor the file does exist, so "not found" would be untrue and is not
    // logged.
    if (!broken)
        log::error("Sprite not found: {0} (neither {1}.png, {1}.svg nor {1}.sprite.json under {2})", path,
                   base, Resources::root().string());
    return std::make_shared<Sprite>(path, drawMissingPicture(), 100.0f, Vec2{0.5f, 0.5f});
}

void FieldTraits<SpriteRef>::read(SpriteRef& out, const Value& v, FieldContext&) {
    // Null empties the field, replacing whatever sprite it held before.
    if (v.isNull()) {
        out.reset();
        return;
    }
    if (!v.isString()) detail::badField("a sprite path (a string) or null", v);
    out = Engine::current().resources().load<Sprite>(v.asString());
}

}  // namespace engine
