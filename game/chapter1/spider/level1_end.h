// Level1End: the chapter's last scene "1-End", a cutscene at the kindergarten's gate. After the fade-in the
// music starts, the child runs to his father, the music stops at a slap, the child is shown hurt, the
// teacher's animation takes her to her place, the father composes himself, and after three dialogues the
// finished chapter is reported and the game goes on to the next scene.
#pragma once

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/registry.h"
#include "engine/render/sprite_renderer.h"

class Level1End : public engine::Component {
  public:
    engine::Handle<engine::GameObject> player;  // the child: sprite and animator; its child 0 a second sprite
    engine::Handle<engine::GameObject> teacher;  // the teacher: her animator's "Talk3" moves her
    engine::Handle<engine::SpriteRenderer> Father0, Father, Father2;  // the father's three poses
    engine::SpriteRef hurt;                     // the child's hurt picture, which his "hurt" clip ends on
    engine::Handle<engine::Animator> slapAnim;  // the slap; its object holds the slap's sound
    engine::Handle<engine::AudioSource> mainMusicAudioSource;
    engine::Handle<engine::AudioSource> slapAudio;
    engine::Handle<engine::Animator> teacherAnim;
    engine::Handle<engine::Animator> hurtAnim;
    engine::Handle<engine::SpriteRenderer> playerSprite;

    // Where the teacher's "Talk3" leaves her.
    static constexpr engine::Vec3 kTeacherPlace{2.5f, 0.75f, 0};

    void start() override;
    static void reflect(engine::TypeBuilder<Level1End>& t);

  private:
    engine::Routine EndAnimStart();
    bool showsHurt() const;
};
