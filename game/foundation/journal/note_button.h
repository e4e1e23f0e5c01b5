// NoteButton: the journal controller of a scene. It opens and closes the book (through the journal's
// animator, whose clips call back Opened and Closed), reads the keys, fades the journal icon around
// cutscenes, shows the new-entry mark and runs the back-to-menu warning.
#pragma once

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

class NoteImageText;
class NoteDia;

class NoteButton : public engine::Component {
  public:
    // The scene's journal, or nullptr in a scene without one.
    static engine::Handle<NoteButton> current();

    bool isOpen = false;  // open or opening
    bool inMenu = false;
    engine::Handle<NoteImageText> NIT;
    engine::Handle<NoteDia> ND;
    engine::Handle<engine::Image> smallNote;
    engine::Handle<engine::Image> backButton;
    engine::Handle<engine::Image> ESC;
    engine::Handle<engine::Text> ESCText;
    engine::AudioClipRef noteOpenSound;
    // [0] previous-entry arrow, [1] next-entry arrow.
    std::vector<engine::Handle<engine::CanvasGroup>> detalButtons =
        std::vector<engine::Handle<engine::CanvasGroup>>(2);
    std::vector<engine::Handle<engine::Image>> detalButtonImages =
        std::vector<engine::Handle<engine::Image>>(2);
    engine::Handle<engine::CanvasGroup> backWarning;
    engine::Handle<engine::RectTransform> warningImage;
    std::vector<engine::Handle<engine::Button>> YNButton = std::vector<engine::Handle<engine::Button>>(2);
    engine::Handle<engine::Button> currentButton;
    bool warningOpen = false;
    engine::Handle<engine::Button> button_BackToMenu;
    bool isClose = true;  // false only while the book is fully open

    engine::Animator* anim();
    engine::AudioSource* audioSource();
    engine::Canvas* selfCanvas();
    // No dialogue, no duel, and no locked player.
    bool openable();

    void DiaNoteClose(bool fadeOut);
    void DiaNoteFadeIn();
    void FadeOutAfterClosing();
    void Click();
    void Opened();
    void Closed();
    void AnimEvent_FirstTpyeEndEvent();
    void PlayAudio(std::string audioName);
    void ChangeAnimFloat(float value_);
    void BackToMenu();
    void ShowWarning();
    void CloseWarning();
    // 0 stays, anything else goes back: scene bindings pass booleans as numbers.
    void BackToMenuSelect(int back);
    void CloseSmallNote_InMenu();
    // Flashes an arrow for 0.2 s.
    engine::Routine detalButtonClick(int i);

    void awake() override;
    void start() override;
    void update() override;
    static void reflect(engine::TypeBuilder<NoteButton>& t);

  private:
    void selectWarningButton(int index);
    void setIcon(bool shown);
    engine::Routine backRoutine();

    engine::Sibling<engine::Animator> _anim{this};
    engine::Sibling<engine::AudioSource> _audioSource{this};
    engine::Handle<engine::Canvas> _selfCanvas;
};
