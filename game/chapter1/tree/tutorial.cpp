// The drag hint and its exit zone.
#include "game/chapter1/tree/tutorial.h"

#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "game/exploration/player/player_n.h"
#include "game/foundation/util/where.h"

namespace {
// A lying child is tagged "PushObj", a gripped one "PlayerObj".
bool isChild(const engine::Collider2D& c) {
    return c.gameObject().compareTag("PushObj") || c.gameObject().compareTag("PlayerObj");
}
}  // namespace

engine::SpriteRenderer* Tutorial::TutorialSprite() {
    return _TutorialSprite.get();
}

// The animator is looked up on first use and kept. A failed lookup is tried again at the next
// call, so a Bag that is set later still works. TipAnim does the same for Tip.
engine::Animator* Tutorial::BagAnim() {
    if (!_BagAnim && Bag) _BagAnim = Bag->getComponent<engine::Animator>();
    return _BagAnim.get();
}

engine::Animator* Tutorial::TipAnim() {
    if (!_TipAnim && Tip) _TipAnim = Tip->getComponent<engine::Animator>();
    return _TipAnim.get();
}

void Tutorial::start() {
    if (!TutorialSprite()) engine::log::error("{0}: no marker sprite on its object", where(*this));
    if (!BagAnim())
        engine::log::error("{0}: the child of the hint has no animator for its arrows", where(*this));
    if (!TipAnim()) engine::log::error("{0}: the tip has no animator", where(*this));
}

// Besides showing the marker, this records that the hint is on: update() reads the marker's
// enabled flag to decide whether the tip may come back.
void Tutorial::TutorialOn() {
    if (engine::SpriteRenderer* marker = TutorialSprite()) marker->setEnabled(true);
    if (engine::Animator* tip = TipAnim()) tip->setBool("tutorial", true);
}

void Tutorial::TutorialOff() {
    if (engine::SpriteRenderer* marker = TutorialSprite()) marker->setEnabled(false);
    if (engine::Animator* tip = TipAnim()) tip->setBool("tutorial", false);
}

void Tutorial::update() {
    const Player_n* player = PN.get();
    engine::Animator* arrows = BagAnim();
    engine::Animator* tip = TipAnim();
    // Only a grip on Bag itself counts. With another child in hand the arrows are cleared and the
    // tip is left as it was.
    if (player && player->P_IsDragging() && Bag && player->P_DraggedChild() == Bag.get()) {
        if (arrows)
            arrows->setBool(
                player->transform().position().x < Bag->transform().position().x ? "ArrowOnL" : "ArrowOnR",
                true);
        if (tip) tip->setBool("tutorial", false);
    } else if (arrows) {
        arrows->setBool("ArrowOnL", false);
        arrows->setBool("ArrowOnR", false);
    }
    const engine::SpriteRenderer* marker = TutorialSprite();
    // Brings the tip back after a grip ends short of the marker. Once TutorialOff has disabled the
    // marker, or success is set, this no longer fires.
    if (player && !player->P_IsDragging() && !success && marker && marker->enabled() && tip)
        tip->setBool("tutorial", true);
}

// One physics step of contact is enough. Later steps repeat the same calls without further effect,
// and success then stops both the exit handler and update() from showing the hint again.
void Tutorial::onTriggerStay2D(engine::Collider2D& other) {
    if (!isChild(other)) return;
    TutorialOff();
    success = true;
}

void Tutorial::onTriggerExit2D(engine::Collider2D& other) {
    if (isChild(other) && !success) TutorialOn();
}

void Tutorial::reflect(engine::TypeBuilder<Tutorial>& t) {
    t.field("Bag", &Tutorial::Bag)
        .field("Tip", &Tutorial::Tip)
        .field("PN", &Tutorial::PN)
        .field("success", &Tutorial::success)
        .method("TutorialOn", &Tutorial::TutorialOn)
        .method("TutorialOff", &Tutorial::TutorialOff);
}

// Leaves success alone, so the hint is only switched off here, not finished.
void TutorialExitZone::onTriggerEnter2D(engine::Collider2D& other) {
    if (other.gameObject().compareTag("Player") && tutorial) tutorial->TutorialOff();
}

void TutorialExitZone::reflect(engine::TypeBuilder<TutorialExitZone>& t) {
    t.field("tutorial", &TutorialExitZone::tutorial);
}

ENGINE_REGISTER_COMPONENT(Tutorial)
ENGINE_REGISTER_COMPONENT(TutorialExitZone)
