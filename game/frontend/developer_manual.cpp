// The developers' panel and the frame counter.
#include "game/frontend/developer_manual.h"

#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "game/foundation/achievements/achievement_controller.h"
#include "game/foundation/journal/note_image_text.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/util/battle_cheat_hooks.h"
#include "game/frontend/developer_mode.h"

namespace {
// The object is found by this exact name, both to remove it and to switch it, so a rename in the
// scene has to be repeated here.
constexpr const char* kFpsCounter = "FPS Counter";

// Looks through the direct children of the same parent and returns the first with this exact name.
// An object without a parent has no siblings here and gives null.
engine::GameObject* sibling(engine::GameObject& of, const char* name) {
    engine::Transform* parent = of.transform().parent();
    if (!parent) return nullptr;
    for (engine::Transform* child : parent->children())
        if (child != &of.transform() && child->gameObject().name == name) return &child->gameObject();
    return nullptr;
}
// Expands to one binding per table row. Row 0 binds "Lv_1_1" to JumpTo<0>, which loads
// "1-1(Tree)". The row must be a template argument, because a bound method takes no index.
template <size_t... Row>
void registerJumps(engine::TypeBuilder<DeveloperManual>& t, std::index_sequence<Row...>) {
    (t.method(DeveloperManual::kJumps[Row].operation, &DeveloperManual::JumpTo<Row>), ...);
}
}  // namespace

const std::array<std::string, 24>& DeveloperManual::JournalKeys() {
    // Eight titles of three parts each. The strings are lookup keys handed to the journal, so they
    // must stay character for character as they are.
    static const std::array<std::string, 24> keys{
        "百年不輟(一)", "百年不輟(二)", "百年不輟(三)", "星火不熄(一)", "星火不熄(二)", "星火不熄(三)",
        "弄巧成拙(一)", "弄巧成拙(二)", "弄巧成拙(三)", "大奸似忠(一)", "大奸似忠(二)", "大奸似忠(三)",
        "不教而殺(一)", "不教而殺(二)", "不教而殺(三)", "霸者正義(一)", "霸者正義(二)", "霸者正義(三)",
        "眼盲心直(一)", "眼盲心直(二)", "眼盲心直(三)", "血色春夢(一)", "血色春夢(二)", "血色春夢(三)"};
    return keys;
}

void DeveloperManual::awake() {
    // Developer mode has to be set before this object wakes, as it is asked for only here.
    if (DeveloperMode::enabled()) return;
    // A player's game has no developer menu: nothing is left for a stray key or touch to reach.
    auto& engine = engine::Engine::current();
    // The counter goes first, because it is found through this object's parent.
    if (engine::GameObject* counter = sibling(gameObject(), kFpsCounter)) engine.destroy(counter);
    engine.destroy(&gameObject());
}

void DeveloperManual::update() {
    using engine::Input;
    // The fourth finger has index 3 and is in its Began phase only when it lands, so holding four
    // fingers down switches the panel once.
    if (Input::getKeyDown(engine::KeyCode::N)) SwitchDeveloperManual();
    if (Input::touchCount() >= 4 && Input::getTouch(3).phase == engine::TouchPhase::Began)
        SwitchDeveloperManual();
}

void DeveloperManual::SwitchDeveloperManual() {
    // Each child flips its own state, so children that differ keep differing. This object itself
    // stays active and can still hear the key that brings them back.
    for (engine::Transform* child : transform().children())
        child->gameObject().setActive(!child->gameObject().activeSelf());
}

void DeveloperManual::load(const char* scene) {
    engine::Engine::current().scenes().loadScene(scene);
}

void DeveloperManual::NextLvl() {
    auto& scenes = engine::Engine::current().scenes();
    scenes.loadScene(scenes.activeScene()->buildIndex() + 1);
}

namespace {
// The three parts of the battle health beyond its base of 2.
void setHealthBonuses(int supporters, int cupid, int teaching) {
    // The shared record is changed in place and then saved, so the preset outlasts a restart.
    PlayData& play = DataManager::playData;
    play.NewSquareStudnet_AddHp = supporters;
    play.Cupid_IncreasedHealth = cupid;
    play.TeachEnemyAI_TeachClear = teaching;
    DataManager::SaveData();
}
}  // namespace

void DeveloperManual::SetHPtoMin() {
    setHealthBonuses(0, 0, 1);
}

void DeveloperManual::SetHPtoMax() {
    // The largest preset: 5, 2 and 1 make 8 on top of the base. The smallest one keeps just the 1.
    setHealthBonuses(5, 2, 1);
}

void DeveloperManual::UnlockAllNoteCollections() {
    engine::Handle<NoteImageText> pages = NoteImageText::instance();
    // Without the journal in the scene nothing is unlocked and nothing is saved.
    if (!pages) return;
    for (const std::string& key : JournalKeys())
        if (pages) pages->GetObject(key);
    // One save after the loop covers all the keys.
    DataManager::SaveData();
}

void DeveloperManual::GodOfFight() {
    // The hook is tested before it is called, since it may be unset. An unset hook and one that
    // answers false end in the same warning.
    if (!BattleCheatHooks::godOfFight || !BattleCheatHooks::godOfFight())
        engine::log::warning("God of Fight only can activate in CH3 Battle Scene");
}

void DeveloperManual::ResetPlayingData() {
    DataManager::ClearData_PlayData();
}

void DeveloperManual::ResetSettingData() {
    DataManager::ClearData_SettingData();
}

void DeveloperManual::RestartGame() {
    load("Logo");
}

void DeveloperManual::ShowAchievements() {
    AchievementController::ShowAchievements();
}

void DeveloperManual::ResetAllAchievements() {
    // The game's own record and the achievement controller are reset separately; both calls are
    // needed.
    DataManager::ClearData_AchievementData();
    AchievementController::ResetAllAchievements();
}

void DeveloperManual::SwitchFPS() {
    if (engine::GameObject* counter = sibling(gameObject(), kFpsCounter))
        counter->setActive(!counter->activeSelf());
}

void DeveloperManual::reflect(engine::TypeBuilder<DeveloperManual>& t) {
    using D = DeveloperManual;
    // The sequence takes its length from the table, so a row added to kJumps is bound without a
    // change here.
    registerJumps(t, std::make_index_sequence<std::size(kJumps)>());
    t.method("SwitchDeveloperManual", &D::SwitchDeveloperManual)
        .method("NextLvl", &D::NextLvl)
        .method("SetHPtoMin", &D::SetHPtoMin)
        .method("SetHPtoMax", &D::SetHPtoMax)
        .method("UnlockAllNoteCollections", &D::UnlockAllNoteCollections)
        .method("GodOfFight", &D::GodOfFight)
        .method("ResetPlayingData", &D::ResetPlayingData)
        .method("ResetSettingData", &D::ResetSettingData)
        .method("RestartGame", &D::RestartGame)
        .method("ShowAchievements", &D::ShowAchievements)
        .method("ResetAllAchievements", &D::ResetAllAchievements)
        .method("SwitchFPS", &D::SwitchFPS);
}

void FPSCounter::update() {
    // Unscaled time keeps the display right when the game's time is slowed or stopped.
    elapsed_ += engine::Engine::current().time().unscaledDeltaTime();
    ++frames_;
    if (elapsed_ < kPeriod) return;
    // The frames are divided by the time really gathered, not by kPeriod: 31 frames in 0.51
    // seconds show as 61 FPS.
    if (engine::Text* text = _text.get())
        text->setText(std::to_string(static_cast<int>(std::lround(frames_ / elapsed_))) + " FPS");
    // Both start from zero, since the time beyond the period was already part of the division.
    elapsed_ = 0;
    frames_ = 0;
}

ENGINE_REGISTER_COMPONENT(DeveloperManual)
ENGINE_REGISTER_COMPONENT(FPSCounter)
