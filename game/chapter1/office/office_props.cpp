// The office's dolls, its rubber chicken and the mask over its hidden corner.
#include "game/chapter1/office/office_props.h"

#include "engine/audio/audio_source.h"
#include "engine/runtime/engine.h"
#include "game/exploration/path/node_manager.h"

namespace {

// The player's shadow, the only thing these props react to.
bool isShadow(const engine::Collider2D& other) {
    // The match is by object name, so renaming the shadow object would stop the dolls and the
    // chicken from reacting.
    return other.gameObject().name == "Shadow";
}

// Sounds through the audio source on the component's own object. A missing source or an empty clip
// gives silence rather than an error.
void oneShot(const engine::Component& self, const engine::AudioClipRef& clip) {
    if (auto* source = self.getComponent<engine::AudioSource>(); source && clip) source->playOneShot(clip);
}

void playState(const engine::Handle<engine::Animator>& anim, const char* state) {
    if (anim) anim->play(state);
}

}  // namespace

void DollsAnim::start() {
    anim = getComponent<engine::Animator>();
}

// Only swaps the source's clip for the ending. Nothing is started here, so playback has to be set
// off elsewhere.
void DollsAnim::change() {
    if (auto* source = getComponent<engine::AudioSource>()) source->clip = EndDoll;
}

void DollsAnim::PlayDollSound() {
    oneShot(*this, Doll);
}

void DollsAnim::PlayJumpSound() {
    oneShot(*this, Jump);
}

void DollsAnim::onTriggerEnter2D(engine::Collider2D& other) {
    if (isShadow(other)) playState(anim, "PlayerIn");
}

void DollsAnim::onTriggerExit2D(engine::Collider2D& other) {
    if (isShadow(other)) playState(anim, "PlayerOut");
}

// The animation events find the three methods by these names, so a rename has to be matched in the
// clips. The animator is not listed because start() fetches it.
void DollsAnim::reflect(engine::TypeBuilder<DollsAnim>& t) {
    t.field("EndDoll", &DollsAnim::EndDoll)
        .field("Doll", &DollsAnim::Doll)
        .field("Jump", &DollsAnim::Jump)
        .method("change", &DollsAnim::change)
        .method("PlayDollSound", &DollsAnim::PlayDollSound)
        .method("PlayJumpSound", &DollsAnim::PlayJumpSound);
}

void Checken::start() {
    anim = getComponent<engine::Animator>();
}

void Checken::PlayAudioClip() {
    oneShot(*this, audioClip);
}

// The grid cell is looked up from the chicken's position at the moment of the call, so the event
// must come when it lies where the pile is to be. Without a grid or a cell there, the tag and the
// trigger box still change.
void Checken::WorkingAgain() {
    gameObject().tag = "Dolls";
    if (auto* box = getComponent<engine::BoxCollider2D>()) box->isTrigger = true;
    if (const engine::Handle<NodeManager> grid = NodeManager::instance())
        if (Node* cell = grid->GetNode(transform().position())) {
            cell->isObstacle = false;
            cell->isDolls = true;
        }
}

void Checken::onTriggerEnter2D(engine::Collider2D& other) {
    if (isShadow(other)) playState(anim, "C_PlayerIn");
}

void Checken::onTriggerExit2D(engine::Collider2D& other) {
    if (isShadow(other)) playState(anim, "C_PlayerOut");
}

void Checken::reflect(engine::TypeBuilder<Checken>& t) {
    t.field("audioClip", &Checken::audioClip)
        .method("PlayAudioClip", &Checken::PlayAudioClip)
        .method("WorkingAgain", &Checken::WorkingAgain);
}

void EggMask::AlphaTransition(engine::Handle<engine::SpriteRenderer> target, float toAlpha, float time) {
    // Two fades running together would both write the same alpha, so the old one is stopped first.
    // This ends all routines of this component.
    stopAllRoutines();
    startRoutine(transition(target, toAlpha, time));
}

engine::Routine EggMask::transition(engine::Handle<engine::SpriteRenderer> target, float toAlpha,
                                    float time) {
    const engine::Time& clock = engine::Engine::current().time();
    const double start = clock.time;
    // With a time of 0 or less the loop is never entered: the alpha stays as it is and the
    // division below is not reached.
    while (clock.time - start < time) {
        co_await engine::seconds(clock.unscaledDeltaTime());
        // The picture may have been destroyed during the wait.
        if (!target) co_return;
        // Towards the same colour with the new alpha, by the share of the time passed (no last step to it).
        const float passed = engine::clamp01(static_cast<float>((clock.time - start) / time));
        // Starts from the current alpha, not the one at the beginning, so the fade is not linear.
        // From 1 to 0 over 0.5 s with steps of 0.1 s, the shares 0.2, 0.4, 0.6, 0.8 and 1 give
        // 0.8, 0.48, 0.192, 0.038 and 0. The last pass has a share of 1 and so reaches toAlpha.
        target->color.a = engine::lerp(target->color.a, toAlpha, passed);
    }
}

// Goes by the "Player" tag, not the shadow. Leaving in mid-fade turns the picture back from
// whatever alpha it has reached.
void EggMask::onTriggerEnter2D(engine::Collider2D& other) {
    if (other.gameObject().compareTag("Player")) AlphaTransition(mask, 0, 0.5f);
}

void EggMask::onTriggerExit2D(engine::Collider2D& other) {
    if (other.gameObject().compareTag("Player")) AlphaTransition(mask, 1, 0.5f);
}

void EggMask::reflect(engine::TypeBuilder<EggMask>& t) {
    t.field("mask", &EggMask::mask);
}

ENGINE_REGISTER_COMPONENT(DollsAnim)
ENGINE_REGISTER_COMPONENT(Checken)
ENGINE_REGISTER_COMPONENT(EggMask)
