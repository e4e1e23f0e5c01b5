// Vector pictures: checking SVG files, rasterising them with SDL_image at a size, and the per-size cache.
#include "engine/render/vector_art.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/files/files.h"

namespace engine {

namespace {

// Elements that SDL_image's SVG loader draws wrongly or not at all.
constexpr std::string_view kRefused[] = {
    "text",           "tspan",          "textPath", "image", "use",      "symbol",        "marker", "pattern",
    "linearGradient", "radialGradient", "filter",   "mask",  "clipPath", "foreignObject", "style",  "switch"};

// Thrown by the checking functions and caught in inspectSvg. The position is a byte offset, turned
// into a line and column only when a message is built.
struct SvgError {
    size_t at;
    std::string what;
};

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Rescans the text from its start, which is affordable because it runs only for errors. In
// "ab\ncd", offset 4 gives 2:2. Offsets past the end are clamped to it.
std::string place(std::string_view text, size_t at) {
    at = std::min(at, text.size());
    int line = 1, column = 1;
    for (size_t i = 0; i < at; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++column;  // count characters, not the bytes of UTF-8 sequences
        }
    }
    return format("{0}:{1}", line, column);
}

std::optional<float> number(std::string_view s) {
    float v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole string has to be consumed, so "12pt" and an empty string are refused instead of
    // being read in part.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// A width or height: a plain number or a number of "px".
std::optional<float> pixels(std::string_view s) {
    // The length test leaves a bare "px" as it is, which then fails as a number. "24px" gives 24,
    // while "24 px" leaves a trailing space and is refused.
    if (s.size() > 2 && s.substr(s.size() - 2) == "px") s.remove_suffix(2);
    return number(s);
}

// The value is a view into the checked text. The flag tells an attribute with an empty value from
// one that is absent.
struct RootAttribute {
    std::string_view value;
    size_t at = 0;
    bool present = false;
};

SvgSize rootSize(const RootAttribute& viewBox, const RootAttribute& width, const RootAttribute& height,
                 size_t rootAt) {
    // Width and height take precedence over the viewBox, which is not even parsed when either is
    // present.
    if (width.present || height.present) {
        for (const RootAttribute* a : {&width, &height}) {
            // A missing attribute has no position of its own, so the error points at the root
            // element.
            if (!a->present)
                throw SvgError{rootAt, "the <svg> element needs both a width and a height, or neither"};
            auto v = pixels(a->value);
            if (!v || *v <= 0)
                throw SvgError{a->at, format("{0}: expected a positive number of pixels, got \"{1}\"",
                                             a == &width ? "width" : "height", a->value)};
        }
        return {*pixels(width.value), *pixels(height.value)};
    }
    if (!viewBox.present)
        throw SvgError{rootAt, "the <svg> element has neither a viewBox nor a width and height"};
    // Splits at spaces and commas alike: "0,0 24 12" gives a size of 24 by 12. An unreadable entry
    // is stored as NaN, so it keeps its place in the count and is refused below.
    std::vector<float> values;
    std::string_view s = viewBox.value;
    while (!s.empty()) {
        size_t start = s.find_first_not_of(" \t\r\n,");
        if (start == std::string_view::npos) break;
        s.remove_prefix(start);
        size_t end = s.find_first_of(" \t\r\n,");
        auto v = number(s.substr(0, end));
        if (!v)
            values.push_back(NAN);
        else
            values.push_back(*v);
        s.remove_prefix(end == std::string_view::npos ? s.size() : end);
    }
    // The sizes are tested as "not greater than zero" because every comparison with NaN is false;
    // a plain "<= 0" would let NaN through.
    if (values.size() != 4 || std::isnan(values[0]) || std::isnan(values[1]) || !(values[2] > 0) ||
        !(values[3] > 0))
        throw SvgError{viewBox.at, format("viewBox: expected four numbers with a positive width and height, "
                                          "got \"{0}\"",
                                          viewBox.value)};
    return {values[2], values[3]};
}

// Walks the text once. Each turn of the main loop moves pos forward or throws, and open holds the
// elements not yet closed, innermost last. The size comes from the root's attributes, read on the
// way. Names are views into the text, which must outlive the call.
SvgSize check(std::string_view t) {
    size_t pos = t.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;  // a UTF-8 byte order mark
    struct Open {
        std::string_view name;
        size_t at;
    };
    std::vector<Open> open;
    bool seenRoot = false;
    SvgSize size;
    // pos moves only once the end is found, so the error points at the start of the unclosed
    // construct.
    auto skipPast = [&](std::string_view end, size_t from, const char* what) {
        size_t found = t.find(end, from);
        if (found == std::string_view::npos) throw SvgError{pos, format("{0} that is never closed", what)};
        pos = found + end.size();
    };
    auto startsWith = [&](std::string_view s) { return t.substr(pos, s.size()) == s; };
    // Leaves pos alone: callers advance it by the name's length themselves. The result is empty
    // when a delimiter or the end of the text comes first.
    auto nameAt = [&](size_t from) {
        size_t end = from;
        while (end < t.size() && !isSpace(t[end]) && t[end] != '/' && t[end] != '>' && t[end] != '=' &&
               t[end] != '<')
            ++end;
        return t.substr(from, end - from);
    };
    while (pos < t.size()) {
        if (t[pos] != '<') {
            // Text inside an element is skipped unexamined; outside the root only white space may
            // stand between the markup.
            if (open.empty() && !isSpace(t[pos])) throw SvgError{pos, "text outside the <svg> element"};
            ++pos;
            continue;
        }
        // The longer openings must be tested before the plain "<!", which would match comments and
        // CDATA sections as well.
        if (startsWith("<!--")) {
            skipPast("-->", pos + 4, "a comment");
        } else if (startsWith("<?")) {
            skipPast("?>", pos + 2, "a processing instruction");
        } else if (startsWith("<![CDATA[")) {
            skipPast("]]>", pos + 9, "a CDATA section");
        } else if (startsWith("<!")) {
            // A '[' before the first '>' opens an internal subset whose own declarations contain
            // '>', so the end is looked for at "]>" instead. If none is found, searching from the
            // end of the text makes skipPast throw.
            size_t close = t.find('>', pos), subset = t.find('[', pos);
            if (subset != std::string_view::npos && subset < close) close = t.find("]>", subset);
            skipPast(">", close == std::string_view::npos ? t.size() : close, "a declaration");
        } else if (startsWith("</")) {
            const size_t at = pos;
            std::string_view name = nameAt(pos + 2);
            pos += 2 + name.size();
            while (pos < t.size() && isSpace(t[pos])) ++pos;
            if (pos >= t.size() || t[pos] != '>') throw SvgError{at, format("</{0} is never closed", name)};
            ++pos;
            // Must come before the name comparison, since back() on an empty vector is undefined.
            if (open.empty()) throw SvgError{at, format("</{0}> closes nothing", name)};
            if (open.back().name != name)
                throw SvgError{at, format("</{0}> closes <{1}> (opened at {2})", name, open.back().name,
                                          place(t, open.back().at))};
            open.pop_back();
        } else {
            const size_t at = pos;
            std::string_view name = nameAt(pos + 1);
            if (name.empty()) throw SvgError{at, "a '<' that starts no element"};
            // seenRoot is set only after the root's tag has been read, so an empty stack with
            // seenRoot true means the root is already closed.
            if (!seenRoot) {
                if (name != "svg") throw SvgError{at, format("the root element is <{0}>, not <svg>", name)};
            } else if (open.empty()) {
                throw SvgError{at, format("a second root element <{0}>", name)};
            }
            if (std::find(std::begin(kRefused), std::end(kRefused), name) != std::end(kRefused))
                throw SvgError{at, format("<{0}> is not drawn by the game's picture loader (paths and shapes "
                                          "with flat colours only)",
                                          name)};
            pos += 1 + name.size();
            RootAttribute viewBox, width, height;
            bool closed = false, empty = false;
            // Leaves with closed false at the end of the text or at a stray '<'; the check after
            // the loop reports both at the element's start.
            while (pos < t.size()) {
                while (pos < t.size() && isSpace(t[pos])) ++pos;
                if (pos >= t.size()) break;
                if (t[pos] == '>') {
                    ++pos;
                    closed = true;
                    break;
                }
                if (startsWith("/>")) {
                    pos += 2;
                    closed = empty = true;
                    break;
                }
                if (t[pos] == '<') break;  // the tag ends without its '>'
                const size_t attributeAt = pos;
                std::string_view attribute = nameAt(pos);
                if (attribute.empty())
                    throw SvgError{pos, format("expected an attribute or the end of <{0}>", name)};
                pos += attribute.size();
                while (pos < t.size() && isSpace(t[pos])) ++pos;
                if (pos >= t.size() || t[pos] != '=')
                    throw SvgError{attributeAt, format("the attribute {0} has no value", attribute)};
                ++pos;
                while (pos < t.size() && isSpace(t[pos])) ++pos;
                if (pos >= t.size() || (t[pos] != '"' && t[pos] != '\''))
                    throw SvgError{attributeAt, format("the value of {0} is not in quotes", attribute)};
                // Looks for the same quote character that opened the value, so the other kind, and
                // any '>', may appear inside it.
                const size_t close = t.find(t[pos], pos + 1);
                if (close == std::string_view::npos)
                    throw SvgError{attributeAt, format("the value of {0} is never closed", attribute)};
                std::string_view value = t.substr(pos + 1, close - pos - 1);
                pos = close + 1;
                if (!seenRoot) {
                    RootAttribute* slot = attribute == "viewBox"  ? &viewBox
                                          : attribute == "width"  ? &width
                                          : attribute == "height" ? &height
                                                                  : nullptr;
                    if (slot) *slot = {value, attributeAt, true};
                }
            }
            if (!closed) throw SvgError{at, format("<{0} is never closed", name)};
            if (!seenRoot) {
                size = rootSize(viewBox, width, height, at);
                seenRoot = true;
            }
            // A self-closing element has no closing tag to wait for, so it never goes on the
            // stack.
            if (!empty) open.push_back({name, at});
        }
    }
    // The innermost open element is the one reported, at the place where it was opened.
    if (!open.empty()) throw SvgError{open.back().at, format("<{0}> is never closed", open.back().name)};
    if (!seenRoot) throw SvgError{pos, "no <svg> element"};
    return size;
}

// Budgets shared by all pictures. They start practically unlimited, so rasters made before the
// first beginFrame are not held back.
long long rasterBudget = LLONG_MAX;  // pixels
int rasterCount = INT_MAX;
// rasterUses is a clock that rises with each use of a raster, to find the one unused longest.
// frameNumber tells whether two requests fall in neighbouring frames.
std::uint64_t rasterUses = 0, frameNumber = 0;

// The last holder frees the surface through SDL. A null surface gives a reference that tests
// false, so callers can wrap a result before checking it.
SurfaceRef own(SDL_Surface* s) {
    return SurfaceRef(s, SDL_FreeSurface);
}

SDL_Surface* newSurface(int width, int height) {
    return SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
}

// The rectangle (x, y, width, height) of a surface copied into a new one.
SDL_Surface* cut(SDL_Surface* from, int x, int y, int width, int height) {
    SDL_Surface* s = newSurface(width, height);
    if (!s) return nullptr;
    // Copies row by row because the two pitches differ. Offsets assume 4 bytes per pixel, so x =
    // 10 starts 40 bytes in. The rectangle must lie inside the source.
    for (int row = 0; row < height; ++row)
        std::memcpy(static_cast<Uint8*>(s->pixels) + row * s->pitch,
                    static_cast<const Uint8*>(from->pixels) + (y + row) * from->pitch + x * 4,
                    static_cast<size_t>(width) * 4);
    return s;
}

// The source stays with the caller. SDL's linear stretch needs both surfaces in the same 32-bit
// format, which is why rasters are converted to ARGB8888 first.
SDL_Surface* stretched(SDL_Surface* from, int width, int height) {
    SDL_Surface* s = newSurface(width, height);
    if (s && SDL_SoftStretchLinear(from, nullptr, s, nullptr) != 0) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

}  // namespace

std::optional<SvgSize> inspectSvg(std::string_view text, std::string& error) {
    try {
        return check(text);
    } catch (const SvgError& e) {
        error = place(text, e.at) + ": " + e.what;
    }
    return std::nullopt;
}

VectorPicture::VectorPicture(std::string file, std::string text, SvgSize size)
    : file_(std::move(file)), text_(std::move(text)), size_(size) {}

// Besides refilling the budgets, this advances the frame number by which frame() recognises a size
// asked for twice running.
void VectorPicture::beginFrame(int rasters, long long pixels) {
    rasterCount = rasters;
    rasterBudget = pixels;
    ++frameNumber;
}

SurfaceRef VectorPicture::rasterise(int width, int height) {
    if (failed_) return nullptr;
    // Charged before drawing, whatever the outcome. The budget can go below zero, since first
    // rasters and settled sizes are drawn even when it is spent.
    rasterBudget -= static_cast<long long>(width) * height;
    --rasterCount;
    SDL_RWops* rw = SDL_RWFromConstMem(text_.data(), static_cast<int>(text_.size()));
    // Scaled by the side that needs more; the other side is fitted afterwards.
    const bool byWidth = width / size_.width >= height / size_.height;
    // Zero lets SDL_image derive the other side from the proportions. A 100 by 50 picture wanted
    // at 300 by 100 needs factors 3 and 2, so it is drawn 300 by 150 and then stretched to 100
    // high. The stream reads text_ in place, so it is closed before returning.
    SDL_Surface* drawn = rw ? IMG_LoadSizedSVG_RW(rw, byWidth ? width : 0, byWidth ? 0 : height) : nullptr;
    if (rw) SDL_RWclose(rw);
    // The original is freed whether or not the conversion works; a failed one leaves null and is
    // reported by the check below.
    if (drawn && drawn->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(drawn);
        drawn = converted;
    }
    if (!drawn) {
        // Permanent: later calls return at once, which keeps the error from being logged every
        // frame.
        failed_ = true;
        log::error("{0}: cannot be drawn: {1}", file_, IMG_GetError());
        return nullptr;
    }
    if (drawn->w != width || drawn->h != height) {
        // Rounding up leaves at most a pixel over, which is cut off; a stretched picture is fitted.
        const bool roundedUp =
            drawn->w >= width && drawn->h >= height && drawn->w - width <= 1 && drawn->h - height <= 1;
        SDL_Surface* fitted = roundedUp ? cut(drawn, 0, 0, width, height) : stretched(drawn, width, height);
        SDL_FreeSurface(drawn);
        drawn = fitted;
        // Failing to fit the surface does not set failed_, so a later request tries again.
        if (!drawn) return nullptr;
    }
    return own(drawn);
}

// Tries the cheapest source first: a kept raster of the exact size, then a scaled one if the
// request may wait, then a new raster, reduced when the sheet is too large. width and height are
// those of one cell, while rasters hold the whole sheet.
SurfaceRef VectorPicture::frame(int column, int row, int columns, int rows, int width, int height,
                                bool deferrable, bool& provisional) {
    provisional = false;
    if (failed_ || width < 1 || height < 1) return nullptr;
    const int sheetWidth = width * columns, sheetHeight = height * rows;
    auto cell = [&](const SurfaceRef& sheet) -> SurfaceRef {
        // A single-frame picture returns the kept surface itself, not a copy, so writing to it
        // would change the cached raster.
        if (columns == 1 && rows == 1) return sheet;
        return own(cut(sheet.get(), column * width, row * height, width, height));
    };
    for (Raster& r : rasters_) {
        if (r.width == sheetWidth && r.height == sheetHeight) {
            r.lastUse = ++rasterUses;
            return cell(r.surface);
        }
    }
    // A size asked for in the frame before too has stopped changing: it is drawn exactly, whatever it costs.
    if (askedFrame_ != frameNumber) {
        // If the last recorded request was in frame 7 and this is frame 8, its sizes become the
        // previous ones; in frame 9 they are too old and the list is emptied. Sizes served from a
        // kept raster return earlier and are not recorded.
        askedBefore_ =
            askedFrame_ + 1 == frameNumber ? std::move(askedNow_) : std::vector<std::pair<int, int>>{};
        askedNow_.clear();
        askedFrame_ = frameNumber;
    }
    const std::pair<int, int> size{sheetWidth, sheetHeight};
    const bool settled = std::find(askedBefore_.begin(), askedBefore_.end(), size) != askedBefore_.end();
    if (std::find(askedNow_.begin(), askedNow_.end(), size) == askedNow_.end()) askedNow_.push_back(size);
    const long long cost = static_cast<long long>(sheetWidth) * sheetHeight;
    // A picture without any raster has nothing to scale, so it is drawn even when the budget is
    // spent.
    if (deferrable && !settled && (cost > rasterBudget || rasterCount <= 0) && !rasters_.empty()) {
        // The raster nearest in size (a larger one when there is one), its cell scaled for now.
        auto nearest =
            std::min_element(rasters_.begin(), rasters_.end(), [&](const Raster& a, const Raster& b) {
                auto cost = [&](const Raster& r) {
                    // The penalty makes a larger raster win, as shrinking keeps more detail than
                    // enlarging. For a width of 400, a raster of 380 costs 100020 and one of 900
                    // costs 500.
                    return std::abs(r.width - sheetWidth) + (r.width < sheetWidth ? 100000 : 0);
                };
                return cost(a) < cost(b);
            });
        const int cellWidth = nearest->width / columns, cellHeight = nearest->height / rows;
        SurfaceRef source = columns == 1 && rows == 1 ? nearest->surface
                                                      : own(cut(nearest->surface.get(), column * cellWidth,
                                                                row * cellHeight, cellWidth, cellHeight));
        if (!source) return nullptr;
        provisional = true;
        return own(stretched(source.get(), width, height));
    }
    // SDL_image's rasteriser fails badly on huge pictures: beyond the largest raster, one that fits is
    // stretched.
    constexpr double kLargestSide = 8192, kLargestArea = 4096.0 * 4096.0 * 2;
    // The area limit takes a square root because both sides shrink by the factor. A sheet of 16384
    // by 1024 is halved by the side limit; 8192 by 8192 shrinks to about 0.71 by the area limit.
    const double fit = std::min({1.0, kLargestSide / sheetWidth, kLargestSide / sheetHeight,
                                 std::sqrt(kLargestArea / (double(sheetWidth) * sheetHeight))});
    if (fit < 1) {
        const int w = std::max(1, static_cast<int>(width * fit)),
                  h = std::max(1, static_cast<int>(height * fit));
        // Sides were rounded down, which keeps the smaller sheet within the limits. It is asked
        // for as not deferrable, so the result is never provisional. The smaller raster is kept,
        // but the stretching is repeated on each call.
        SurfaceRef smaller = frame(column, row, columns, rows, w, h, false, provisional);
        return smaller ? own(stretched(smaller.get(), width, height)) : nullptr;
    }
    SurfaceRef sheet = rasterise(sheetWidth, sheetHeight);
    if (!sheet) return nullptr;
    constexpr size_t kKept = 3;
    // Drops the raster unused longest before adding the new one, so at most three stay. Surfaces
    // already handed out survive through their shared ownership.
    if (rasters_.size() >= kKept)
        rasters_.erase(
            std::min_element(rasters_.begin(), rasters_.end(),
                             [](const Raster& a, const Raster& b) { return a.lastUse < b.lastUse; }));
    rasters_.push_back({sheetWidth, sheetHeight, sheet, ++rasterUses});
    return cell(sheet);
}

// Each failure is logged here and gives nullptr. The text is checked before the picture is built,
// so one made by this loader has passed inspectSvg.
std::shared_ptr<VectorPicture> ResourceLoader<VectorPicture>::load(const std::string& path) {
    auto file = Resources::findFile(path + ".svg", {});
    if (!file) {
        log::error("Picture not found: {0}.svg under {1}", path, Resources::root().string());
        return nullptr;
    }
    auto text = files::readFile(*file);
    if (!text) {
        log::error("{0}: cannot be read", file->string());
        return nullptr;
    }
    std::string error;
    auto size = inspectSvg(*text, error);
    if (!size) {
        log::error("{0}:{1}", file->string(), error);
        // The message already begins with line and column, so the log reads file:line:column.
        return nullptr;
    }
    return std::make_shared<VectorPicture>(file->string(), std::move(*text), *size);
}

}  // namespace engine
