// The spider chase's floor layers.
#include "game/chase/spider/spider_floor_move.h"

#include <cmath>

#include "engine/runtime/engine.h"
#include "game/chase/spider/parkour_spider.h"

namespace {
// Indexed by Band. The last two values are also Band's limits, so a changed top has to be changed
// in both places; otherwise a piece would already be shifted when its leg begins.
constexpr float kLegTops[3] = {-25.5f, -99.5f, -183.5f};
constexpr float kLeapHeight = -480, kLeap = 500;
}  // namespace

int SpiderFloorMove::Band(float y) {
    if (y > -99.5f) return 0;
    if (y > -183.5f) return 1;
    return 2;
}

// The runner's descent y - top is negative, so subtracting it lifts the piece. With origin y 10,
// factor 0.5, top -99.5 and the runner at -119.5, the descent gives -10 and the piece stands at y
// 20; an extra of 500 puts it at -480.
engine::Vec3 SpiderFloorMove::PiecePosition(engine::Vec3 origin, float factor, float y, float top,
                                            float extra) {
    return origin - engine::Vec3{0, factor * (y - top) + extra, 0};
}

void SpiderFloorMove::awake() {
    // The handle is kept so that onDestroy unsubscribes from this same spider.
    subscribedSpider_ = ParkourEnemy_Spider::Current();
    if (subscribedSpider_)
        subscribedSpider_->SpiderMadnessTransform.add(
            *this, [this](engine::Component&) { startRoutine(Adjustment_SpiderMadnessMode()); });
}

void SpiderFloorMove::onDestroy() {
    if (subscribedSpider_) subscribedSpider_->SpiderMadnessTransform.remove(*this);
}

// Every piece is later placed from its layer's origin, not from its own starting position. A
// missing floor or child leaves empty handles, which place skips.
void SpiderFloorMove::start() {
    auto take = [](const engine::Handle<engine::GameObject>& floor, engine::Vec3& origin,
                   std::array<engine::Handle<engine::GameObject>, 4>& pieces) {
        if (!floor) return;
        origin = floor->transform().position();
        for (int i = 0; i < 4 && i < floor->transform().childCount(); ++i)
            pieces[i] = &floor->transform().child(i)->gameObject();
    };
    take(floor1, f1, f1c);
    take(floor2, f2, f2c);
}

void SpiderFloorMove::place(const std::array<engine::Handle<engine::GameObject>, 4>& pieces, int piece,
                            engine::Vec3 origin, float factor, float y, float top, float extra) {
    if (engine::GameObject* p = pieces[piece].get())
        p->transform().setPosition(PiecePosition(origin, factor, y, top, extra));
}

void SpiderFloorMove::update() {
    if (!player) return;  // the runner has been eaten
    const float y = player->transform().position().y;
    const int band = Band(y);
    const float top = kLegTops[band];
    // Just the current leg's pieces are moved; those of the other legs stay where they were last
    // put.
    if (band < 2) {
        place(f1c, band, f1, F1d, y, top, 0);
        place(f2c, band, f2, F2d, y, top, 0);
        return;
    }
    // At exactly -480 the leap already applies.
    const float leap = y > kLeapHeight ? 0 : kLeap;
    place(f1c, 2, f1, F1d, y, top, 0);
    place(f1c, 3, f1, F1d, y, top, leap);
    place(f2c, 2, f2, F2d, y, top, 0);
    place(f2c, 3, f2, F2d, y, top, leap);
}

engine::Routine SpiderFloorMove::Adjustment_SpiderMadnessMode() {
    constexpr float kTarget = 0.5f;
    // The small steps matter because the factor multiplies the whole descent: 100 units below the
    // top, one step shifts a piece by 0.1, while a direct jump from 0.3 to 0.5 would shift it by
    // 20.
    while (std::fabs(F1d - kTarget) >= 1e-4f || std::fabs(F2d - kTarget) >= 1e-4f) {
        F1d = engine::moveTowards(F1d, kTarget, 0.001f);
        F2d = engine::moveTowards(F2d, kTarget, 0.001f);
        co_await engine::nextPhysicsStep();
    }
}

void SpiderFloorMove::reflect(engine::TypeBuilder<SpiderFloorMove>& t) {
    t.field("player", &SpiderFloorMove::player)
        .field("floor1", &SpiderFloorMove::floor1)
        .field("floor2", &SpiderFloorMove::floor2)
        .field("F1d", &SpiderFloorMove::F1d)
        .field("F2d", &SpiderFloorMove::F2d);
}

ENGINE_REGISTER_COMPONENT(SpiderFloorMove)
