// SleepChild: a sleeping child (or any other object) that the chapter-1 player grips at one of its two ends
// and then pushes or pulls along its long axis. A press on it picks the grab cell with the shortest path
// and walks the player there (Player_n::MoveToDrag); a press on it while gripped lets it go. While gripped
// it shows an arrow at each end, minus those whose cell beyond is blocked. "2x3Boy" is three cells long and
// two wide; "FatBoy" is only ever pushed upwards, and a press at his upper end starts his scripted pull.
//
// The object: its local up is its long axis, its rotation a multiple of 90 degrees; a solid 2D collider
// (which takes the presses and makes the grid count its cells as obstacles); child 0 the sprite, children 2
// and 3 the arrows of its +up and -up ends. It is tagged "PushObj" while free and "PlayerObj" while gripped.
#pragma once

#include <vector>

#include "engine/core/registry.h"
#include "engine/render/sprite_renderer.h"

class Player_n;

class SleepChild : public engine::Component {
  public:
    engine::Handle<Player_n> player;  // else the scene's one Player_n
    // The candidate grab points of the last selection: 0 and 1 at the -up end, 2 and 3 at the +up end; even
    // ones on the -right side.
    std::vector<engine::Vec3> CatchPoistion = std::vector<engine::Vec3>(4);
    engine::Vec3 MosPosition{};  // the pointer's world point of the last selection, moved by (0, 0, 10)
    std::vector<engine::Handle<engine::SpriteRenderer>> Arrows =
        std::vector<engine::Handle<engine::SpriteRenderer>>(2);
    bool Putting = false;  // the fat boy's sequence runs
    int lastnumCatch = 0;  // the path count of the best grab point so far
    int num2 = -2;         // the chosen grab point; -2 before a choice

    void OpenArrow();
    // The player's sprite back on "Default", both arrows off and back at the object's ends.
    void CloseArrow();
    // The fat boy's scripted pull from his upper end, with the line "初拉胖同學".
    engine::Routine PutDieFatBoy(engine::Vec3 Pos);

    // The press on the object (and the keyboard's let-go): grips it, lets it go, or starts the fat boy's
    // sequence.
    void Select();
    // The point on the clicked side that the fat boy's sequence starts from when he is pressed while the
    // player grips another object.
    engine::Vec3 ClickSidePoint(engine::Vec3 mosPosition) const;
    // Fills CatchPoistion and chooses num2: the lowest path count from the player, the earlier point on a
    // tie; the chosen point is its cell's centre pulled 0.335 towards the object.
    void ChooseGrabPoint(engine::Vec3 playerPosition);
    // Hides the arrow of each end whose cell beyond is blocked, for the axis d (player towards the object,
    // whole) and the side offset e.
    void HideBlockedArrows(engine::Vec3 d, engine::Vec3 e);

    void start() override;
    void fixedUpdate() override;
    void onMouseDown() override;
    static void reflect(engine::TypeBuilder<SleepChild>& t);

  private:
    engine::SpriteRenderer* arrow(int index) const { return Arrows[index].get(); }
    void setArrowPositions();
};
