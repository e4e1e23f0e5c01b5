// The big-tree class's opening and wake-up.
#include "game/chapter1/tree/opening.h"

#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "game/chapter1/steps/scene_steps.h"
#include "game/chapter1/tree/tutorial.h"
#include "game/exploration/player/player_n.h"
#include "game/foundation/journal/note_button.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/story/dialogue_steps.h"
#include "game/foundation/story/prefab_dialog.h"
#include "game/foundation/util/misc.h"
#include "game/foundation/util/where.h"

using Orvanne::Miscellaneous::Misc;

// The opening is two chains of waits that meet only through scene objects. Event1 ends by enabling
// the wake-up animator, and that clip's event starts CameraAnim, which in turn watches the
// camera's animator until Event destroys it. AnimPlaying on the player is the shared lock: Event1
// and GetUp::start set it, and CameraAnim clears it. The journal icon is faded out in the first
// chain and brought back in the second.
void StartCameraEvent::Event0() {
    startRoutine(Event1());
}

// For the wake-up to go on through this call, Self has to be the same animator as GetUp's CamAnim.
void StartCameraEvent::Event() {
    if (Self) engine::Engine::current().destroy(Self.get());
    engine::Engine::current().destroy(this);
}

engine::Routine StartCameraEvent::Event1() {
    co_await story::playDialogue("大樹班起始0");
    const engine::Handle<engine::Animator> note = firstSmallNote;
    // Read once, so that showing and hiding the tap hint below follow the same choice.
    const bool pc = DataManager::playData.IsPc;
    if (note) {
        note->setEnabled(true);
        note->setBool("firstTypeOver", true);
        note->play("firstType");
        // Lets both clips run out, with a second to spare, before the closing tip replaces them:
        // clips of 2 and 1.5 seconds give a wait of 4.5.
        co_await engine::seconds(Misc::GetAnimationClipLength(*note, "firstType") +
                                 Misc::GetAnimationClipLength(*note, "Note_TutorialAutoPressed") + 1);
    }
    // The player opens the journal and closes it again before the opening goes on.
    if (note) {
        if (pc) {
            note->play("Pc_NoTip");
        } else {
            note->play("Note_FirstClosingTip");
            if (Note_ClickTip) Note_ClickTip->setActive(true);
        }
        // Two waits in this order: the journal starts shut, so waiting only while it is open would
        // end at once. Both conditions turn false if the icon is destroyed, which keeps the
        // routine from hanging.
        auto shut = [note] { return note && !note->getBool("isOpen"); };
        auto open = [note] { return note && note->getBool("isOpen"); };
        co_await engine::physicsStepsWhile(shut);
        co_await engine::physicsStepsWhile(open);
    } else {
        // Also reached when the icon was there at first but went away during the wait above.
        engine::log::error("{0}: no journal icon animator, so the journal tutorial is left out",
                           where(*this));
    }
    if (!pc && Note_ClickTip) Note_ClickTip->setActive(false);
    if (player) player->AnimPlaying = true;
    const engine::Handle<PrefabDialog> dialog = Dialog;
    if (dialog) dialog->Trigger = true;
    if (NoteButton* journal = NoteButton::current()) journal->FadeOutAfterClosing();
    auto mayStart = [dialog] { return dialog && dialog->One; };
    co_await story::startedDialogueEnds(mayStart, "The dialogue after the journal tutorial");
    // Comes last because the wake-up clip moves the player and starts the second shot, which must
    // not overlap the dialogue.
    if (PlayerGetUp) PlayerGetUp->setEnabled(true);
}

void StartCameraEvent::reflect(engine::TypeBuilder<StartCameraEvent>& t) {
    t.field("Self", &StartCameraEvent::Self)
        .field("PlayerGetUp", &StartCameraEvent::PlayerGetUp)
        .field("Dialog", &StartCameraEvent::Dialog)
        .field("player", &StartCameraEvent::player)
        .field("firstSmallNote", &StartCameraEvent::firstSmallNote)
        .field("Note_ClickTip", &StartCameraEvent::Note_ClickTip)
        .method("Event0", &StartCameraEvent::Event0)
        .method("Event", &StartCameraEvent::Event);
}

// Looked up anew at each call and null when the object or its Player_n is missing, so callers test
// the result.
Player_n* GetUp::controller() const {
    return player ? player->getComponent<Player_n>() : nullptr;
}

void GetUp::start() {
    if (Player_n* p = controller())
        p->AnimPlaying = true;
    else
        engine::log::error("{0}: no player to keep locked through the opening", where(*this));
}

void GetUp::getUp() {
    if (player) player->transform().setLocalPosition({4.5f, 1.5f, 0});
    startRoutine(CameraAnim());
}

engine::Routine GetUp::CameraAnim() {
    co_await engine::seconds(0.5);
    // The target is a point far along this object's up, so the player's own place hardly matters:
    // with up at (0, 1, 0) it is (0, 500, 0), which from (4.5, 1.5) lies 4.5 to the left and 498.5
    // above.
    if (Player_n* p = controller()) p->DirectionSet(transform().up() * 500);
    co_await engine::seconds(0.5);
    // The shot ends when its last event removes the camera's animator. Should the shot end without it (a
    // clip without its event, a state that is missing), the wait ends with the shot.
    const engine::Handle<engine::Animator> shot = CamAnim;
    if (shot) shot->play("StartCamera2");
    // False as soon as the animator is gone, shows another state or has played the clip once
    // (normalizedTime 1).
    auto shooting = [shot] {
        if (!shot) return false;
        const engine::AnimatorStateInfo state = shot->currentStateInfo(0);
        return state.isName("StartCamera2") && state.normalizedTime < 1;
    };
    co_await engine::physicsStepsWhile(shooting);
    if (shot)
        engine::log::warning("{0}: the shot \"StartCamera2\" ended without removing the camera's animator",
                             where(*this));
    // The lock ends before the last two dialogues, not after them.
    if (Player_n* p = controller()) p->AnimPlaying = false;
    co_await story::playDialogue("大樹班起始2");
    co_await story::playDialogue("大樹斑拖拉教學_Mobile");
    ch1::bringJournalBack();
    if (Tutorial) Tutorial->TutorialOn();
    engine::Engine::current().destroy(this);
}

void GetUp::reflect(engine::TypeBuilder<GetUp>& t) {
    t.field("player", &GetUp::player)
        .field("CamAnim", &GetUp::CamAnim)
        .field("Tutorial", &GetUp::Tutorial)
        .method("getUp", &GetUp::getUp);
}

ENGINE_REGISTER_COMPONENT(StartCameraEvent)
ENGINE_REGISTER_COMPONENT(GetUp)
