// The rainbow class's soft-block box game. Once the statue has moved, a press on the small box walks the
// player in front of it and opens a board over the room (smallGameBox); on the board the player drags soft
// blocks (BlockUse) into six slots (AreaUse); a block that rests alone in a slot shows its other picture
// and stays there. Six filled slots end the game (GameBox): the board fades out, the small box takes the
// six pictures and rises, and the tunnel behind it opens. Any block fits any slot.
//
// The board: a canvas whose canvas group (smallGameBox.canvasGroup) starts clear and deaf to the pointer;
// under it a panel, and under the panel the GameBox object, whose first child holds the six slots and whose
// other children are the blocks.
#pragma once

#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/events.h"
#include "engine/ui/text.h"
#include "game/chapter1/rainbow/rainbow_class.h"

class ChatItem;
class Player_n;

class GameBox : public engine::Component {
  public:
    std::vector<engine::SpriteRef> onBox;  // one picture per filled slot, in the order they were filled
    std::vector<engine::Handle<engine::GameObject>> boxInside;  // the six slots, in the small box's order
    bool smallSetBool = true;                                   // false once the end has been handled
    engine::Handle<engine::GameObject> smallBox;  // its children 0..5 show the pictures at the end
    engine::Handle<engine::Animator> anim;        // trigger "End"
    engine::Handle<::Tunnel> tunnel;
    engine::Handle<engine::GameObject> light;
    engine::Handle<engine::Text> controlTip_PC;
    bool step2 = false;  // set, blocks take no drags and slots no drops

    // The board's container of the slots not yet filled (its first child).
    engine::Transform* Area() const { return area_.get() ? &area_->transform() : nullptr; }

    void start() override;
    void lateUpdate() override;
    static void reflect(engine::TypeBuilder<GameBox>& t);

  private:
    engine::CanvasGroup* boardGroup() const;

    engine::Handle<engine::GameObject> area_;
};

class BlockUse : public engine::Component,
                 public engine::BeginDragHandler,
                 public engine::DragHandler,
                 public engine::EndDragHandler {
  public:
    engine::Vec2 objTransform;  // the home: where the block goes back to when a drag ends (screen pixels)
    engine::SpriteRef Conversion;
    engine::Handle<engine::GameObject> parentToReturnTo;
    engine::Handle<engine::GameObject> Area;  // the board's slot container
    engine::Handle<GameBox> gb;

    void start() override;
    void onBeginDrag(engine::PointerEventData& data) override;
    void onDrag(engine::PointerEventData& data) override;
    void onEndDrag(engine::PointerEventData& data) override;
    static void reflect(engine::TypeBuilder<BlockUse>& t);

  private:
    bool ignored() const { return gb && gb->step2; }
};

class AreaUse : public engine::Component, public engine::DropHandler {
  public:
    // The fixed block's size in the slot.
    static constexpr float kFixedSize = 310;

    void onDrop(engine::PointerEventData& data) override;
    void update() override;
    static void reflect(engine::TypeBuilder<AreaUse>& t);
};

// On the small box in the room.
class smallGameBox : public engine::Component {
  public:
    // Where the box stops rising.
    static constexpr float kRisenY = 6.92f;

    engine::Handle<Player_n> player;
    engine::Handle<engine::CanvasGroup> canvasGroup;
    engine::Handle<GameBox> gameBox;
    bool Trigger = false;
    int Stage = 0;
    engine::Vec3 PosCache{};
    engine::Handle<engine::GameObject> tunnel;
    engine::Handle<engine::Animator> GameBoxIn;  // trigger "Start"
    engine::Handle<ChatItem> chatItem;
    bool gameStarting = false;

    engine::GameObject* gameBoxObj() const { return canvasGroup ? &canvasGroup->gameObject() : nullptr; }

    void onMouseDown() override;
    void update() override;
    static void reflect(engine::TypeBuilder<smallGameBox>& t);

  private:
    engine::Routine StartGameBox(engine::Vec3 cell);
};

// The events of the box's opening clip.
class boxAniBool : public engine::Component {
  public:
    engine::Handle<GameBox> gb;
    engine::Handle<engine::GameObject> gg;  // put under the own object's second child by `open`

    void aniOn();
    void aniOff();
    void open();

    static void reflect(engine::TypeBuilder<boxAniBool>& t);

  private:
    engine::Sibling<engine::Animator> anim{this};
};
