// MenuButton: the main menu's controller. It shows one group of buttons at a time (a canvas group whose
// object name starts with its level digit: 0 the root, 1 its sub-groups, 2 below them), moves a cursor over
// the group's buttons by keyboard or pointer, fades between groups, and carries every button event of the
// menu: new game with its restart warning, continue, chapter select with its progress resets, language,
// window mode and resolution, credits, the back-story panel, web addresses and quitting. The menu's localised
// labels register with it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/registry.h"

namespace engine {
class Animator;
class Button;
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace engine

class TextLanguage;
struct PlayData;

class MenuButton : public engine::Component {
  public:
    // The current scene's main menu, or nullptr in a scene without one.
    static engine::Handle<MenuButton> script();

    // Label colours of the language, window-mode and resolution choices.
    static constexpr engine::Color kHighlighted{221 / 255.0f, 217 / 255.0f, 208 / 255.0f, 1};
    static constexpr engine::Color kDimmed{150 / 255.0f, 144 / 255.0f, 136 / 255.0f, 1};
    // The build index a new game (and a continue from a damaged save) starts at.
    static constexpr int kFirstStoryScene = 3;

    engine::Handle<engine::CanvasGroup> currentButtonImage;  // the cursor
    engine::Handle<engine::CanvasGroup> currentGroup;
    std::vector<engine::Handle<engine::Button>> currentGroupsButton;
    engine::Handle<engine::Button> currentButton;
    int currentButtonInt = 0;
    std::vector<int> cache_GroupLevel = std::vector<int>(3, 0);
    bool turning = true;
    bool isDisplayingCredits = false;
    engine::Handle<engine::Button> windowMode, resolution, achievement, Review, behindTheStory;
    std::vector<engine::Handle<engine::Text>> resolutionSetText;
    std::vector<engine::Handle<engine::Text>> windowsSetText = std::vector<engine::Handle<engine::Text>>(2);
    std::vector<engine::Handle<engine::Text>> languageText = std::vector<engine::Handle<engine::Text>>(6);
    engine::Handle<engine::CanvasGroup> restartWarning;
    engine::Handle<engine::RectTransform> warningImage;
    bool warning = false;
    bool warningAgree = false;
    std::vector<engine::Handle<TextLanguage>> totalTextLanguge;
    engine::Handle<engine::Animator> note;
    engine::Handle<engine::Button> volumeSet;
    engine::Handle<engine::CanvasGroup> story;

    // Button events, bound in the scene.
    void ButtonEvent_NewGame();
    // Scene bindings pass booleans as numbers: 0 is false.
    void ButtonEvent_NewGameSelect(int restart);
    void ButtonEvent_Continue();
    void ButtonEvent_ChangeGroups(engine::GameObject* group);
    void ButtonEvent_SetLanguge(std::string language);
    void ButtonEvent_SelectLevel(int buildIndex);
    void ButtonEvent_WindowsModSet(int fullScreen);
    void ButtonEvent_ResolutionSet(int width, int height);
    // The bindings ButtonEvent_ResolutionSet_1024x768 ... _2560x1440, one per size of Resolutions().
    template <int Width, int Height>
    void ButtonEvent_ResolutionSetTo() {
        ButtonEvent_ResolutionSet(Width, Height);
    }
    void ButtonEvent_IOS_ShowAchievement();
    void ButtonEvent_OpenURL(std::string address);
    void ButtonEvent_Review();
    void ButtonEvent_ShowCredits();
    void ButtonEvent_ShowStory();
    void ButtonEvent_ExitStory();
    void ButtonEvent_ExitGame();

    // Fades a group in without fading another out (the opening).
    void OpenGroups(engine::CanvasGroup* group);
    // The keyboard's cursor step (-1 up, +1 down) and back step.
    void ChangeButton(int direction);
    void Back();
    static void SetCanvasGroupActive(engine::CanvasGroup* group, bool active);

    // The progress flags that chapter select clears for a chosen build index: the checkpoint always, and the
    // flags of every scene from the chosen one on.
    static void ResetProgressFrom(PlayData& play, int buildIndex);
    // The resolutions the menu offers, in its order.
    struct Size {
        int width, height;
    };
    static const std::vector<Size>& Resolutions();
    // The label object's name of a resolution: "1920x1080 Text".
    static std::string ResolutionLabelName(int width, int height);
    // Whether the game runs on a desktop system (keyboard controls, window mode and resolutions).
    static bool DesktopPlatform();

    void start() override;
    void update() override;
    void lateUpdate() override;
    static void reflect(engine::TypeBuilder<MenuButton>& t);

  private:
    engine::Routine SetUp();
    engine::Routine ChangeGroups(engine::Handle<engine::CanvasGroup> group);
    engine::Routine FadeGroupIn(engine::Handle<engine::CanvasGroup> group);
    engine::Routine ChangeLanguage(std::string language);
    // One physics step's worth of fading the current group and the cursor: -1 out, +1 in; false once done.
    bool fadeStep(engine::CanvasGroup* group, int direction);
    void keyboard();
    void warningKeys();
    void select(int index);
    void moveCursorTo(engine::Button* button);
    void highlightOnly(const std::vector<engine::Handle<engine::Text>>& labels, int chosen);
};
