// The big-tree class's opening, the first story scene: the camera's first shot, the first dialogue and the
// journal tutorial (StartCameraEvent), then the wake-up, the second shot and the wake-up dialogues that hand
// the player over (GetUp). The player stays locked from the scene's first frame until GetUp releases it.
//
// The scene wires them through animation events: the camera's opening clip calls Event0, the end of its clip
// "StartCamera2" calls Event (which removes the camera's animator, so that GetUp goes on), and the wake-up
// clip calls getUp on the player.
#pragma once

#include "engine/animation/animator.h"
#include "engine/core/registry.h"

class PrefabDialog;
class Player_n;
class Tutorial;

class StartCameraEvent : public engine::Component {
  public:
    engine::Handle<engine::Animator> Self;         // removed by Event
    engine::Handle<engine::Animator> PlayerGetUp;  // the wake-up animation, enabled at the end
    engine::Handle<PrefabDialog> Dialog;           // its dialogue follows the journal tutorial
    engine::Handle<Player_n> player;
    // The journal icon's animator: states "firstType", "Note_TutorialAutoPressed", "Note_FirstClosingTip",
    // "Pc_NoTip"; bools "firstTypeOver" and "isOpen".
    engine::Handle<engine::Animator> firstSmallNote;
    engine::Handle<engine::GameObject> Note_ClickTip;  // the tap hint on the icon, touch controls only

    // The opening's event: starts the dialogue and the journal tutorial.
    void Event0();
    // The end of the second shot: removes Self, then this component.
    void Event();

    static void reflect(engine::TypeBuilder<StartCameraEvent>& t);

  private:
    engine::Routine Event1();
};

class GetUp : public engine::Component {
  public:
    engine::Handle<engine::GameObject> player;  // carries the Player_n
    engine::Handle<engine::Animator> CamAnim;   // plays "StartCamera2"; waited for until it is gone
    engine::Handle<::Tutorial> Tutorial;        // the drag hint, switched on at the end

    // The wake-up animation's event: puts the player on its mat and starts the second shot.
    void getUp();

    void start() override;
    static void reflect(engine::TypeBuilder<GetUp>& t);

  private:
    engine::Routine CameraAnim();
    Player_n* controller() const;
};
