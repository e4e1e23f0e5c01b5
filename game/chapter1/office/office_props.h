// The teachers' office's props. DollsAnim: a doll that turns as the player's shadow passes ("PlayerIn",
// "PlayerOut") and whose clips call its sounds. Checken: the rubber chicken that squeaks at the player's
// shadow and, at the end of its clip, flops into a doll pile the player can hide in. EggMask: a picture
// over a hidden corner that fades out while the player stands inside its zone and back when he leaves.
#pragma once

#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/registry.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"

class DollsAnim : public engine::Component {
  public:
    engine::Handle<engine::Animator> anim;
    engine::AudioClipRef EndDoll;  // the clip its audio source takes for the ending
    engine::AudioClipRef Doll;
    engine::AudioClipRef Jump;

    // Animation events.
    void change();
    void PlayDollSound();
    void PlayJumpSound();

    void start() override;
    void onTriggerEnter2D(engine::Collider2D& other) override;
    void onTriggerExit2D(engine::Collider2D& other) override;
    static void reflect(engine::TypeBuilder<DollsAnim>& t);
};

class Checken : public engine::Component {
  public:
    engine::Handle<engine::Animator> anim;
    engine::AudioClipRef audioClip;

    // Animation events.
    void PlayAudioClip();
    // Becomes a doll pile: tagged "Dolls", its box a trigger, its grid cell free and a doll cell.
    void WorkingAgain();

    void start() override;
    void onTriggerEnter2D(engine::Collider2D& other) override;
    void onTriggerExit2D(engine::Collider2D& other) override;
    static void reflect(engine::TypeBuilder<Checken>& t);
};

class EggMask : public engine::Component {
  public:
    engine::Handle<engine::SpriteRenderer> mask;

    // Stops the fade under way and fades the picture's alpha towards toAlpha over `time` game seconds.
    void AlphaTransition(engine::Handle<engine::SpriteRenderer> target, float toAlpha, float time);

    void onTriggerEnter2D(engine::Collider2D& other) override;
    void onTriggerExit2D(engine::Collider2D& other) override;
    static void reflect(engine::TypeBuilder<EggMask>& t);

  private:
    engine::Routine transition(engine::Handle<engine::SpriteRenderer> target, float toAlpha, float time);
};
