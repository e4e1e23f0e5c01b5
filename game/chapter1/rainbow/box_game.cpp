// The soft-block box game: the small box in the room, the board, its blocks and slots.
#include "game/chapter1/rainbow/box_game.h"

#include <algorithm>

#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/engine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/chapter1/rainbow/approach_cell.h"
#include "game/chapter1/steps/scene_steps.h"
#include "game/exploration/interact/chat_item.h"
#include "game/exploration/player/player_n.h"
#include "game/foundation/story/dialogue_steps.h"

using engine::Vec2;
using engine::Vec3;

namespace {

// Added straight to an alpha or a height, this makes both change by 1 a second.
float frameTime() {
    return engine::Engine::current().time().deltaTime();
}

// Puts an interface element under another parent where it stands on the screen.
void moveUnder(engine::Transform& element, engine::Transform* parent) {
    auto* rect = element.gameObject().getComponent<engine::RectTransform>();
    // Read before the change of parent and written back after it: setParent with false keeps the
    // local values, so the element would otherwise jump on the screen. Without a RectTransform
    // only the parent changes.
    const Vec2 at = rect ? rect->screenPosition() : Vec2{};
    element.setParent(parent, false);
    if (rect) rect->setScreenPosition(at);
}

engine::Vec2 screenPositionOf(const engine::GameObject& object) {
    const auto* rect = object.getComponent<engine::RectTransform>();
    return rect ? rect->screenPosition() : Vec2{};
}

void enableCollider(engine::GameObject* object) {
    if (!object) return;
    if (auto* box = object->getComponent<engine::BoxCollider2D>()) box->setEnabled(true);
}

}  // namespace

void GameBox::start() {
    // The first child is taken as the container of the slots, so the order of the children in the
    // scene matters.
    if (transform().childCount() > 0) area_ = &transform().child(0)->gameObject();
    if (light) light->setActive(false);
    if (controlTip_PC) controlTip_PC->gameObject().setActive(false);
}

// The group sits two levels above this object. The result is null if the hierarchy is shallower or
// the group is absent.
engine::CanvasGroup* GameBox::boardGroup() const {
    const engine::Transform* parent = transform().parent();
    const engine::Transform* grand = parent ? parent->parent() : nullptr;
    return grand ? grand->gameObject().getComponent<engine::CanvasGroup>() : nullptr;
}

// Counts the slots as they fill and, at six, closes the board and carries its pictures over to the
// small box. The fade goes on over many frames, while the steps after the smallSetBool check run
// once.
void GameBox::lateUpdate() {
    if (engine::Transform* area = Area()) {
        // A slot leaves the container with its first block, so it is counted once.
        const std::vector<engine::Transform*> slots = area->children();
        // Walks a copy of the child list, because moveUnder() takes slots out of the container
        // during the loop.
        for (engine::Transform* slot : slots) {
            if (slot->childCount() == 0) continue;
            moveUnder(*slot, &transform());
            const auto* block = slot->child(0)->gameObject().getComponent<BlockUse>();
            // A child that is not a block adds an empty sprite, so the slot still counts towards
            // the six.
            onBox.push_back(block ? block->Conversion : engine::SpriteRef{});
        }
    }
    if (onBox.size() < 6) return;
    engine::CanvasGroup* group = boardGroup();
    // Takes about a second from full alpha. It stands before the check below so that it keeps
    // running after smallSetBool is cleared.
    if (group && group->alpha > 0) group->alpha = std::max(0.0f, group->alpha - frameTime());
    if (!smallSetBool) return;
    if (group) {
        group->blocksRaycasts = false;
        group->interactable = false;
    }
    // Makes the closing steps run once, and also releases stage 2 of smallGameBox::update(), which
    // waits for this flag.
    smallSetBool = false;
    for (int i = 0; i < 6 && smallBox; ++i) {
        // Slot i of boxInside fills child i of the small box, so both must be in the same order. A
        // shorter list on either side ends the copying early.
        if (i >= smallBox->transform().childCount() || i >= static_cast<int>(boxInside.size())) break;
        auto* picture = smallBox->transform().child(i)->gameObject().getComponent<engine::SpriteRenderer>();
        const engine::GameObject* slot = boxInside[i].get();
        if (!picture || !slot || slot->transform().childCount() == 0) continue;
        // AreaUse::update() has put the block's Conversion sprite on this image, so the small box
        // shows the converted picture.
        if (auto* image = slot->transform().child(0)->gameObject().getComponent<engine::Image>())
            picture->sprite = image->sprite;
    }
    if (anim) anim->setTrigger("End");
    ch1::bringJournalBack();
    if (tunnel) enableCollider(&tunnel->gameObject());
}

void GameBox::reflect(engine::TypeBuilder<GameBox>& t) {
    t.field("boxInside", &GameBox::boxInside)
        .field("smallBox", &GameBox::smallBox)
        .field("anim", &GameBox::anim)
        .field("tunnel", &GameBox::tunnel)
        .field("light", &GameBox::light)
        .field("controlTip_PC", &GameBox::controlTip_PC)
        .field("step2", &GameBox::step2);
}

void BlockUse::start() {
    // The place the block returns to when it is let go outside a slot. Only a drop on a slot
    // replaces it.
    objTransform = screenPositionOf(gameObject());
    if (transform().parent()) parentToReturnTo = &transform().parent()->gameObject();
}

void BlockUse::onBeginDrag(engine::PointerEventData&) {
    if (ignored()) return;
    // Kept before the block is lifted out, so that onEndDrag() can put it back if no slot takes
    // it.
    if (transform().parent()) parentToReturnTo = &transform().parent()->gameObject();
    if (Area && Area->transform().parent()) moveUnder(transform(), Area->transform().parent());
    // The slot under the pointer, not the block, takes the drop.
    if (auto* group = getComponent<engine::CanvasGroup>()) group->blocksRaycasts = false;
}

void BlockUse::onDrag(engine::PointerEventData& data) {
    if (ignored()) return;
    if (auto* rect = getComponent<engine::RectTransform>()) rect->setScreenPosition(data.position);
}

// Puts the block under parentToReturnTo at objTransform. If AreaUse::onDrop() has run before this,
// those are the slot's; otherwise they are the old parent and the home position.
void BlockUse::onEndDrag(engine::PointerEventData&) {
    if (ignored()) return;
    if (auto* group = getComponent<engine::CanvasGroup>()) group->blocksRaycasts = true;
    // The parent has to come first, since changing it afterwards would shift the block off the
    // position set below.
    if (parentToReturnTo) transform().setParent(&parentToReturnTo->transform(), false);
    if (auto* rect = getComponent<engine::RectTransform>()) rect->setScreenPosition(objTransform);
}

void BlockUse::reflect(engine::TypeBuilder<BlockUse>& t) {
    t.field("Conversion", &BlockUse::Conversion).field("Area", &BlockUse::Area).field("gb", &BlockUse::gb);
}

// Only records the slot as the block's new home; the move itself is made in BlockUse::onEndDrag().
// Once the game's step2 is set, drops are turned down and the block goes back.
void AreaUse::onDrop(engine::PointerEventData& data) {
    BlockUse* block = data.pointerDrag ? data.pointerDrag->getComponent<BlockUse>() : nullptr;
    if (!block || (block->gb && block->gb->step2)) return;
    block->objTransform = screenPositionOf(gameObject());
    block->parentToReturnTo = &gameObject();
}

// Turns a lone block in this slot into its fixed form. It repeats while the block lies there,
// writing the same values again.
void AreaUse::update() {
    if (transform().childCount() != 1) return;
    engine::GameObject& child = transform().child(0)->gameObject();
    auto* block = child.getComponent<BlockUse>();
    if (!block) return;
    if (auto* image = child.getComponent<engine::Image>()) image->sprite = block->Conversion;
    block->setEnabled(false);
    // Gives the block a square size, whatever size it had while it was loose.
    engine::RectTransform::of(child).sizeDelta = {kFixedSize, kFixedSize};
}

void AreaUse::reflect(engine::TypeBuilder<AreaUse>&) {}

void smallGameBox::onMouseDown() {
    if (!player || player->AnimPlaying || Trigger) return;
    const std::optional<Vec3> cell = rainbow::approachCell(player->transform().localPosition());
    // Leaves before Trigger is set, so a click made while no cell can be reached does not use up
    // the game, and the player can try again from elsewhere.
    if (!cell) return;
    Trigger = true;
    startRoutine(StartGameBox(*cell));
}

// Brings the player to the box and plays the line, then hands over to update() through
// gameStarting. AnimPlaying stays set until stage 2 ends, which also makes onMouseDown() refuse
// clicks.
engine::Routine smallGameBox::StartGameBox(Vec3 cell) {
    const engine::Handle<Player_n> p = player;
    if (!p) co_return;
    p->AnimPlaying = true;
    ch1::closeJournal();
    if (engine::GameObject* board = gameBoxObj()) board->setActive(true);
    PosCache = cell;
    // A walk under way ends on its cell first; the walk to the box then follows the line.
    if (p->P_Moving()) {
        p->ChangeToCurrentPos();
        // The walk to PosCache is still to be ordered, and stage -1 does that after the line has
        // been played.
        Stage = -1;
    } else {
        p->Move(PosCache);
    }
    co_await ch1::untilStill(p);
    // Tested again because the player may have gone during the wait.
    if (p) p->DirectionSet(transform().position());
    co_await story::playDialogue("彩虹班結尾1塞軟積木");
    gameStarting = true;
}

// Runs the stages after the line: -1 orders the walk that was put off, 0 waits for the player to
// arrive, 1 fades the board in, 2 waits for the six blocks and raises the small box, and 3 is the
// end.
void smallGameBox::update() {
    if (!gameStarting || !player) return;
    Player_n& p = *player;
    switch (Stage) {
        case -1:
            if (p.P_Moving()) return;
            p.Move(PosCache);
            Stage = 0;
            // Arrival is tested from the next frame on, in stage 0.
            return;
        case 0:
            if (p.P_Moving()) return;
            p.DirectionSet(transform().position());
            if (GameBoxIn) GameBoxIn->setTrigger("Start");
            Stage = 1;
            return;
        case 1:
            // Without a group there is nothing to fade, so the game goes straight on to waiting
            // for the blocks.
            if (!canvasGroup) {
                Stage = 2;
                return;
            }
            canvasGroup->alpha += frameTime();
            if (canvasGroup->alpha < 1) return;
            canvasGroup->alpha = 1;
            // The board takes the pointer only once it is fully visible, so no block can be
            // dragged during the fade.
            canvasGroup->blocksRaycasts = true;
            canvasGroup->interactable = true;
            Stage = 2;
            return;
        case 2: {
            // GameBox::lateUpdate() clears this flag at the sixth block. If no gameBox is set, the
            // box rises at once.
            if (gameBox && gameBox->smallSetBool) return;
            Vec3 at = transform().position();
            at.y += frameTime();
            // Rises by 1 unit a second, so a box 1.2 below kRisenY needs about 1.2 s. One that is
            // already higher is put at kRisenY in a single step.
            if (at.y < kRisenY) {
                transform().setPosition(at);
                return;
            }
            // Sets the exact height, as the last step would overshoot by part of a frame. It also
            // puts z at 0.
            transform().setPosition({at.x, kRisenY, 0});
            enableCollider(tunnel.get());
            // Ends the hold that StartGameBox() put on the player, only after the box has risen
            // and the tunnel's collider is on.
            p.AnimPlaying = false;
            if (chatItem) chatItem->Trigger = false;
            Stage = 3;
            return;
        }
        default:
            return;
    }
}

void smallGameBox::reflect(engine::TypeBuilder<smallGameBox>& t) {
    t.field("player", &smallGameBox::player)
        .field("canvasGroup", &smallGameBox::canvasGroup)
        .field("gameBox", &smallGameBox::gameBox)
        .field("tunnel", &smallGameBox::tunnel)
        .field("GameBoxIn", &smallGameBox::GameBoxIn)
        .field("chatItem", &smallGameBox::chatItem);
}

void boxAniBool::aniOn() {
    if (engine::Animator* a = anim.get()) a->setEnabled(true);
}

void boxAniBool::aniOff() {
    if (engine::Animator* a = anim.get()) a->setEnabled(false);
}

void boxAniBool::open() {
    // Hangs gg under the second child and keeps its local placement, so it moves along with that
    // child. With fewer than two children nothing happens.
    if (gg && transform().childCount() > 1) gg->transform().setParent(transform().child(1), false);
}

void boxAniBool::reflect(engine::TypeBuilder<boxAniBool>& t) {
    t.field("gb", &boxAniBool::gb)
        .field("gg", &boxAniBool::gg)
        .method("aniOn", &boxAniBool::aniOn)
        .method("aniOff", &boxAniBool::aniOff)
        .method("open", &boxAniBool::open);
}

ENGINE_REGISTER_COMPONENT(GameBox)
ENGINE_REGISTER_COMPONENT(BlockUse)
ENGINE_REGISTER_COMPONENT(AreaUse)
ENGINE_REGISTER_COMPONENT(smallGameBox)
ENGINE_REGISTER_COMPONENT(boxAniBool)
