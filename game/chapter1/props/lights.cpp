// The chapter-1 lights.
#include "game/chapter1/props/lights.h"

#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "game/foundation/util/random.h"
#include "game/foundation/util/where.h"

void LightLoop::start() {
    player = engine::Engine::current().find("Player");
    // Counts places from 0, so the first lamp to move goes to place 3, or to the next part if this
    // one ends at 2.
    CurrentNumber = 2;
}

bool LightLoop::usable(size_t part) {
    // Three lamps because CurrentLight runs from 0 to 2. LightNumber matters only on the way down,
    // as the way up has no parts.
    const bool ok = Lights.size() >= 3 && part < StartPoint.size() && (Un || part < LightNumber.size());
    if (!ok && !said_) {
        engine::log::error("{0}: needs three lamps and a start point and a number of places for part {1}",
                           where(*this), part);
        // update() asks again each frame, so without this flag the log would fill up.
        said_ = true;
    }
    return ok;
}

// Looks at one lamp a frame, the one whose turn it is, and moves it to the front of the row once
// the player has left it far enough behind.
void LightLoop::update() {
    if (!player || !usable(Un ? 0 : static_cast<size_t>(Part))) return;
    const engine::Handle<engine::GameObject>& lamp = Lights[CurrentLight];
    if (!lamp) return;
    const float behind = player->transform().position().y - lamp->transform().position().y;
    if (Un) {
        if (behind <= kReach) return;
        CurrentNumber += 1;
        // On the way up the places go on without end from the first start point. With a start at y
        // 0 and CurrentNumber going from 2 to 3, the lamp lands at y 45.
        lamp->transform().setPosition(StartPoint[0] + engine::Vec3{0, kSpacing, 0} * CurrentNumber);
    } else {
        // Going down, the player is below a lamp he has passed, so the difference is negative.
        if (behind >= -kReach) return;
        int number = CurrentNumber, part = Part;
        // LightNumber holds the last place number of a part, counted from 0. With a value of 4,
        // the move after place 4 goes to place 0 of the next part. Part 2 is the last, so there
        // the number simply keeps rising.
        if (number + 1 <= LightNumber[part] || part + 1 > 2) {
            number += 1;
        } else {
            number = 0;
            part += 1;
        }
        // Checked before anything is stored: if the next part's data is missing, the lamp, the
        // number and the part all stay as they are.
        if (!usable(static_cast<size_t>(part))) return;
        CurrentNumber = number;
        Part = part;
        lamp->transform().setPosition(StartPoint[Part] + engine::Vec3{0, -kSpacing, 0} * CurrentNumber);
    }
    CurrentLight = CurrentLight >= 2 ? 0 : CurrentLight + 1;
}

void LightLoop::reflect(engine::TypeBuilder<LightLoop>& t) {
    t.field("Lights", &LightLoop::Lights)
        .field("StartPoint", &LightLoop::StartPoint)
        .field("LightNumber", &LightLoop::LightNumber)
        .field("Un", &LightLoop::Un);
}

// The starting intensity is kept as the fixed middle of the flicker, so the random changes do not
// add up.
void LightTwinking::start() {
    selfLight = getComponent<engine::Light2D>();
    if (selfLight)
        LightIntensity = selfLight->intensity;
    else
        engine::log::error("{0}: no light on its object to flicker", where(*this));
}

void LightTwinking::fixedUpdate() {
    Timer += engine::Engine::current().time().fixedDeltaTime();
    // A Frequency of 10 gives a change about every 0.1 s. At 0 the division yields infinity and
    // the light stays steady.
    if (Timer < 1 / Frequency) return;
    // With a TwinkingRange of 0.4, a draw of 50 adds 0.2 to the starting intensity.
    if (selfLight) selfLight->intensity = LightIntensity + TwinkingRange * Random::Range(-100, 101) / 100.0f;
    Timer = 0;
}

void LightTwinking::reflect(engine::TypeBuilder<LightTwinking>& t) {
    t.field("TwinkingRange", &LightTwinking::TwinkingRange).field("Frequency", &LightTwinking::Frequency);
}

void CornerLight::start() {
    player = engine::Engine::current().find("Player");
    lightTwinking = getComponent<LightTwinking>();
    anim = getComponent<engine::Animator>();
    // Speed 0 holds the animation still until update() lets it run. Without an animator, update()
    // does nothing.
    if (anim)
        anim->speed = 0;
    else
        engine::log::error("{0}: no animator to switch the light on with", where(*this));
}

void CornerLight::update() {
    if (Trigger || !player || !anim) return;
    const engine::Vec2 here = transform().position().xy(), there = player->transform().position().xy();
    // Measured in the plane only; z is left out.
    if (engine::Vec2::distance(here, there) >= kNear) return;
    anim->speed = 1;
    Trigger = true;
}

void CornerLight::AnimatorEvent() {
    // The flicker is switched on before the two components are removed. The object itself stays,
    // with its light.
    if (lightTwinking) lightTwinking->setEnabled(true);
    if (anim) engine::Engine::current().destroy(anim.get());
    engine::Engine::current().destroy(this);
}

void CornerLight::reflect(engine::TypeBuilder<CornerLight>& t) {
    t.method("AnimatorEvent", &CornerLight::AnimatorEvent);
}

ENGINE_REGISTER_COMPONENT(LightLoop)
ENGINE_REGISTER_COMPONENT(LightTwinking)
ENGINE_REGISTER_COMPONENT(CornerLight)
