// The continuous jitter.
#include "game/foundation/util/shaking_effect.h"

#include "engine/render/screen.h"
#include "game/foundation/util/misc.h"
#include "game/foundation/util/pose.h"
#include "game/foundation/util/random.h"

// Takes the rest pose once, then offsets the object from that pose, not from its last position, so
// the jitter never drifts. The starting strength goes through SetStrength, which may scale it
// before the first update.
void ShakingEffect::start() {
    oriPos = pose::position(gameObject());
    oriEuler = pose::eulerAngles(gameObject());
    SetStrength(strength);
}

// The cut applies to each value passed in: 2 becomes 0.02. Passing the stored strength back in
// would cut it again, and a direct write to the field is not cut at all.
void ShakingEffect::SetStrength(float value) {
    if (forUI && Orvanne::Miscellaneous::Misc::aspectRatio(engine::Screen::width(),
                                                           engine::Screen::height()) == "19.5 : 9")
        value /= 100;
    strength = value;
}

void ShakingEffect::update() {
    const float x = Random::Range(-strength, strength);
    const float y = Random::Range(-strength, strength);
    pose::setPosition(gameObject(), {oriPos.x + x, oriPos.y + y, 0});
    // Degrees swing ten times as wide as position units: strength 0.5 turns the object by up to 5
    // degrees either way.
    if (shakeRotation)
        pose::setEulerAngles(gameObject(), {oriEuler.x, oriEuler.y,
                                            oriEuler.z + Random::Range(-10 * strength, 10 * strength)});
}

// Holds only until the next update, so disable the component to keep the object at rest.
void ShakingEffect::SetToOriPosAndRot() {
    pose::setPosition(gameObject(), oriPos);
    pose::setEulerAngles(gameObject(), oriEuler);
}

void ShakingEffect::reflect(engine::TypeBuilder<ShakingEffect>& t) {
    t.field("strength", &ShakingEffect::strength)
        .field("forUI", &ShakingEffect::forUI)
        .field("shakeRotation", &ShakingEffect::shakeRotation)
        .method("SetStrength", &ShakingEffect::SetStrength)
        .method("SetToOriPosAndRot", &ShakingEffect::SetToOriPosAndRot);
}

ENGINE_REGISTER_COMPONENT(ShakingEffect)
