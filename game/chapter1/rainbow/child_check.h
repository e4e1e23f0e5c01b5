// ChildCheck: the rainbow class's puzzle. It watches the six sleeping children every frame; a child that
// comes within 0.15 of its mat is rewarded once (a sound, its line, a soft block's popup) and can no longer
// be gripped. When all six lie in place, and no line runs, the statue slides up, the painting changes, the
// magnifying glass (which follows the statue) shows its eye and the small box of the box game can be
// pressed.
#pragma once

#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/registry.h"
#include "engine/render/sprite_renderer.h"

class AudioPlayer;
class ChatItem;
class PlayerCamera;

class ChildCheck : public engine::Component {
  public:
    static constexpr int kChildren = 6;
    // Nearer than this to its place (in the plane, strictly) a child lies in place.
    static constexpr float kInPlace = 0.15f;

    std::vector<engine::Handle<engine::GameObject>> Childs =
        std::vector<engine::Handle<engine::GameObject>>(6);
    std::vector<engine::Handle<engine::Animator>> ChildAnim =
        std::vector<engine::Handle<engine::Animator>>(6);  // trigger "Trigger" once in place
    std::vector<engine::Vec3> FinallyPos = std::vector<engine::Vec3>(6);
    engine::Handle<PlayerCamera> PCamera;
    engine::Handle<engine::GameObject> player;  // carries the Player_n
    engine::Handle<engine::SpriteRenderer> Paint;
    engine::SpriteRef paint1;
    engine::Handle<engine::Animator> Statue;  // state "StatueMove"
    engine::Handle<engine::GameObject> StatueTransform;
    engine::Handle<engine::GameObject> Magnifier;  // carries a ChatItem
    engine::Handle<engine::GameObject> smallBox;
    engine::Handle<engine::GameObject> Magnifier_Eye;  // its first child carries a sprite
    engine::Handle<engine::GameObject> closeGapChat;
    engine::Handle<ChatItem> chatItem_SpiderPainting;
    engine::Handle<AudioPlayer> audioPlayer;

    int drop = 0;          // children in place this frame
    bool Trigger = false;  // the statue sequence has started
    std::vector<bool> childIsPutIn = std::vector<bool>(6);

    // Whether a child at `at` lies in place on `place` (x and y only).
    static bool inPlace(engine::Vec3 at, engine::Vec3 place);

    void start() override;
    void update() override;
    static void reflect(engine::TypeBuilder<ChildCheck>& t);

  private:
    void reward(int i);
    engine::Routine SleepBagTalk(int i);
    // Waits for the push that brought the child in to end, lets go and centres the player on its cell.
    engine::Routine LayDown();
    engine::Routine StatueMove();

    engine::Vec3 PositionCache{};
};
