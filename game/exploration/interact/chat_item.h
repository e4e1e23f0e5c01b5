// ChatItem: makes a scene object examinable. While the player stands within reach its bubble (the object's
// first child) rises and its animator's bool "Near" shows it; a press on the object walks the player to the
// object's walk point, turns it, and then plays the object's story dialogue, collects a journal entry (a
// pick-up), or both for an easter egg; scene events fire at the start and at the end. A scene sets one of
// the two controllers: `player` (chapter 1) or `player_s` (the later chapters). Scene scripts rewrite `Say`,
// the walk point and `Trigger`, and set "Near" themselves.
#pragma once

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/registry.h"
#include "engine/physics/physics.h"
#include "engine/ui/ui_event.h"

class Player_n;
class Player_Second;

class ChatItem : public engine::Component {
  public:
    engine::Handle<Player_n> player;
    engine::Handle<Player_Second> player_s;
    engine::Vec3 ChatPos{};  // where the player walks first; zero: where it stops
    bool canNotStopMove = false;
    bool dontSayDialogue = false;
    std::string Say;     // the story-dialogue key, or the journal key a pick-up collects
    float Distance = 0;  // reach, from the player to the object's position + Pos
    bool canLoop = false;
    engine::Vec3 Pos{};
    float Yrange = 0;                   // the bubble's local height when risen
    float speed = 0;                    // the bubble's rise per frame at 60 frames a second
    engine::Vec3 PlayerDirectionSet{};  // the point the player faces; zero: the object
    bool isEasterEgg = false;
    std::string EasterEggSay;  // the easter egg's journal key
    bool DestroyItem = false;
    engine::Handle<engine::GameObject> Item;  // what a pick-up destroys
    engine::UiEvent<> triggerEvent;           // at the end of the sequence
    engine::UiEvent<> triggerEventWhenClick;  // at its start
    bool nextEventIsAnimationPlot = false;    // the player stays locked for the cutscene that follows
    bool Trigger = false;                     // busy or blocked: no bubble and no press
    bool isClose_Pc = false;
    bool dontDisplay = false;
    bool isShowed = false;
    engine::Vec3 colliderScaleCache{};
    engine::Handle<engine::BoxCollider2D> boxCollider;
    std::vector<engine::Vec3> additionalChatPos;
    engine::Vec3 currentChatPos{};  // ChatPos as it was when the object started

    engine::Animator* anim() { return _anim.get(); }
    engine::Transform* child();

    // The examine sequence: walk, turn, act, unlock.
    engine::Routine MoveToPoint();

    void start() override;
    void update() override;
    void lateUpdate() override;
    void onMouseDown() override;
    static void reflect(engine::TypeBuilder<ChatItem>& t);

  private:
    // The reach test: the 2D distance from a player's position to the object's reference point.
    bool inReach(const engine::Transform& walker) const;
    void setNear(bool near);
    // Plays the dialogue of a key and waits until it has been shown and closed; nothing, with an error,
    // in a scene without a dialogue hub.
    engine::Routine sayAndWait(std::string key);
    // Shows the popup of a journal key and collects the entry.
    void collect(const std::string& key, bool turnPage);

    engine::Sibling<engine::Animator> _anim{this};
    engine::Handle<engine::GameObject> _child;
};
