// The key's pick-up and the class door.
#include "game/chapter1/tree/key_and_door.h"

#include "engine/audio/audio_source.h"
#include "engine/runtime/engine.h"
#include "game/chapter1/steps/scene_steps.h"
#include "game/exploration/path/astar.h"
#include "game/exploration/player/player_n.h"
#include "game/foundation/boot/fade.h"
#include "game/foundation/popup/obj_get_dia.h"
#include "game/foundation/story/dialogue_steps.h"
#include "game/foundation/story/game_main.h"

// Turns a press on the key or the door into a locked walk followed by a sequence. Both handlers
// refuse through clickRefused, look for a path, put down a gripped child and set AnimPlaying, then
// leave the rest to a routine that awaits arrive. That routine has to release the player wherever
// the scene goes on: OpenGate does it itself, NextLevel through giveBack. Destroying the key's
// object is what empties the door's handle to it.
engine::Vec3 Key::pickUpCell() const {
    return Player_n::Correction(transform().localPosition() - transform().up());
}

void Key::onMouseDown() {
    Player_n* p = player.get();
    if (ch1::clickRefused(p, Triggered)) return;
    const engine::Vec3 cell = pickUpCell();
    // Tested before anything is changed, so a press on a key that can't be reached leaves the
    // player free and the key ready for another press.
    if (AStar::PathCount(p->transform().localPosition(), cell) == AStar::kNoPath) return;
    if (p->P_IsDragging()) p->PutDownChild();
    ch1::walkOrRedirect(*p, cell);
    p->AnimPlaying = true;
    Triggered = true;
    startRoutine(OpenGate(cell));
}

engine::Routine Key::OpenGate(engine::Vec3 cell) {
    // The walk was sent to this same cell; arrive compares positions, so another point would end
    // in its warning.
    co_await ch1::arrive(player, cell, "The key");
    if (Spakle) engine::Engine::current().destroy(Spakle.get());
    if (const engine::Handle<ObjGetDia> popup = ObjGetDia::instance()) popup->toDo("123");
    if (auto* source = getComponent<engine::AudioSource>(); source && Keyaudio) source->playOneShot(Keyaudio);
    if (auto* anim = getComponent<engine::Animator>()) anim->play("Get");
    // The object has to outlive the start of its "Get" animation, and the player stays locked for
    // these 0.27 seconds.
    co_await engine::seconds(0.27);
    if (player) player->AnimPlaying = false;
    engine::Engine::current().destroy(&gameObject());
}

void Key::reflect(engine::TypeBuilder<Key>& t) {
    t.field("player", &Key::player).field("Keyaudio", &Key::Keyaudio).field("Spakle", &Key::Spakle);
}

void DoorDog::PlayerAudio() {
    if (auto* source = getComponent<engine::AudioSource>(); source && DollFall) source->playOneShot(DollFall);
}

void DoorDog::onMouseDown() {
    Player_n* p = player.get();
    if (ch1::clickRefused(p, Trigger)) return;
    if (AStar::PathCount(p->transform().localPosition(), kDoorStep) == AStar::kNoPath) return;
    if (p->P_IsDragging()) p->PutDownChild();
    Trigger = true;
    p->AnimPlaying = true;
    startRoutine(NextLevel());
}

// Clears both locks together: with either left set, clickRefused would turn down the next press on
// the door.
void DoorDog::giveBack() {
    Trigger = false;
    if (player) player->AnimPlaying = false;
}

engine::Routine DoorDog::NextLevel() {
    if (!player) co_return;
    ch1::walkOrRedirect(*player, kDoorStep);
    // The path is looked up again after the press; if there is none now, the locks are returned
    // instead of waiting for an arrival.
    if (AStar::PathCount(player->transform().localPosition(), kDoorStep) == AStar::kNoPath) {
        giveBack();
        co_return;
    }
    co_await ch1::arrive(player, kDoorStep, "The class door");
    if (!player) co_return;
    player->DirectionSet(transform().localPosition());
    // Inside DoorDog this name is the member handle, not the class Key. While it still points to
    // an object, the key has not been taken.
    if (Key) {
        // The line runs on by itself; the player is free again, though it takes no input while it runs.
        if (const engine::Handle<GameMain> hub = GameMain::instance()) hub->ObjDialogSet("大樹班沒鑰匙");
        giveBack();
        co_return;
    }
    co_await story::playDialogue("大樹班有鑰匙");
    co_await story::askQuestion("大樹班使用鑰匙");
    // A no returns the locks after its line, so the next press asks again.
    if (!story::answer()) {
        co_await story::playDialogue("大樹班有鑰匙N");
        co_await engine::seconds(0.25);
        giveBack();
        co_return;
    }
    // From here on the locks are kept, so no second press can start the sequence again while the
    // door opens and the scene fades.
    co_await story::playDialogue("大樹班有鑰匙Y");
    co_await engine::seconds(0.25);
    if (SelfAnim) SelfAnim->play("OpenGate");
    co_await engine::seconds(0.25);
    if (firstSmallNote) firstSmallNote->setBool("firstTypeOver", false);
    if (const engine::Handle<Fade> fade = Fade::instance()) fade->FadeOutToNextLevel(0.25f);
}

void DoorDog::reflect(engine::TypeBuilder<DoorDog>& t) {
    t.field("player", &DoorDog::player)
        .field("Key", &DoorDog::Key)
        .field("SelfAnim", &DoorDog::SelfAnim)
        .field("DollFall", &DoorDog::DollFall)
        .field("firstSmallNote", &DoorDog::firstSmallNote)
        .method("PlayerAudio", &DoorDog::PlayerAudio);
}

ENGINE_REGISTER_COMPONENT(Key)
ENGINE_REGISTER_COMPONENT(DoorDog)
