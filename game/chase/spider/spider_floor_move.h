// SpiderFloorMove: two floor layers that scroll past faster than the spider chase's track along its three
// downward legs. Each layer has four pieces: the first for the first leg, the second for the middle one, the
// last two for the last leg (the fourth leaps 500 units aside from y -480 on). Within its leg a piece stands
// at its layer's first-frame position when the runner is at the leg's top and rises by the layer's factor
// times the runner's descent. The spider's madness raises both factors toward 0.5.
#pragma once

#include <array>

#include "engine/core/registry.h"

class ParkourEnemy_Spider;

class SpiderFloorMove : public engine::Component {
  public:
    engine::Handle<engine::GameObject> player;  // the runner, whose world y drives the floors
    engine::Handle<engine::GameObject> floor1, floor2;
    float F1d = 0, F2d = 0;

    // The leg of a runner height: 0 the first (y > -99.5), 1 the middle one (-183.5 < y <= -99.5), 2 the
    // last.
    static int Band(float y);
    // Where a piece of a layer at `origin` with factor `factor` stands for the runner at y (its leg's top
    // is `top`), moved down by `extra`.
    static engine::Vec3 PiecePosition(engine::Vec3 origin, float factor, float y, float top, float extra = 0);
    // The madness: both factors step toward 0.5 by 0.001 a physics step until within 1e-4 of it.
    engine::Routine Adjustment_SpiderMadnessMode();

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    static void reflect(engine::TypeBuilder<SpiderFloorMove>& t);

  private:
    void place(const std::array<engine::Handle<engine::GameObject>, 4>& pieces, int piece,
               engine::Vec3 origin, float factor, float y, float top, float extra);

    engine::Vec3 f1{}, f2{};
    std::array<engine::Handle<engine::GameObject>, 4> f1c{}, f2c{};
    engine::Handle<ParkourEnemy_Spider> subscribedSpider_;
};
