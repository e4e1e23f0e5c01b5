// The rainbow class's six children and the statue sequence.
#include "game/chapter1/rainbow/child_check.h"

#include <string>

#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/runtime/engine.h"
#include "game/chapter1/steps/scene_steps.h"
#include "game/exploration/camera/player_camera.h"
#include "game/exploration/interact/chat_item.h"
#include "game/exploration/interact/sleep_child.h"
#include "game/exploration/path/astar.h"
#include "game/exploration/player/player_n.h"
#include "game/exploration/player/walking.h"
#include "game/foundation/audio/audio_player.h"
#include "game/foundation/popup/obj_get_dia.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/story/dialogue_steps.h"
#include "game/foundation/util/where.h"

using engine::Vec3;

namespace {

Player_n* controllerOf(const engine::Handle<engine::GameObject>& player) {
    return player ? player->getComponent<Player_n>() : nullptr;
}

// The lists that hold fewer than six entries, with their sizes ("Childs holds 2, FinallyPos holds 5"), or
// nothing when every list is whole.
std::string shortLists(const ChildCheck& check) {
    std::string text;
    auto note = [&](const char* list, size_t size) {
        if (size >= ChildCheck::kChildren) return;
        if (!text.empty()) text += ", ";
        text += engine::format("{0} holds {1}", list, size);
    };
    note("Childs", check.Childs.size());
    note("ChildAnim", check.ChildAnim.size());
    note("FinallyPos", check.FinallyPos.size());
    return text;
}

}  // namespace

bool ChildCheck::inPlace(Vec3 at, Vec3 place) {
    const float dx = at.x - place.x, dy = at.y - place.y;
    return dx * dx + dy * dy < kInPlace * kInPlace;
}

void ChildCheck::start() {
    // A scene that lists fewer children, clips or mats than there are children leaves the puzzle still.
    if (const std::string lists = shortLists(*this); !lists.empty()) {
        engine::log::error(
            "{0}: a list is short of the {1} children ({2}); the children and the statue stay as they are",
            where(*this), kChildren, lists);
        setEnabled(false);
        return;
    }
    if (Magnifier && StatueTransform)
        PositionCache = Magnifier->transform().position() - StatueTransform->transform().position();
}

void ChildCheck::update() {
    if (Magnifier && StatueTransform)
        Magnifier->transform().setPosition(StatueTransform->transform().position() + PositionCache);
    drop = 0;
    for (int i = 0; i < kChildren; ++i) {
        // Where the child lies in the room: while gripped it hangs under the player, so its local position
        // would never match its mat until it was let go.
        if (!Childs[i] || !inPlace(Childs[i]->transform().position(), FinallyPos[i])) continue;
        if (!childIsPutIn[i]) reward(i);
        ++drop;
    }
    if (drop == kChildren && !Trigger && !walking::dialogueRuns()) {
        Trigger = true;
        startRoutine(StatueMove());
    }
}

void ChildCheck::reward(int i) {
    childIsPutIn[i] = true;
    if (audioPlayer) {
        audioPlayer->PlayAudio("Hourse Effect");
        audioPlayer->PlayAudio("Hourse Effect 2");
    }
    startRoutine(SleepBagTalk(i));
    if (SleepChild* sleeper = Childs[i]->getComponent<SleepChild>()) {
        // Its arrows go now: the push under way would show them again on a child that is no longer
        // draggable.
        sleeper->CloseArrow();
        engine::Engine::current().destroy(sleeper);
    }
    if (ChildAnim[i]) ChildAnim[i]->setTrigger("Trigger");
    // The soft block that rolls out of the sleeping bag: a popup, no journal entry.
    const std::string block = "軟積木" + std::to_string(i);
    if (const engine::Handle<ObjGetDia> popup = ObjGetDia::instance()) popup->GetObjDialog(block);
    startRoutine(LayDown());
    if (PlayerCamera* follow = PlayerCamera::onMainCamera()) follow->setEnabled(true);
    if (Player_n* p = controllerOf(player); p && p->ZTip) p->ZTip->setBool("Appear", false);
    if (closeGapChat) engine::Engine::current().destroy(closeGapChat.get());
}

engine::Routine ChildCheck::LayDown() {
    const engine::Handle<Player_n> p = controllerOf(player);
    // Letting go in the middle of the push would leave the child short of its mat, and the walk back to
    // the cell's centre would fight the push for the player.
    auto pushing = [p] { return p && p->P_Moving() && p->P_IsDragging(); };
    co_await engine::physicsStepsWhile(pushing);
    if (!p) co_return;
    if (p->P_IsDragging()) p->PutDownChild();
    p->startRoutine(p->BackOrigin());
}

engine::Routine ChildCheck::SleepBagTalk(int i) {
    const engine::Handle<Player_n> p = controllerOf(player);
    if (p && p->P_Moving()) p->ChangeTargerPosition(p->transform().localPosition());
    // The sleeper's own line: "睡袋0" to "睡袋5".
    const std::string line = "睡袋" + std::to_string(i);
    co_await story::playDialogue(line);
    if (p) p->AnimPlaying = false;
}

engine::Routine ChildCheck::StatueMove() {
    const engine::Handle<Player_n> p = controllerOf(player);
    const engine::Handle<PlayerCamera> cam = PCamera;
    if (p) p->AnimPlaying = true;
    co_await engine::seconds(0.5);
    ch1::closeJournal();
    if (cam) {
        cam->stopTracking = true;
        cam->MoveCameraPosition({10, 4.84f, -10}, 1);
    }
    co_await engine::seconds(1);
    co_await engine::seconds(0.5);
    if (Paint) Paint->sprite = paint1;
    if (chatItem_SpiderPainting) chatItem_SpiderPainting->Say = "物件一-牆上畫2";
    if (Statue) Statue->play("StatueMove");
    if (audioPlayer) audioPlayer->PlayAudio("Statue Move");
    if (cam) cam->CameraShake(2, 0.025f);
    // The glass moves up with the statue, and so does the point the player walks to to look through it.
    if (ChatItem* glass = Magnifier ? Magnifier->getComponent<ChatItem>() : nullptr) {
        glass->ChatPos = {10.5f, 8.5f, 0};
        glass->currentChatPos = glass->ChatPos;
    }
    co_await story::playDialogue("彩虹班結尾");
    co_await engine::seconds(1);
    while (cam && cam->shaking()) co_await engine::endOfFrame();
    if (cam && p) cam->MoveCameraPosition(p->transform().position(), 1);
    co_await engine::seconds(1);
    if (smallBox) {
        if (auto* box = smallBox->getComponent<engine::BoxCollider2D>()) box->setEnabled(true);
        // The box shows once it can be pressed: drawn in front of the statue, so that it stays in sight
        // when it has risen, it would stand in front of the statue before it moved.
        if (auto* picture = smallBox->getComponent<engine::SpriteRenderer>()) picture->setEnabled(true);
    }
    if (Magnifier_Eye) Magnifier_Eye->setActive(true);
    if (!DataManager::playData.IsPc && Magnifier_Eye && Magnifier_Eye->transform().childCount() > 0) {
        // The eye's clip makes its sprite clear at its start; the sprite shows again once it is.
        const engine::Handle<engine::SpriteRenderer> eye =
            Magnifier_Eye->transform().child(0)->gameObject().getComponent<engine::SpriteRenderer>();
        const engine::Handle<engine::Animator> clip =
            Magnifier_Eye->getComponentInChildren<engine::Animator>();
        if (eye) {
            eye->setEnabled(false);
            auto opaque = [eye, clip] {
                if (!eye || eye->color.a == 0) return false;
                return clip && clip->isActiveAndEnabled() && clip->currentStateInfo(0).normalizedTime < 1;
            };
            co_await engine::physicsStepsWhile(opaque);
            if (eye && eye->color.a != 0)
                engine::log::warning("{0}: the magnifier's eye did not turn clear; showing it as it is",
                                     where(*this));
            if (eye) eye->setEnabled(true);
        }
    }
    ch1::bringJournalBack();
    AStar::ReSetNode();
    co_await engine::seconds(0.5);
    if (p) p->AnimPlaying = false;
    if (cam) cam->stopTracking = false;
}

void ChildCheck::reflect(engine::TypeBuilder<ChildCheck>& t) {
    t.field("Childs", &ChildCheck::Childs)
        .field("ChildAnim", &ChildCheck::ChildAnim)
        .field("FinallyPos", &ChildCheck::FinallyPos)
        .field("PCamera", &ChildCheck::PCamera)
        .field("player", &ChildCheck::player)
        .field("Paint", &ChildCheck::Paint)
        .field("paint1", &ChildCheck::paint1)
        .field("Statue", &ChildCheck::Statue)
        .field("StatueTransform", &ChildCheck::StatueTransform)
        .field("Magnifier", &ChildCheck::Magnifier)
        .field("smallBox", &ChildCheck::smallBox)
        .field("Magnifier_Eye", &ChildCheck::Magnifier_Eye)
        .field("closeGapChat", &ChildCheck::closeGapChat)
        .field("chatItem_SpiderPainting", &ChildCheck::chatItem_SpiderPainting)
        .field("audioPlayer", &ChildCheck::audioPlayer);
}

ENGINE_REGISTER_COMPONENT(ChildCheck)
