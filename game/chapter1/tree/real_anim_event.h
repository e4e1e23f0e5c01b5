// The ends of chapter 1's real-world interludes, started by the interlude's animation event. RealAnimEvent
// plays one dialogue, or two with the teacher's sprite changed between them, fades out and loads a named
// scene directly; RainbowRealAnimEvent plays the teacher's nap-time story and fades to the next build index.
#pragma once

#include <string>

#include "engine/core/registry.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

class RealAnimEvent : public engine::Component {
  public:
    engine::SpriteRef TeatherRight;                  // the teacher's picture for the second dialogue
    engine::Handle<engine::SpriteRenderer> teather;  // the teacher's sprite
    bool Lv2 = false;                                // a second dialogue follows
    std::string DialogString, DialogString2;
    std::string NextLevelName;

    void AnimEvent();
    static void reflect(engine::TypeBuilder<RealAnimEvent>& t);

  private:
    engine::Routine NextLevel();
};

class RainbowRealAnimEvent : public engine::Component {
  public:
    void AnimEvent();
    static void reflect(engine::TypeBuilder<RainbowRealAnimEvent>& t);

  private:
    engine::Routine NextLevel();
};
