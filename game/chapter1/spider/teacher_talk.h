// TeacherTalk: the spider's room before the chase. It counts the dialogues of the scene; after the second
// (the moving cocoon's line) the freed classmate thanks the player and fades away, the teacher talks to the
// player, and, once the classmate's cocoon has been carried off, the player runs off to the left while the
// scene fades out to the chase.
//
// The thanks waits for the cocoon's line to close instead of cutting into it, so the scene's hub falls
// silent between the two; the thanks stands in for the second dialogue and is not counted again, so the
// count still reaches the teacher's talk. The talk starts once; the classmate's fade, awaited to its exact
// end, also ends the wait when its clip has run out elsewhere. The player's object is never removed: it runs
// on until the next scene replaces this one.
#pragma once

#include "engine/animation/animator.h"
#include "engine/core/registry.h"

class TeacherTalk : public engine::Component {
  public:
    engine::Handle<engine::GameObject>
        Cocoon;  // the classmate's cocoon: the run waits for it to be destroyed
    engine::Handle<engine::GameObject> student;  // the freed classmate: a sprite and its fade-out animator
    engine::Handle<engine::Animator> Player;   // the player's sprite animator (child of the player's object)
    engine::Handle<engine::Animator> Teacher;  // the teacher's animator, with the state "Talk"
    bool Talked = false;                       // the teacher has started her talk
    bool one = true;                           // a rising `charting` has not been counted yet
    bool one2 = true;                          // the classmate's thanks has not been started yet
    int SayInt = 0;                            // dialogues started in the scene so far

    // Plays the teacher's talk and her "Talk" state; once only.
    void TeacherTalkTrigger();

    void start() override;
    void update() override;
    static void reflect(engine::TypeBuilder<TeacherTalk>& t);

  private:
    // Waits until the hub is free, then plays the classmate's thanks.
    engine::Routine Thanks();
    // The classmate has faded to nothing, or its fade has run out (logged once).
    bool studentGone();

    bool thanksAsked_ = false;  // the thanks has been asked for
    bool thanksDone_ = false;   // and has been shown and closed
    bool fadeLogged_ = false;
    bool leaving_ = false;  // the fade to the chase has been asked for
};
