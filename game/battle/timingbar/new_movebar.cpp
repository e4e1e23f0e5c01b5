// The timing bar: the hand, the blocks, the layouts, the press judging, the combo, the health bars and the
// tutorial arrows. The opponents' skills live in new_movebar_skills.cpp.
#include "game/battle/timingbar/new_movebar.h"

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/runtime/engine.h"
#include "game/battle/timingbar/bar_variants.h"
#include "game/battle/timingbar/father_battle.h"
#include "game/battle/timingbar/fighter_anim_events.h"

namespace {
// What a press would meet now, reported whenever it changes: "hit", "miss", "counter" (Gao's counter window
// answers any press) or "closed" (no press is taken). Play scripts time their presses on it.
const engine::TraceEvent<1> kBarPress{"bar-press", {"meets"}};
}  // namespace

// ---- Cached parts
// ---------------------------------------------------------------------------------------------

engine::Animator* NewMovebar::barAnim() {
    // The lookup climbs two levels from the hand and is repeated at each call until it finds an
    // animator, so callers have to accept null while the rig is incomplete.
    if (!_barAnim) {
        engine::Transform* parent = tran().parent();
        engine::Transform* grandparent = parent ? parent->parent() : nullptr;
        if (grandparent) _barAnim = grandparent->gameObject().getComponent<engine::Animator>();
    }
    return _barAnim.get();
}

// Null when no battle camera is assigned; ThrowStep tests for that before it moves anything.
engine::Transform* NewMovebar::cameraTransform() {
    return mainCamera ? &mainCamera->transform() : nullptr;
}

engine::Transform* NewMovebar::enemyTransform() {
    return enemy_Animator ? &enemy_Animator->transform() : nullptr;
}

namespace {
// The sprite on the first child of child `index` of the opponent.
engine::SpriteRenderer* opponentSprite(engine::Transform* enemy, int index) {
    // Index 0 leads to the opponent's own picture, index 1 to Gao's double. An opponent with a
    // single child gives null for index 1, so callers test the result before using it.
    if (!enemy || enemy->childCount() <= index) return nullptr;
    engine::Transform* holder = enemy->child(index);
    if (holder->childCount() == 0) return nullptr;
    return holder->child(0)->gameObject().getComponent<engine::SpriteRenderer>();
}
}  // namespace

engine::SpriteRenderer* NewMovebar::enemySprite() {
    if (!_enemySprite) _enemySprite = opponentSprite(enemyTransform(), 0);
    return _enemySprite.get();
}

engine::SpriteRenderer* NewMovebar::gaoSplitSprite() {
    if (!_gaoSplitSprite) _gaoSplitSprite = opponentSprite(enemyTransform(), 1);
    return _gaoSplitSprite.get();
}

engine::GameObject* NewMovebar::tile(int i) {
    return row_.tile(i);
}

bool NewMovebar::IsPlayerBlock(int i) {
    return row_.isPlayer(i);
}

PlayerAnimEvent_C3* NewMovebar::playerEvents() {
    return player_Animator ? player_Animator->getComponent<PlayerAnimEvent_C3>() : nullptr;
}

EnemyAnimEvent* NewMovebar::enemyEvents() {
    return enemy_Animator ? enemy_Animator->getComponent<EnemyAnimEvent>() : nullptr;
}

engine::SpriteRenderer* NewMovebar::playerSprite() {
    return player_Animator
               ? player_Animator->gameObject().getComponentInChildren<engine::SpriteRenderer>(true)
               : nullptr;
}

// The flag that holds the bar between cycles: Click raises it after a press on the main bar, and
// ReopenBar, ThrowEnd, the shake or the final struggle's routine drops it to let the next cycle
// begin.
void NewMovebar::setBarEnd(bool value) {
    if (engine::Animator* a = barAnim()) a->setBool("BarEnd", value);
}

// ---- Wake-up, frame and physics steps
// --------------------------------------------------------------------------

void NewMovebar::onEnable() {
    // The Type float tells the opponent's animator which fighter to show. The final struggle sets
    // no Type; it changes the bar itself instead.
    switch (enemyType) {
        case CH3_EmenyType::Gao:
            if (enemy_Animator) enemy_Animator->setFloat("Type", 1);
            break;
        case CH3_EmenyType::Father:
            if (enemy_Animator) enemy_Animator->setFloat("Type", 2);
            break;
        case CH3_EmenyType::FatherFinal: {
            // Click does not change this mode back, so each later press is judged as part of the
            // struggle.
            type = BarMode::FinalStruggle;
            Speed = 1;
            // The handles point at the moving parts of the health bars, so their parents are
            // switched off to hide the whole bars.
            for (auto* hp : {PlayerHpObject.get(), EnemyHpObject.get()})
                if (hp && hp->transform().parent()) hp->transform().parent()->gameObject().setActive(false);
            if (fatherManager) fatherManager->gameObject().setActive(true);
            if (engine::Animator* a = barAnim())
                if (engine::Transform* rabbits = a->transform().find("PositionParent/Rabbits"))
                    rabbits->gameObject().setActive(false);
            break;
        }
        default:
            if (enemy_Animator) enemy_Animator->setFloat("Type", 0);
            break;
    }
    bag.Refill();
}

// Runs once a frame: the shake and the throw advance here on game time, while the hand moves in
// fixedUpdate. The three inputs are equal, and Click itself turns away a press that comes while
// the bar and the ring are both closed.
void NewMovebar::update() {
    UpdateHpBars();
    if (isShaking) ShakeStep();
    if (isThrowing) ThrowStep();
    using engine::Input;
    using engine::KeyCode;
    if (Input::getMouseButtonDown(0) || Input::getKeyDown(KeyCode::Z) || Input::getKeyDown(KeyCode::Space))
        Click();
    if (engine::trace::active()) ReportPress();
}

// Mirrors the rules of Click without changing anything, so a new judging mode has to be added in
// both places. During the throw the ring alone decides, whatever the main bar's canMove says. For
// the split, "hit" needs both bars on a player block; one of two is reported as "miss".
void NewMovebar::ReportPress() {
    const char* meets = "closed";
    if (type == BarMode::FatherThrow)
        meets = bar3 && bar3->canMove ? (bar3->isInPlayerArea ? "hit" : "miss") : "closed";
    else if (!canMove)
        meets = "closed";
    else if (type == BarMode::GaoCounter)
        meets = "counter";
    else if (type == BarMode::GaoSplit)
        meets = isInPlayerArea && bar2 && bar2->isInPlayerArea ? "hit" : "miss";
    else
        meets = isInPlayerArea ? "hit" : "miss";
    if (std::string_view(meets) == reportedPress_) return;
    // The view can be kept between frames because meets points at a string literal.
    reportedPress_ = meets;
    kBarPress.emit(meets);
}

// One unit of offset stands for ten points of health, and the two bars empty in opposite
// directions: at 40 health the player's part stands at x = -6 and the opponent's at x = 6; at 100
// both stand at 0.
void NewMovebar::UpdateHpBars() {
    if (PlayerHpObject) PlayerHpObject->transform().setLocalPosition({-(100 - playerHP) / 10, 0, 0});
    if (EnemyHpObject) EnemyHpObject->transform().setLocalPosition({(100 - enemyHP) / 10, 0, 0});
}

// A closed bar stops the hand but not Gao's way back to his place, which runs on every physics
// step.
void NewMovebar::fixedUpdate() {
    if (canMove) HandStep();
    GaoGlideBack();
}

// One physics step of the sweep. With limits of -20 and 20 and a Speed of 0.5 the hand needs 80
// steps for one way; the final struggle's Speed of 1 halves that.
void NewMovebar::HandStep() {
    engine::Transform& hand = tran();
    hand.setLocalPosition(engine::moveTowards(hand.localPosition(), targetCache, Speed));
    // While the second bar is shown it copies the hand's world x and keeps its own height, so that
    // one press can be judged on both bars.
    if (bar2 && bar2->gameObject().activeInHierarchy()) {
        engine::Transform& second = bar2->transform();
        second.setPosition({hand.position().x, second.position().y, 0});
    }
    if (std::fabs(hand.localPosition().x - targetCache.x) >= 0.1f) return;
    // isToturn is true on the way right and false on the way back; it changes together with
    // targetCache, and the two must agree or the hand would take one end for the other.
    if (isToturn) {
        // The right end: a counter window closes unused, and the hand turns back.
        if (type == BarMode::GaoCounter) Gao_CounterEnd();
        isToturn = false;
        targetCache = left;
    } else {
        // Back at the left end without a press: a miss, except in the tutorial.
        if (!tutorial) {
            // Both flags are cleared first because they still hold the last block touched, and a
            // player block there would turn the unpressed sweep into a hit. Click then closes the
            // bar, so the hand stops here until canMove is set again.
            isInPlayerArea = false;
            if (bar2) bar2->isInPlayerArea = false;
            Click();
        }
        // In the tutorial nothing was judged and the bar is still open, so the hand simply sets
        // out on another sweep.
        isToturn = true;
        targetCache = right;
    }
}

// The flag keeps the answer for the last collider entered until the next one replaces it; no exit
// handler clears it.
void NewMovebar::onTriggerEnter2D(engine::Collider2D& other) {
    isInPlayerArea = row_.enter(other.gameObject());
}

// ---- The press
// -------------------------------------------------------------------------------------------------

void NewMovebar::Click() {
    // Judges one press, or the missed sweep HandStep reports. It counts the combo first, then lets
    // the mode pick the animations, and last closes the cycle. It starts animations and does not
    // touch health itself.
    if (!canMove && !(bar3 && bar3->canMove)) return;
    // Closed before anything else, so that a second press in the same sweep is turned away by the
    // test above.
    canMove = false;
    // The mode is kept because the Gao cases set type back to Attack before the last test on it
    // below.
    const int mode = type;
    const bool secondHit = bar2 && bar2->isInPlayerArea;
    engine::Animator* splitDouble = nullptr;
    // The double's animator sits on the holder above its sprite. For an opponent without a double
    // it stays null and the split's last branch does nothing.
    if (engine::SpriteRenderer* s = gaoSplitSprite(); s && s->transform().parent())
        splitDouble = s->transform().parent()->gameObject().getComponent<engine::Animator>();

    const bool hit = isInPlayerArea;
    if (hit) {
        // The combo grows before the switch so that the attack clip gets the new count: the first
        // hit after a miss sends Comble = 1.
        comble += 1;
        if (tutorial) {
            // The first hit ends the tutorial for good and removes its arrows; a miss fades them
            // out and leaves the tutorial on.
            tutorial = false;
            for (auto& arrow : tutorialObjs)
                if (arrow) engine::Engine::current().destroy(arrow.get());
        }
    } else {
        // A press on the ring must not cost the combo. The opposite case, the increment above, is
        // undone in the switch: a combo of 3 becomes 4 and then 3 again.
        if (mode != BarMode::FatherThrow) comble = 0;
        if (tutorial)
            for (auto& arrow : tutorialObjs)
                if (arrow && arrow->transform().childCount() > 0)
                    if (auto* a = arrow->transform().child(0)->gameObject().getComponent<engine::Animator>())
                        a->play("Tip Arrow_Fade Out", 1);
    }
    switch (mode) {
        case BarMode::Attack:
            if (hit && player_Animator) {
                player_Animator->setInt("Comble", comble);
                player_Animator->setTrigger("AttackTrigger");
            } else if (!hit && enemy_Animator) {
                // Once the rabbit is charging its ultimate, a miss is answered with the stronger
                // blow.
                const bool charged = enemyType == CH3_EmenyType::Rabbit && rabbit_preparingUltimate;
                enemy_Animator->setTrigger(charged ? "Ultimate Hit" : "Hit");
            }
            break;
        case BarMode::GaoCounter:
            // Hit or miss, Gao strikes back.
            Gao_CounterAttack();
            break;
        case BarMode::GaoSplit:
            // Both bars: the double hit; one of them: a blow on the double and Gao's answer; neither: both
            // attack.
            if (hit && secondHit) {
                if (player_Animator) {
                    player_Animator->setInt("Comble", comble);
                    player_Animator->setTrigger("AtkSplit_DD");
                }
            } else if (hit || secondHit) {
                if (player_Animator) player_Animator->setTrigger("AtkSplit_AD");
                comble = 0;
            } else if (splitDouble) {
                splitDouble->setTrigger("Attack");
            }
            // The split lasts for one press, whatever its result.
            type = BarMode::Attack;
            break;
        case BarMode::FatherThrow:
            if (hit) comble -= 1;  // the ring's press leaves the combo as it was
            break;
        case BarMode::FinalStruggle:
            FatherFinalClick(!hit);
            break;
        default:
            break;
    }
    if (mode == BarMode::FatherThrow) {
        // A ring event: the press stops the ring, a success when its pointer is on a player block.
        if (bar3) {
            // The ring is judged by its own flag, not by hit, which belongs to the main bar. The
            // success count decides later whether the bottle is dodged.
            if (bar3->isInPlayerArea) FatherThrow_QTESuccessTime += 1;
            bar3->canMove = false;
            bar3->Speed = 0;
            if (engine::Animator* ring = bar3->barAnim()) ring->speed = 3;
        }
        // Leaves before BarEnd is touched: during a throw it is ThrowEnd that opens the main bar
        // again.
        return;
    }
    setBarEnd(true);
}

// ---- Layouts
// ---------------------------------------------------------------------------------------------------

void NewMovebar::ResetHand() {
    // Uses the current limits, so while the rabbit's squeeze is on the hand starts from the
    // narrowed left end. canMove is not changed here.
    tran().setLocalPosition(left);
    isToturn = true;
    targetCache = right;
}

// All layout changes of the main bar pass through here, so that the picture, the block's kind and
// the flag under the hand stay in step.
void NewMovebar::SetBlock(int count, const std::string& Type) {
    if (count < 0 || count >= kBarBlocks) return;
    // The tile under the hand changing kind changes what the press meets: it is judged by what the bar shows.
    if (row_.set(count, Type, playerArea_Sprite, enemyArea_Sprite)) isInPlayerArea = Type == "Player";
    // The shake may have lifted the block.
    if (const BlockRow::Block& b = row_.blocks()[count]; b.block) {
        engine::Transform& t = b.block->transform();
        t.setLocalPosition({t.localPosition().x, 0, 0});
    }
}

// Applying the drawn layout through SetBlock also brings blocks lifted by a shake back to height
// 0. The shake's settling stage relies on that and calls this repeatedly.
void NewMovebar::RandomParts() {
    ShowLayout(DrawLayout(bag, {playerMinPart, playerMaxPart, playerPartMinCount, playerPartMaxCount},
                          LayoutRules::mainBar()),
               [this](int i, const char* Type) { SetBlock(i, Type); });
    ResetHand();
}

// Walks the row once and gathers runs of neighbouring player blocks. If blocks 4 to 6 are the
// player's, the run is closed at i = 7 and the arrow gets the mean x of those three tiles, at
// height -6.
void NewMovebar::SetTutorialObjects() {
    if (!tutorial) return;
    size_t next = 0;
    int runStart = -1;
    for (int i = 0; i < kBarBlocks; ++i) {
        if (IsPlayerBlock(i)) {
            if (runStart < 0) runStart = i;
            continue;
        }
        if (runStart < 0) continue;
        // A run closed by this enemy block: its arrow goes under the middle of the run.
        if (next < tutorialObjs.size()) {
            float sum = 0;
            for (int k = runStart; k < i; ++k)
                if (engine::GameObject* t = tile(k)) sum += t->transform().position().x;
            if (engine::GameObject* arrow = tutorialObjs[next].get())
                arrow->transform().setPosition({sum / static_cast<float>(i - runStart), -6, 0});
            ++next;
        }
        runStart = -1;
    }
    for (auto& arrow : tutorialObjs)
        if (arrow && arrow->transform().childCount() > 0)
            if (auto* a = arrow->transform().child(0)->gameObject().getComponent<engine::Animator>())
                a->play("Tip Arrow_Fade In", 1);
}

void NewMovebar::RestParameter() {
    // Closed first, so that no press or hand step counts while things are put back; the health
    // bars follow at the next update.
    canMove = false;
    playerHP = 100;
    enemyHP = 100;
    if (auto* edge = _handEdge.get(); edge && !edge->enabled()) edge->setEnabled(true);
    if (engine::Animator* a = barAnim()) {
        // The object is switched on before its clips are played, since a hidden rig would not run
        // them.
        if (!a->gameObject().activeSelf()) a->gameObject().setActive(true);
        a->speed = 1;
        // The cycle's flag goes back too: the bar's animator keeps its values while the rig is hidden, and a
        // flag left set would hold the next battle's first cycle for good.
        a->setBool("BarEnd", false);
        a->play("BarReStart");
        a->play("Idle");
    }
    if (player_Animator) {
        player_Animator->transform().setLocalPosition({-7.5f, -2.36f, 0});
        player_Animator->speed = 1;
        player_Animator->play("Idle");
    }
    if (enemy_Animator) {
        if (auto* group = enemy_Animator->getComponent<engine::SortingGroup>()) group->setEnabled(false);
        enemy_Animator->speed = 1;
        enemy_Animator->play("Idle");
    }
    ResetHand();
    comble = 0;
}

// Gives the engine the settings and object links by name. Run-time state such as comble, canMove
// and type is not listed and starts from the values in the header.
void NewMovebar::reflect(engine::TypeBuilder<NewMovebar>& t) {
    t.field("mainCamera", &NewMovebar::mainCamera)
        .field("player_Animator", &NewMovebar::player_Animator)
        .field("enemy_Animator", &NewMovebar::enemy_Animator)
        .field("playerArea_Sprite", &NewMovebar::playerArea_Sprite)
        .field("enemyArea_Sprite", &NewMovebar::enemyArea_Sprite)
        .field("PlayerHpObject", &NewMovebar::PlayerHpObject)
        .field("EnemyHpObject", &NewMovebar::EnemyHpObject)
        .field("totalArea", &NewMovebar::totalArea)
        .field("tutorial", &NewMovebar::tutorial)
        .field("tutorialObjs", &NewMovebar::tutorialObjs)
        .field("playerPartMinCount", &NewMovebar::playerPartMinCount)
        .field("playerPartMaxCount", &NewMovebar::playerPartMaxCount)
        .field("playerMinPart", &NewMovebar::playerMinPart)
        .field("playerMaxPart", &NewMovebar::playerMaxPart)
        .field("Speed", &NewMovebar::Speed)
        .field("bar2", &NewMovebar::bar2)
        .field("bar3", &NewMovebar::bar3)
        .field("fatherManager", &NewMovebar::fatherManager)
        .field("GaoStage1_TriggerHp", &NewMovebar::GaoStage1_TriggerHp)
        .field("GaoStage1_CounterChance", &NewMovebar::GaoStage1_CounterChance)
        .field("GaoStage2_TriggerHp", &NewMovebar::GaoStage2_TriggerHp)
        .field("GaoStage2_CounterChance", &NewMovebar::GaoStage2_CounterChance)
        .field("GaoStage2_SplitChance", &NewMovebar::GaoStage2_SplitChance)
        .field("speedLine_Animator", &NewMovebar::speedLine_Animator)
        .field("bottleTemplate", &NewMovebar::bottleTemplate)
        .field("FatherStage1_TriggerHp", &NewMovebar::FatherStage1_TriggerHp)
        .field("FatherStage1_RabbitChance", &NewMovebar::FatherStage1_RabbitChance)
        .field("FatherStage2_TriggerHp", &NewMovebar::FatherStage2_TriggerHp)
        .field("FatherStage2_RabbitChance", &NewMovebar::FatherStage2_RabbitChance)
        .field("FatherStage2_ThrowChance", &NewMovebar::FatherStage2_ThrowChance)
        .field("darkEnergy_Ani", &NewMovebar::darkEnergy_Ani)
        .field("darkEneryFlowingExtremeExplosion_Ani", &NewMovebar::darkEneryFlowingExtremeExplosion_Ani)
        .field("rabbitStage1_TriggerHp", &NewMovebar::rabbitStage1_TriggerHp)
        .field("rabbitStage1_SqueezeChance", &NewMovebar::rabbitStage1_SqueezeChance)
        .field("rabbitStage2_TriggerHp", &NewMovebar::rabbitStage2_TriggerHp)
        .field("rabbitStage2_SqueezeChance", &NewMovebar::rabbitStage2_SqueezeChance)
        .field("rabbitStageUltimate_TriggerHp", &NewMovebar::rabbitStageUltimate_TriggerHp)
        .field("rabbitStageUltimate_SqueezeChance", &NewMovebar::rabbitStageUltimate_SqueezeChance);
}

ENGINE_REGISTER_COMPONENT(NewMovebar)
