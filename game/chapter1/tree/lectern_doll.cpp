// The lectern doll's cutscene and sounds.
#include "game/chapter1/tree/lectern_doll.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "game/chapter1/steps/scene_steps.h"
#include "game/exploration/camera/player_camera.h"
#include "game/exploration/player/player_n.h"
#include "game/foundation/journal/note_image_text.h"
#include "game/foundation/popup/obj_get_dia.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/story/dialogue_steps.h"
#include "game/foundation/util/random.h"

// Every sound of the doll goes through one AudioSource on its own object, while the cutscene runs
// as a separate routine that shares nothing with the sounds. The routine first takes control away
// from the player, then steps through camera moves, dialogues and animator states by waiting on
// each, and gives control back at the end. Handles are tested again after each wait, so a part
// that is missing or gone skips its step and the rest goes on.
engine::AudioSource* DollAnimEvent::audioSource() {
    return _audioSource.get();
}

void DollAnimEvent::WhipAnim() {
    startRoutine(WhipAnim_Coroutine());
}

// Each known name sets volume, pitch and clip together, so that nothing is left over from the
// sound before: a "Roar" at pitch 0.5 followed by "Whip" plays at 1 again.
void DollAnimEvent::AudioPlaying(std::string clipName) {
    engine::AudioSource* source = audioSource();
    if (!source) return;
    if (clipName == "Whip") {
        source->volume = 2;
        source->setPitch(1);
        source->clip = whipSound;
    } else if (clipName == "Doll Yelling") {
        source->volume = 1;
        source->setPitch(Random::Range(0.8f, 1.2f));
        source->clip = dollYellingSound;
    } else if (clipName == "Roar") {
        source->volume = 1;
        source->setPitch(0.5f);
        source->clip = roarSound;
    }
    source->play();
}

engine::Routine DollAnimEvent::WhipAnim_Coroutine() {
    if (player) player->AnimPlaying = true;
    if (bringbring) bringbring->setEnabled(false);
    ch1::closeJournal();
    co_await engine::seconds(0.05);
    if (PCamera) {
        PCamera->stopTracking = true;
        PCamera->MoveCameraPosition({6.5f, 17, -10}, 1.5f);
    }
    // As long as the 1.5 given to the camera move above, so the first dialogue does not start
    // earlier.
    co_await engine::seconds(1.5);
    co_await story::playDialogue("1-1講台0");
    if (Whip) Whip->play("Whip");
    co_await story::playDialogue("1-1講台1");
    co_await story::playDialogue("1-1講台2");
    co_await engine::seconds(0.25);
    if (Whip) Whip->play("StandUp");
    co_await engine::seconds(0.5);
    co_await story::playDialogue("1-1講台3");
    co_await engine::seconds(1);
    if (PCamera) {
        PCamera->stopTracking = true;
        PCamera->MoveCameraPosition({6.5f, 13.5f, -10}, 1);
    }
    co_await engine::seconds(1);
    // The list is held by reference, which is fine here because no wait follows before its last
    // use.
    const auto& items = DataManager::playData.NoteItemList;
    // An entry that is listed but has isFind false still counts as not found. Once the flag is
    // true the list is not searched again.
    gotTheEasterEgg = gotTheEasterEgg || std::any_of(items.begin(), items.end(), [](const NoteItem& item) {
                          return item.ItemName == kEntry && item.isFind;
                      });
    if (!gotTheEasterEgg) {
        if (const engine::Handle<ObjGetDia> popup = ObjGetDia::instance()) popup->toDo(kEntry);
        if (const engine::Handle<NoteImageText> journal = NoteImageText::instance())
            journal->GetObject(kEntry);
    }
    // Undoes the steps from the top of the routine, with the player's lock released last.
    ch1::bringJournalBack();
    if (bringbring) bringbring->setEnabled(true);
    if (PCamera) PCamera->stopTracking = false;
    if (player) player->AnimPlaying = false;
}

void DollAnimEvent::reflect(engine::TypeBuilder<DollAnimEvent>& t) {
    t.field("player", &DollAnimEvent::player)
        .field("PCamera", &DollAnimEvent::PCamera)
        .field("Whip", &DollAnimEvent::Whip)
        .field("bringbring", &DollAnimEvent::bringbring)
        .field("whipSound", &DollAnimEvent::whipSound)
        .field("dollYellingSound", &DollAnimEvent::dollYellingSound)
        .field("roarSound", &DollAnimEvent::roarSound)
        .method("WhipAnim", &DollAnimEvent::WhipAnim)
        .method("AudioPlaying", &DollAnimEvent::AudioPlaying);
}

ENGINE_REGISTER_COMPONENT(DollAnimEvent)
