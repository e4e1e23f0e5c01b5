// The main menu's controller.
#include "game/frontend/menu_button.h"

#include <algorithm>
#include <cctype>

#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/scene_instance.h"
#include "engine/scene/scene.h"
#include "engine/system/system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/foundation/achievements/achievement_controller.h"
#include "game/foundation/boot/fade.h"
#include "game/foundation/language/language.h"
#include "game/foundation/localised/localised_hooks.h"
#include "game/foundation/localised/text_language.h"
#include "game/foundation/save/data_manager.h"
#include "game/frontend/story_select.h"
#include "game/frontend/ui_world.h"

using engine::Input;
using engine::KeyCode;

namespace {

// The player left the game from the menu.
const engine::TraceEvent kQuit{"quit", {"scene"}};

// Where the restart warning's cursor stands on "no" (right) and "yes" (left).
constexpr engine::Vec3 kWarningNo{1.9f, -2.1f, 90};
constexpr engine::Vec3 kWarningYes{-1.9f, -2.1f, 90};

// True if at least one of the keys went down in this frame; a key held down does not repeat.
bool keyDown(std::initializer_list<KeyCode> keys) {
    for (KeyCode k : keys)
        if (Input::getKeyDown(k)) return true;
    return false;
}
bool confirmKey() {
    return keyDown({KeyCode::Z, KeyCode::KeypadEnter, KeyCode::Return, KeyCode::Space});
}
bool backKey() {
    return keyDown({KeyCode::X, KeyCode::Backspace, KeyCode::Escape});
}

void press(engine::Button* button) {
    // Goes through the button's own click event, so a key runs the same handlers as the pointer. A
    // null button is ignored.
    if (button) button->onClick.invoke(*button);
}

bool shown(engine::Button* button) {
    return button && button->isActiveAndEnabled();
}

// A group's level: the digit its object name starts with.
int levelOf(const engine::CanvasGroup& group) {
    const std::string& name = group.gameObject().name;
    // Only the first character counts, so a name starting "12" is level 1. The cast is needed
    // because isdigit is undefined for negative character values.
    if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) {
        engine::log::warning("Menu group \"{0}\" does not start with its level digit; read as level 0", name);
        return 0;
    }
    return name[0] - '0';
}

float fadeAmount() {
    // With a physics step of 0.02 seconds this is 0.1, so a full fade takes 10 steps, or 0.2
    // seconds. It is meant for loops that run once per physics step.
    return 5 * engine::Engine::current().time().fixedDeltaTime();
}

engine::Handle<Fade> fade() {
    return Fade::instance();
}

// A new progress record keeps the platform's controls (the record's default would switch a desktop to touch).
void clearPlayData() {
    DataManager::ClearData_PlayData();
    // The check has to follow the clearing, which would overwrite the value. A second save is made
    // only when the fresh record differs from the platform.
    if (DataManager::playData.IsPc != MenuButton::DesktopPlatform()) {
        DataManager::playData.IsPc = MenuButton::DesktopPlatform();
        DataManager::SaveData();
    }
}

}  // namespace

engine::Handle<MenuButton> MenuButton::script() {
    // One lookup is shared by all callers. They must test the handle, as a scene may have no menu.
    static engine::SceneInstance<MenuButton> lookup;
    return lookup.get();
}

namespace {
// Every per-language label of the menu scene registers with the menu.
bool joinMenu(TextLanguage& label) {
    engine::Handle<MenuButton> menu = MenuButton::script();
    // The false result tells the label that there was no menu to join.
    if (!menu) return false;
    menu->totalTextLanguge.emplace_back(&label);
    return true;
}

// The variable exists for its initialiser, which sets the hook at program start. That way the
// label code needs no knowledge of the menu.
[[maybe_unused]] const bool installed = (LocalisedHooks::joinMenu = joinMenu, true);
}  // namespace

bool MenuButton::DesktopPlatform() {
    return engine::system::platform() != engine::system::Platform::Other;
}

const std::vector<MenuButton::Size>& MenuButton::Resolutions() {
    static const std::vector<Size> sizes{{1024, 768},  {1280, 1024}, {1366, 768},  {1440, 900},
                                         {1600, 900},  {1680, 1050}, {1920, 1080}, {1920, 1200},
                                         {2560, 1080}, {2560, 1440}};
    return sizes;
}

std::string MenuButton::ResolutionLabelName(int width, int height) {
    // Gives for example "1920x1080 Text". The label objects in the scene must bear exactly these
    // names, since the chosen one is found by comparing them.
    return std::to_string(width) + "x" + std::to_string(height) + " Text";
}

void MenuButton::SetCanvasGroupActive(engine::CanvasGroup* group, bool active) {
    if (!group) return;
    // Only visibility and pointer input change. The object stays active, so its components keep
    // running while it is hidden.
    group->alpha = active ? 1.0f : 0.0f;
    group->blocksRaycasts = active;
}

// ---- Set-up -----------------------------------------------------------------------------------------------

void MenuButton::start() {
    startRoutine(SetUp());
}

engine::Routine MenuButton::SetUp() {
    PlayData& play = DataManager::playData;
    auto& scenes = engine::Engine::current().scenes();
    // A damaged save's level outside the build list is left as it is (continue deals with it).
    if (play.HighestLevel < play.CurrentLevel && play.CurrentLevel < scenes.sceneCount()) {
        // The highest level is only ever raised here: with highest 12 and current 15 it becomes
        // 15.
        play.HighestLevel = play.CurrentLevel;
        DataManager::SaveData();
    }
    // The desktop has no achievement view and no store to review the game in.
    for (engine::Button* entry : {achievement.get(), Review.get()})
        if (entry) engine::Engine::current().destroy(&entry->gameObject());
    // Gives the removals above time to take effect, so that a destroyed entry is not collected
    // into the button list.
    co_await engine::endOfFrame();

    // Unlike ChangeGroups, this also collects inactive buttons. The positions used below count on
    // the full list in child order.
    currentGroupsButton.clear();
    if (currentGroup)
        for (engine::Transform* child : currentGroup->transform().children())
            if (auto* button = child->gameObject().getComponent<engine::Button>())
                currentGroupsButton.emplace_back(button);
    if (play.HighestLevel < kFirstStoryScene) {
        // No story scene reached yet: continue, chapter select and the back stories are not offered.
        for (int position : {3, 2, 0}) {
            // The positions go from high to low, so an erase never shifts one still to come. Of
            // five buttons, numbers 1 and 4 remain. A shorter list just skips the positions it
            // lacks.
            if (position >= static_cast<int>(currentGroupsButton.size())) continue;
            if (currentGroupsButton[position]) currentGroupsButton[position]->gameObject().setActive(false);
            currentGroupsButton.erase(currentGroupsButton.begin() + position);
        }
    }
    co_await engine::endOfFrame();

    const int language = static_cast<int>(LanguageManager::language());
    // The language number is also the index of its label. A number outside the six leaves the
    // labels as they are.
    if (language >= 0 && language < 6) highlightOnly(languageText, language);
    if (language == static_cast<int>(Language::French) && behindTheStory)
        behindTheStory->gameObject().setActive(false);
    const bool full = engine::Screen::fullScreen();
    // Label 0 stands for full screen and label 1 for a window; ButtonEvent_WindowsModSet relies on
    // the same order.
    highlightOnly(windowsSetText, full ? 0 : 1);
    const SettingData& settings = DataManager::settingData;
    // Built from the saved size, not the present window. The matching label keeps the colour it
    // has in the scene and the others are dimmed.
    const std::string chosen =
        ResolutionLabelName(settings.currentResolution_x, settings.currentResolution_y);
    for (auto& label : resolutionSetText)
        if (label && label->gameObject().name != chosen) label->color = kDimmed;
    // Window mode and resolutions exist only where there are windows.
    if (!DesktopPlatform())
        for (engine::Button* entry : {windowMode.get(), resolution.get()})
            if (entry) entry->gameObject().setActive(false);
    if (volumeSet) volumeSet->gameObject().setActive(false);

    // The cursor starts on the first button shown.
    int first = 0;
    // Null and hidden buttons are passed over. If none is shown, the index ends at the list's size
    // and nothing is selected.
    while (first < static_cast<int>(currentGroupsButton.size()) && !shown(currentGroupsButton[first]))
        ++first;
    if (first < static_cast<int>(currentGroupsButton.size())) select(first);
    // Its own marker box goes dark; the marks drawn below it show the current button.
    if (currentButtonImage)
        if (auto* image = currentButtonImage->gameObject().getComponentInChildren<engine::Image>(true))
            image->setEnabled(false);
}

void MenuButton::highlightOnly(const std::vector<engine::Handle<engine::Text>>& labels, int chosen) {
    // An index that matches no label dims them all.
    for (int i = 0; i < static_cast<int>(labels.size()); ++i)
        if (labels[i]) labels[i]->color = i == chosen ? kHighlighted : kDimmed;
}

// ---- Cursor
// -------------------------------------------------------------------------------------------------

void MenuButton::select(int index) {
    // An index outside the list, as with an empty one, changes nothing. Otherwise index, button
    // and cursor are set together, so that they agree.
    if (index < 0 || index >= static_cast<int>(currentGroupsButton.size())) return;
    currentButtonInt = index;
    currentButton = currentGroupsButton[index];
    moveCursorTo(currentButton);
}

void MenuButton::moveCursorTo(engine::Button* button) {
    if (!button || !currentButtonImage) return;
    auto& cursor = engine::RectTransform::of(currentButtonImage->gameObject());
    // Screen positions are used, so the cursor and the button need not share a parent.
    cursor.setScreenPosition(engine::RectTransform::of(button->gameObject()).screenPosition());
}

void MenuButton::ChangeButton(int direction) {
    const int count = static_cast<int>(currentGroupsButton.size());
    if (count == 0) return;
    const int old = currentButtonInt;
    // The cursor stops at both ends and does not wrap round.
    int index = std::clamp(old + direction, 0, count - 1);
    // One hidden button is stepped over: from 0, with 1 hidden, a press down lands on 2.
    if (!shown(currentGroupsButton[index])) index = std::clamp(index + direction, 0, count - 1);
    // The index is stored even when it lands on a hidden button, so the next press goes on from
    // there. With 1 and 2 hidden, the first press from 0 stops at index 2 with the cursor unmoved,
    // and the second reaches 3.
    currentButtonInt = index;
    if (index == old || !shown(currentGroupsButton[index])) return;
    currentButton = currentGroupsButton[index];
    moveCursorTo(currentButton);
}

void MenuButton::Back() {
    if (currentGroupsButton.empty()) return;
    // Relies on each group keeping its way back as the last button. "Exit" is left out so that the
    // back key cannot quit the game.
    engine::Button* last = currentGroupsButton.back();
    if (last && last->gameObject().name != "Exit") press(last);
}

// ---- Keyboard
// -----------------------------------------------------------------------------------------------

void MenuButton::update() {
    if (note && note->getBool("isOpen")) return;
    // Keys are ignored while a group fades, since the button list may be replaced under them, and
    // while the story panel is open.
    if (turning || isDisplayingCredits) return;
    if (warning) {
        warningKeys();
        return;
    }
    // The chain allows one action a frame; up wins if several keys go down together.
    if (keyDown({KeyCode::UpArrow, KeyCode::W}))
        ChangeButton(-1);
    else if (keyDown({KeyCode::DownArrow, KeyCode::S}))
        ChangeButton(+1);
    else if (confirmKey())
        press(currentButton);
    else if (backKey())
        Back();
}

void MenuButton::warningKeys() {
    if (keyDown({KeyCode::RightArrow, KeyCode::D})) {
        // The arrows only record the answer and move the marker; nothing happens until a confirm
        // key passes it on.
        warningAgree = false;
        if (warningImage) SetWorldPosition(*warningImage, kWarningNo);
    } else if (keyDown({KeyCode::LeftArrow, KeyCode::A})) {
        warningAgree = true;
        if (warningImage) SetWorldPosition(*warningImage, kWarningYes);
    } else if (confirmKey()) {
        ButtonEvent_NewGameSelect(warningAgree);
    } else if (backKey()) {
        // Backing out always answers "no", wherever the marker stands.
        ButtonEvent_NewGameSelect(false);
    }
}

void MenuButton::lateUpdate() {
    // The menu reads the confirm keys itself: a button the pointer selected must not be pressed again by the
    // event system's "Submit".
    if (auto* events = engine::EventSystem::current()) events->setSelectedGameObject(nullptr);
}

// ---- Groups
// -------------------------------------------------------------------------------------------------

bool MenuButton::fadeStep(engine::CanvasGroup* group, int direction) {
    // A direction of -1 fades out and +1 fades in. The cursor takes the same step, so it vanishes
    // and returns with the buttons.
    const float step = direction * fadeAmount();
    if (group) group->alpha = engine::clamp01(group->alpha + step);
    if (currentButtonImage) currentButtonImage->alpha = engine::clamp01(currentButtonImage->alpha + step);
    // True while the fade has further to go, so callers can loop on it. An alpha of 0.95 plus 0.1
    // is held at 1 and ends the fade; a missing group ends it too.
    return group && (direction < 0 ? group->alpha > 0 : group->alpha < 1);
}

void MenuButton::ButtonEvent_ChangeGroups(engine::GameObject* group) {
    auto* next = group ? group->getComponent<engine::CanvasGroup>() : nullptr;
    if (!next) {
        engine::log::warning("Menu: a group change names no canvas group");
        return;
    }
    startRoutine(ChangeGroups(next));
}

engine::Routine MenuButton::ChangeGroups(engine::Handle<engine::CanvasGroup> next) {
    // Holds off the keyboard until the new group is fully shown. The pointer is held off
    // separately, through blocksRaycasts.
    turning = true;
    engine::Handle<engine::CanvasGroup> old = currentGroup;
    if (old) old->blocksRaycasts = false;
    bool swapped = false;
    for (;;) {
        // One loop runs the whole change: the old group fades out, the buttons are swapped once,
        // and the new group fades in, with one fade step for each physics step.
        co_await engine::nextPhysicsStep();
        if (!next) co_return;
        if (!swapped) {
            // The swap waits until the old group is invisible. With no old group it happens in the
            // first step.
            if (old && old->alpha > 0) {
                fadeStep(old, -1);
                continue;
            }
            // The list is rebuilt from the new group. Only buttons active at this moment are
            // taken, so one that is hidden now cannot be reached by key.
            currentGroupsButton.clear();
            for (engine::Transform* child : next->transform().children())
                if (auto* button = child->gameObject().getComponent<engine::Button>())
                    if (button->gameObject().activeInHierarchy()) currentGroupsButton.emplace_back(button);
            // Going deeper stores the cursor's place for the level being left and starts at the
            // top. Going back, or sideways, restores the place stored for the level entered.
            // Leaving level 0 at button 2 puts 2 in slot 0, and the return from level 1 selects
            // button 2 again.
            const int from = old ? levelOf(*old) : 0, to = levelOf(*next);
            // Keeps the index between 0 and 2 whatever digit a group's name starts with.
            const auto slot = [](int level) { return std::clamp(level, 0, 2); };
            int index = 0;
            if (from < to)
                cache_GroupLevel[slot(from)] = currentButtonInt;
            else
                index = cache_GroupLevel[slot(to)];
            currentGroup = next;
            // The new list can be shorter than when the place was stored. The inner max keeps the
            // upper bound at 0 for an empty list, because std::clamp needs its bounds in order;
            // select() then ignores the index.
            select(std::clamp(index, 0, std::max(0, static_cast<int>(currentGroupsButton.size()) - 1)));
            swapped = true;
        }
        // The step that swaps also takes the first fade-in step. The loop ends once alpha is 1.
        if (fadeStep(next, +1)) continue;
        break;
    }
    // Keys and pointer come back only now, when the new group is fully visible.
    turning = false;
    next->blocksRaycasts = true;
}

void MenuButton::OpenGroups(engine::CanvasGroup* group) {
    if (group) startRoutine(FadeGroupIn(group));
}

engine::Routine MenuButton::FadeGroupIn(engine::Handle<engine::CanvasGroup> group) {
    // The condition does the work: each time it is asked, it fades one step and says whether more
    // are needed. It holds its own copy of the handle and stops if the group is destroyed.
    auto fadingIn = [this, group] { return group && fadeStep(group, +1); };
    co_await engine::physicsStepsWhile(fadingIn);
    if (!group) co_return;
    // Releases the keyboard, which ChangeLanguage relies on when its reload is refused. The
    // current group and its button list are left as they are.
    turning = false;
    group->blocksRaycasts = true;
}

// ---- Language
// -----------------------------------------------------------------------------------------------

void MenuButton::ButtonEvent_SetLanguge(std::string language) {
    startRoutine(ChangeLanguage(std::move(language)));
}

engine::Routine MenuButton::ChangeLanguage(std::string language) {
    // Stops the menu keys for the whole change, fade and reload included.
    turning = true;
    engine::Handle<engine::CanvasGroup> group = currentGroup;
    if (group) group->blocksRaycasts = false;
    while (group && group->alpha > 0) {
        fadeStep(group, -1);
        co_await engine::nextPhysicsStep();
    }
    co_await engine::nextPhysicsStep();
    static const char* const names[] = {
        "TranditionalChinese", "SimplifiedChinese", "English", "Japanese", "Korean", "French"};
    // The position in the list is the number saved: "English" gives 2. Names are compared exactly,
    // so the spellings must match what the buttons pass. An unknown name leaves the language
    // unchanged.
    for (int i = 0; i < 6; ++i)
        if (language == names[i]) DataManager::settingData.language = i;
    DataManager::playData.sceneToHere = false;
    // Saved before the reload, so the choice is already on record when the scene starts again.
    DataManager::SaveData();
    engine::Handle<Fade> overlay = fade();
    // A fade already running must not be interrupted, so the reload is asked for only when the
    // overlay is idle.
    if (overlay && !overlay->fading()) {
        overlay->FadeOutToSameLevel(0.5f);
        co_return;  // the menu reloads in the new language; `turning` holds until then
    }
    // The reload was refused while another fade ran: the menu comes back so the player can choose again.
    engine::log::warning("Menu: the language reload could not start while a fade was running");
    if (group) startRoutine(FadeGroupIn(group));
}

// ---- Story
// --------------------------------------------------------------------------------------------------

void MenuButton::ButtonEvent_NewGame() {
    // With the flag unset the story starts without a question. Otherwise the warning is shown, and
    // no progress is cleared until the player agrees.
    if (!DataManager::playData.firstInGame) {
        if (engine::Handle<Fade> overlay = fade()) overlay->FadeOutToSelectLevel(0.5f, kFirstStoryScene);
        return;
    }
    SetCanvasGroupActive(restartWarning, true);
    // From here update() sends the keys to warningKeys() and the menu behind does not react.
    warning = true;
}

void MenuButton::ButtonEvent_NewGameSelect(int restart) {
    // Any value but 0 means yes; warningKeys() passes its bool, which arrives as 0 or 1.
    if (restart) {
        // The record is cleared before the fade is asked for, so the first story scene starts from
        // the new one.
        clearPlayData();
        if (engine::Handle<Fade> overlay = fade()) overlay->FadeOutToSelectLevel(0.25f, kFirstStoryScene);
        return;
    }
    SetCanvasGroupActive(restartWarning, false);
    warning = false;
}

void MenuButton::ButtonEvent_Continue() {
    const PlayData& play = DataManager::playData;
    const int count = engine::Engine::current().scenes().sceneCount();
    int level = play.CurrentLevel;
    const auto outside = [count](int index) { return index < 0 || index >= count; };
    // Either number outside the build list makes the whole pair count as damaged. With 40 scenes,
    // a saved level of 40 is already outside. Only the level loaded is replaced; the record itself
    // is not changed here.
    if (outside(play.CurrentLevel) || outside(play.HighestLevel)) {
        engine::log::warning(
            "The saved level ({0}, highest {1}) is not in the build list; continuing at the first story "
            "scene",
            play.CurrentLevel, play.HighestLevel);
        level = kFirstStoryScene;
    }
    if (engine::Handle<Fade> overlay = fade()) overlay->FadeOutToSelectLevel(0.25f, level);
}

// Clears what is recorded for the chosen scene and those after it, and keeps what came before.
// Starting at 20 keeps the health bonuses and the spider point but clears the five flags from 22
// on. From 33 on only SavePoint is reset. The limits are build indices, so they must follow a
// change in the scene order.
void MenuButton::ResetProgressFrom(PlayData& play, int buildIndex) {
    play.SavePoint = 0;
    if (buildIndex <= 13) play.SpiderSetPoint = false;
    // These two health bonuses share a limit, one scene before that of the third, so starting at
    // 19 keeps them and clears only the third.
    if (buildIndex <= 18) {
        play.TeachEnemyAI_TeachClear = 0;
        play.Cupid_IncreasedHealth = 0;
    }
    if (buildIndex <= 19) {
        play.NewSquareStudnet_AddHp = 0;
        play.NewSquareStudent_GetNote = false;
    }
    if (buildIndex <= 22) play.LinoBattle_ClassroomSkip = false;
    if (buildIndex <= 23) play.CPlot_Hall_HallSkip = false;
    if (buildIndex <= 26) play.SquareChat_ChatSkip = false;
    if (buildIndex <= 29) play.Teacher_BeatSecretRabbit = false;
    if (buildIndex <= 32) play.LivingRoom_FirstBattleFinish = false;
}

void MenuButton::ButtonEvent_SelectLevel(int buildIndex) {
    ResetProgressFrom(DataManager::playData, buildIndex);
    // Saved before the fade, so the record already fits the scene being entered.
    DataManager::SaveData();
    if (engine::Handle<Fade> overlay = fade()) overlay->FadeOutToSelectLevel(0.25f, buildIndex);
}

// ---- Window and resolution
// ----------------------------------------------------------------------------------

void MenuButton::ButtonEvent_WindowsModSet(int fullScreen) {
    const bool full = fullScreen != 0;
    const bool now = engine::Screen::fullScreen();
    // The mode changes here, so the label to light is the opposite of the present one: from a
    // window (now is false) it is label 0.
    if (full != now) highlightOnly(windowsSetText, now ? 1 : 0);
    if (full) {
        // Full screen takes the desktop's own size, remembered as the original one.
        SettingData& settings = DataManager::settingData;
        // Read only while no size is remembered. Later calls reuse the stored one, which a
        // resolution chosen since then does not alter.
        if (settings.originalResolution_x <= 0 || settings.originalResolution_y <= 0) {
            const engine::Resolution desktop = engine::Screen::currentResolution();
            settings.originalResolution_x = desktop.width;
            settings.originalResolution_y = desktop.height;
        }
        // This runs while the old window mode still holds, so the size is set first and the mode
        // after it. It also lights the resolution label and saves the settings.
        ButtonEvent_ResolutionSet(settings.originalResolution_x, settings.originalResolution_y);
    }
    engine::Screen::setFullScreen(full);
}

void MenuButton::ButtonEvent_ResolutionSet(int width, int height) {
    // Changes the size only and passes the present window mode through.
    engine::Screen::setResolution(width, height, engine::Screen::fullScreen());
    const std::string chosen = ResolutionLabelName(width, height);
    // A size without a label of its own, such as a desktop of 3840 by 2160, leaves every label
    // dimmed.
    for (auto& label : resolutionSetText)
        if (label) label->color = label->gameObject().name == chosen ? kHighlighted : kDimmed;
    // The stored size is what SetUp compares the labels with when the menu is next opened.
    DataManager::settingData.currentResolution_x = width;
    DataManager::settingData.currentResolution_y = height;
    DataManager::SaveData();
}

// ---- Other screens and services
// -----------------------------------------------------------------------------

void MenuButton::ButtonEvent_IOS_ShowAchievement() {
    AchievementController::ShowAchievements();
}

void MenuButton::ButtonEvent_OpenURL(std::string address) {
    engine::system::openUrl(address);
}

void MenuButton::ButtonEvent_Review() {
    engine::log::info("This platform has no store to review the game in");
}

void MenuButton::ButtonEvent_ShowCredits() {
    // The fade does the loading, so without a fade object the call has no effect.
    if (engine::Handle<Fade> overlay = fade()) overlay->FadeOutToTargetLevel(0.5f, "Credits(Menu Theme)");
}

void MenuButton::ButtonEvent_ShowStory() {
    // Makes update() ignore the menu keys while the story panel is open; ButtonEvent_ExitStory has
    // to clear it again.
    isDisplayingCredits = true;
    SetCanvasGroupActive(story, true);
}

void MenuButton::ButtonEvent_ExitStory() {
    isDisplayingCredits = false;
    SetCanvasGroupActive(story, false);
    // The frame goes back to its place after the panel has been hidden, so the move is not seen. A
    // panel without a StorySelect is just hidden.
    if (story)
        if (auto* reader = story->getComponent<StorySelect>()) reader->ResetFramePosition();
}

void MenuButton::ButtonEvent_ExitGame() {
    // The event is written before the quit is requested. A menu object outside any scene reports
    // an empty name.
    kQuit.emit(gameObject().scene() ? gameObject().scene()->name() : std::string());
    engine::system::requestQuit();
}

void MenuButton::reflect(engine::TypeBuilder<MenuButton>& t) {
    using M = MenuButton;
    t.field("currentButtonImage", &M::currentButtonImage)
        .field("currentGroup", &M::currentGroup)
        .field("cache_GroupLevel", &M::cache_GroupLevel)
        .field("windowMode", &M::windowMode)
        .field("resolution", &M::resolution)
        .field("achievement", &M::achievement)
        .field("Review", &M::Review)
        .field("behindTheStory", &M::behindTheStory)
        .field("resolutionSetText", &M::resolutionSetText)
        .field("windowsSetText", &M::windowsSetText)
        .field("languageText", &M::languageText)
        .field("restartWarning", &M::restartWarning)
        .field("warningImage", &M::warningImage)
        .field("warningAgree", &M::warningAgree)
        .field("note", &M::note)
        .field("volumeSet", &M::volumeSet)
        .field("story", &M::story);
    // The strings are the names the handlers are found by, so they keep their spelling even if a
    // C++ method is renamed. ButtonEvent_ResolutionSet needs two numbers and is bound only through
    // the fixed sizes below, which must stay in line with Resolutions().
    t.method("ButtonEvent_NewGame", &M::ButtonEvent_NewGame)
        .method("ButtonEvent_NewGameSelect", &M::ButtonEvent_NewGameSelect)
        .method("ButtonEvent_Continue", &M::ButtonEvent_Continue)
        .method("ButtonEvent_ChangeGroups", &M::ButtonEvent_ChangeGroups)
        .method("ButtonEvent_SetLanguge", &M::ButtonEvent_SetLanguge)
        .method("ButtonEvent_SelectLevel", &M::ButtonEvent_SelectLevel)
        .method("ButtonEvent_WindowsModSet", &M::ButtonEvent_WindowsModSet)
        .method("ButtonEvent_IOS_ShowAchievement", &M::ButtonEvent_IOS_ShowAchievement)
        .method("ButtonEvent_OpenURL", &M::ButtonEvent_OpenURL)
        .method("ButtonEvent_Review", &M::ButtonEvent_Review)
        .method("ButtonEvent_ShowCredits", &M::ButtonEvent_ShowCredits)
        .method("ButtonEvent_ShowStory", &M::ButtonEvent_ShowStory)
        .method("ButtonEvent_ExitStory", &M::ButtonEvent_ExitStory)
        .method("ButtonEvent_ExitGame", &M::ButtonEvent_ExitGame)
        .method("Back", &M::Back);
    // One binding per offered resolution, named by its size.
    t.method("ButtonEvent_ResolutionSet_1024x768", &M::ButtonEvent_ResolutionSetTo<1024, 768>)
        .method("ButtonEvent_ResolutionSet_1280x1024", &M::ButtonEvent_ResolutionSetTo<1280, 1024>)
        .method("ButtonEvent_ResolutionSet_1366x768", &M::ButtonEvent_ResolutionSetTo<1366, 768>)
        .method("ButtonEvent_ResolutionSet_1440x900", &M::ButtonEvent_ResolutionSetTo<1440, 900>)
        .method("ButtonEvent_ResolutionSet_1600x900", &M::ButtonEvent_ResolutionSetTo<1600, 900>)
        .method("ButtonEvent_ResolutionSet_1680x1050", &M::ButtonEvent_ResolutionSetTo<1680, 1050>)
        .method("ButtonEvent_ResolutionSet_1920x1080", &M::ButtonEvent_ResolutionSetTo<1920, 1080>)
        .method("ButtonEvent_ResolutionSet_1920x1200", &M::ButtonEvent_ResolutionSetTo<1920, 1200>)
        .method("ButtonEvent_ResolutionSet_2560x1080", &M::ButtonEvent_ResolutionSetTo<2560, 1080>)
        .method("ButtonEvent_ResolutionSet_2560x1440", &M::ButtonEvent_ResolutionSetTo<2560, 1440>);
}

ENGINE_REGISTER_COMPONENT(MenuButton)
