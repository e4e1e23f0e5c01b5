// The camera edge set, its lines and the clamper.
#include "game/exploration/camera/camera_edge.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "game/foundation/util/where.h"

namespace CameraEdgeSystem {

namespace {

// Each set that wakes overwrites this, so with several the last one to wake is used.
engine::Handle<CameraEdge> s_current;

// Stands in for a missing line. Adding or subtracting half a view leaves it infinite, so clamping
// never binds on that side.
constexpr float kOpen = std::numeric_limits<float>::infinity();
constexpr const char* kSlotNames[4] = {"Left", "Right", "Up", "Down"};

// Only the first underscore splits the name, and case counts: "Edge_Left" gives slot 0, but
// "Edge_Top_Left" leaves "Top_Left" and gives -1, so that line is ignored.
int slotOf(const std::string& name) {
    const size_t underscore = name.find('_');
    const std::string suffix = underscore == std::string::npos ? name : name.substr(underscore + 1);
    for (int i = 0; i < 4; ++i)
        if (suffix == kSlotNames[i]) return i;
    return -1;
}

}  // namespace

void ReferenceEdgeLine::reflect(engine::TypeBuilder<ReferenceEdgeLine>&) {}

engine::Handle<CameraEdge> CameraEdge::current() {
    return s_current;
}

void CameraEdge::awake() {
    s_current = this;
}

const std::array<engine::Handle<ReferenceEdgeLine>, 4>& CameraEdge::referenceEdgeLine() {
    if (searched_) return _referenceEdgeLine;
    // Set before the search, so a failed search is neither repeated nor logged again. Lines added
    // afterwards are not picked up.
    searched_ = true;
    // When two lines claim the same slot, the later one replaces the earlier.
    for (ReferenceEdgeLine* line : gameObject().getComponentsInChildren<ReferenceEdgeLine>())
        if (const int slot = slotOf(line->name()); slot >= 0) _referenceEdgeLine[slot] = line;
    for (int i = 0; i < 4; ++i)
        if (!_referenceEdgeLine[i])
            engine::log::error("{0}: no \"{1}\" edge line; the camera's box stays open on that side",
                               where(*this), kSlotNames[i]);
    return _referenceEdgeLine;
}

bool CameraEdge::DetectEdge(engine::Vec2& minXY, engine::Vec2& maxXY) {
    if (!defaultCamera) return false;
    return DetectEdge(*defaultCamera, minXY, maxXY);
}

bool CameraEdge::DetectEdge(const engine::Camera& targetCam, engine::Vec2& minXY, engine::Vec2& maxXY) {
    const auto& lines = referenceEdgeLine();
    const engine::Vec3 c = targetCam.transform().position();
    // Half the view, shortened by the bias, is measured from the camera's centre to a point near
    // the view's corner. With orthographic size 5 and bias 0.1, halfH is 4 instead of 5; an upper
    // line at 20 then allows a centre y of 16, and the view reaches 21, a tenth of its height past
    // the line.
    const engine::Vec3 p = targetCam.viewportToWorldPoint({edgeDetectBias, edgeDetectBias, -c.z});
    const float halfW = std::abs(p.x - c.x), halfH = std::abs(p.y - c.y);
    auto at = [&](int slot, bool horizontal, float open) {
        const ReferenceEdgeLine* line = lines[slot].get();
        if (!line) return open;
        const engine::Vec3 w = line->transform().position();
        return horizontal ? w.x : w.y;
    };
    float minX = at(0, true, -kOpen) + halfW, maxX = at(1, true, kOpen) - halfW;
    // Lines at -3 and 3 with halfW 8 would give a lower bound of 5 and an upper one of -5, which
    // no clamp can satisfy. Collapsing both to the present x holds the camera still on that axis.
    if (!(minX < maxX)) minX = maxX = c.x;
    float minY = at(3, false, -kOpen) + halfH, maxY = at(2, false, kOpen) - halfH;
    if (!(minY < maxY)) minY = maxY = c.y;
    minXY = {minX, minY};
    maxXY = {maxX, maxY};
    return true;
}

void CameraEdge::reflect(engine::TypeBuilder<CameraEdge>& t) {
    t.field("defaultCamera", &CameraEdge::defaultCamera).field("edgeDetectBias", &CameraEdge::edgeDetectBias);
}

engine::Camera* EdgeClamper::selfCamera() {
    return _selfCamera.get();
}

// When no box is taken here, minXY and maxXY keep their field values; left at zero, they pin the
// camera to x 0 and y 0.
void EdgeClamper::start() {
    const engine::Handle<CameraEdge> edges = CameraEdge::current();
    if (autoClampOnStart && edges && selfCamera()) edges->DetectEdge(*selfCamera(), minXY, maxXY);
}

// Runs after the frame's updates, so it corrects movement made in them. z is left alone.
void EdgeClamper::lateUpdate() {
    const engine::Vec3 p = transform().position();
    transform().setPosition(
        {engine::clamp(p.x, minXY.x, maxXY.x), engine::clamp(p.y, minXY.y, maxXY.y), p.z});
}

void EdgeClamper::reflect(engine::TypeBuilder<EdgeClamper>& t) {
    t.field("autoClampOnStart", &EdgeClamper::autoClampOnStart)
        .field("minXY", &EdgeClamper::minXY)
        .field("maxXY", &EdgeClamper::maxXY);
}

}  // namespace CameraEdgeSystem

ENGINE_REGISTER_COMPONENT_AS(CameraEdgeSystem::ReferenceEdgeLine, "ReferenceEdgeLine")
ENGINE_REGISTER_COMPONENT_AS(CameraEdgeSystem::CameraEdge, "CameraEdge")
ENGINE_REGISTER_COMPONENT_AS(CameraEdgeSystem::EdgeClamper, "EdgeClamper")
