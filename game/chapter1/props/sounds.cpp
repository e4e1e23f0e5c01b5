// The chapter-1 sounds.
#include "game/chapter1/props/sounds.h"

#include "engine/physics/physics.h"
#include "game/foundation/util/random.h"

void Snore::update() {
    // One stays set from the end of a snore until the next begins, so only a single waiting
    // routine runs at a time.
    if (!bigSnore || bigSnore->isPlaying() || One) return;
    // Switched off now so that switching it on again later starts the sound anew.
    bigSnore->setEnabled(false);
    One = true;
    startRoutine(again());
}

engine::Routine Snore::again() {
    co_await engine::seconds(Random::Range(kShortest, kLongest + 1));
    if (bigSnore) bigSnore->setEnabled(true);
    One = false;
}

void Snore::reflect(engine::TypeBuilder<Snore>& t) {
    t.field("bigSnore", &Snore::bigSnore);
}

void HAHAHA::onTriggerEnter2D(engine::Collider2D& other) {
    if (isTrigger || !other.gameObject().compareTag("Player")) return;
    // Set before the source is looked up, so the one turn is used up even if the object has no
    // source.
    isTrigger = true;
    if (auto* source = getComponent<engine::AudioSource>()) source->play();
}

void HAHAHA::reflect(engine::TypeBuilder<HAHAHA>&) {}

engine::AudioSource* Banana::SelfAudio() {
    return _SelfAudio.get();
}

engine::Routine Banana::PlayAudio() {
    if (engine::AudioSource* own = SelfAudio()) own->setEnabled(true);
    co_await engine::seconds(0.5);
    // Checked after the wait, as the spider's source may have gone in the meantime.
    if (Spider) Spider->setEnabled(true);
}

void Banana::reflect(engine::TypeBuilder<Banana>& t) {
    t.field("Spider", &Banana::Spider).method("PlayAudio", &Banana::PlayAudio);
}

ENGINE_REGISTER_COMPONENT(Snore)
ENGINE_REGISTER_COMPONENT(HAHAHA)
ENGINE_REGISTER_COMPONENT(Banana)
