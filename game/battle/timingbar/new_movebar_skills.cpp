// The opponents' skills on the timing bar: the turn that chooses them, Gao's counter window and split, the
// father's rabbits and bottle throw, the dark rabbit's squeeze and dark energy, the bar shake after Gao's
// counter and the press of the final struggle.
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/runtime/engine.h"
#include "game/battle/timingbar/bar_variants.h"
#include "game/battle/timingbar/father_battle.h"
#include "game/battle/timingbar/fighter_anim_events.h"
#include "game/battle/timingbar/new_movebar.h"
#include "game/foundation/audio/audio_player.h"
#include "game/foundation/util/misc.h"
#include "game/foundation/util/random.h"
#include "game/foundation/util/shaking_effector.h"

namespace {

// Game time in seconds, the clock of the shake and the throw; timeCache holds moments read from
// it.
double now() {
    return engine::Engine::current().gameTimeNow();
}

// Counts points closer than 0.00001 as equal. The throw plays near coordinate 100, where
// neighbouring floats are about 0.0000076 apart, so a rounding step on one axis still counts as
// arrival and cannot stall a stage.
bool same(engine::Vec3 a, engine::Vec3 b) {
    return (a - b).sqrMagnitude() < 1e-10f;
}

// Moves an object towards a world point by at most d; true once it stands there.
bool moveTo(engine::Transform& t, engine::Vec3 target, float d) {
    t.setPosition(engine::moveTowards(t.position(), target, d));
    return same(t.position(), target);
}

}  // namespace

// ---- The opponent's turn
// -----------------------------------------------------------------------------------------

void NewMovebar::EnemyAciton() {
    // Returns at once; the turn goes on as a routine across the following physics steps.
    startRoutine(EnemyTurn());
}

engine::Routine NewMovebar::EnemyTurn() {
    // The skill is drawn before the wait, from the health at this moment. ReopenBar depends on
    // that order: it reads the type that a chosen throw has already set.
    ChooseSkill(Random::Range(0, 100));
    // The player's attack clip first plays out.
    auto attacking = [this] {
        // The events are looked up on each test, and a missing player counts as not attacking, so
        // the wait ends.
        PlayerAnimEvent_C3* p = playerEvents();
        return p && p->isAttacking;
    };
    co_await engine::physicsStepsWhile(attacking);
    ReopenBar();
}

// Only notes what is to come. The flags set here are used up by WillEvent at the start of a sweep,
// except the throw, which ReopenBar starts.
void NewMovebar::ChooseSkill(int r) {
    switch (enemyType) {
        case CH3_EmenyType::Gao:
            // Gao may split twice in a row at most. The false at the end leaves type alone,
            // because Gao_SplitStart sets the mode when the split really begins.
            ChooseTwoStageSkill(r, GaoStage1_TriggerHp, GaoStage1_CounterChance, GaoStage2_TriggerHp,
                                GaoStage2_CounterChance, GaoStage2_SplitChance, willCounter, willSplit, 2,
                                false);
            break;
        case CH3_EmenyType::Father:
            // Up to four throws in a row. The true at the end makes the choice set type to
            // FatherThrow at once.
            ChooseTwoStageSkill(r, FatherStage1_TriggerHp, FatherStage1_RabbitChance, FatherStage2_TriggerHp,
                                FatherStage2_RabbitChance, FatherStage2_ThrowChance, willRabbit, willThrow, 4,
                                true);
            break;
        case CH3_EmenyType::Rabbit: {
            // Each test overrides the one before, so the thresholds are meant to fall from stage
            // to stage. With thresholds of 70, 40 and 20, for example, a health of 30 passes the
            // first two and ends in stage 2.
            int stage = 0;
            if (enemyHP < rabbitStage1_TriggerHp) stage = 1;
            if (enemyHP < rabbitStage2_TriggerHp) stage = 2;
            if (enemyHP < rabbitStageUltimate_TriggerHp) stage = 3;
            if (stage == 3) {
                if (r < rabbitStageUltimate_SqueezeChance) willSqueeze = true;
                // Set on every turn of this stage, with or without a squeeze: WillEvent then
                // charges the dark energy at each sweep, and Click answers a miss with the
                // ultimate.
                rabbit_preparingUltimate = true;
            } else if (stage == 2) {
                // The first turn in stage 2 squeezes whatever the draw was and switches the bar's
                // animator to its ultimate form; later turns go by chance.
                if (!showUltimateOnce) {
                    showUltimateOnce = true;
                    willSqueeze = true;
                    if (engine::Animator* a = barAnim()) a->setBool("Rabbit_Ultimate", true);
                } else if (r < rabbitStage2_SqueezeChance) {
                    willSqueeze = true;
                }
            } else if (stage == 1 && r < rabbitStage1_SqueezeChance) {
                willSqueeze = true;
            }
            break;
        }
        default:
            break;
    }
}

void NewMovebar::ChooseTwoStageSkill(int r, int stage1Hp, int stage1Chance, int stage2Hp, int firstChance,
                                     int otherChance, bool& firstFlag, bool& otherFlag, int limit,
                                     bool otherIsThrow) {
    // Below the second threshold the second stage holds, whatever the first says.
    if (enemyHP >= stage2Hp) {
        if (enemyHP < stage1Hp && r < stage1Chance) firstFlag = true;
        return;
    }
    // Chances that cannot both hold are a data error: no skill this turn, and the battle goes on.
    if (firstChance + otherChance > 100) {
        engine::log::warning("Total Skill Chance Over 100");
        return;
    }
    // ultimateCount is the length of the current row of second skills; each other outcome below
    // sets it back to 0.
    auto chooseOther = [&] {
        otherFlag = true;
        if (otherIsThrow) type = BarMode::FatherThrow;
        ultimateCount += 1;
    };
    // The first turn in stage 2 shows the second skill whatever the draw was, and it counts as the
    // first of the row.
    if (!showUltimateOnce) {
        showUltimateOnce = true;
        chooseOther();
    } else if (ultimateCount >= limit) {
        ultimateCount = 0;
        if (r < firstChance) firstFlag = true;
    } else if (r < firstChance) {
        firstFlag = true;
        ultimateCount = 0;
    } else if (r > 100 - otherChance) {
        chooseOther();
    } else {
        ultimateCount = 0;
    }
}

// Decides who lets the next cycle begin: the throw when it ends, the player's clip against the
// rabbit, or this method at once.
void NewMovebar::ReopenBar() {
    if (type == BarMode::FatherThrow) {
        // The throw starts now and keeps the bar closed until it ends.
        if (enemyHP > 0) {
            // WillEvent has no branch for the throw, so its flag is cleared here. From now on
            // update calls ThrowStep each frame until ThrowEnd.
            willThrow = false;
            isThrowing = true;
        }
    } else if (enemyType == CH3_EmenyType::Rabbit && type == BarMode::Attack) {
        // Against the rabbit the player's clip re-opens the bar.
    } else {
        setBarEnd(false);
    }
}

void NewMovebar::WillEvent() {
    // With the opponent hidden nothing is started and the flags stay set, so the skill waits for a
    // later call.
    if (!enemy_Animator || !enemy_Animator->gameObject().activeInHierarchy()) return;
    switch (enemyType) {
        case CH3_EmenyType::Gao:
            // The counter leaves the hand moving, since its window lasts for this very sweep; the
            // split stops the hand until the second bar is ready.
            if (willCounter) {
                Gao_CounterStart();
                willCounter = false;
            }
            if (willSplit) {
                Gao_SplitStart();
                willSplit = false;
            }
            break;
        case CH3_EmenyType::Father:
            if (willRabbit) {
                // The sweep stands still while the rabbits arrive;
                // Father_Rabbit_AnimationEvent_BarStartMove opens it again.
                canMove = false;
                Father_RabbitStart();
                willRabbit = false;
            }
            break;
        case CH3_EmenyType::Rabbit:
            if (willSqueeze) {
                Rabbit_SqueezeBar_Start();
                willSqueeze = false;
                // Rabbit_SqueezeBar_End opens the bar again once the squeeze is over.
                canMove = false;
            }
            // Asked at each sweep while the ultimate charges; ChargeDarkEnergy drops the request
            // if the charge is already under way.
            if (rabbit_preparingUltimate) Start_DarkEnergy();
            break;
        default:
            break;
    }
}

// ---- Gao
// -------------------------------------------------------------------------------------------------------

void NewMovebar::Gao_CounterStart() {
    // From here any press leads to Gao_CounterAttack. If none comes, HandStep calls Gao_CounterEnd
    // when the hand reaches the right end, so the way back is judged as an ordinary attack.
    if (enemy_Animator) enemy_Animator->setBool("Gao_Counter", true);
    if (engine::Animator* a = barAnim()) a->setTrigger("Gao_Counter");
    type = BarMode::GaoCounter;
}

void NewMovebar::Gao_CounterAttack() {
    if (enemy_Animator) {
        enemy_Animator->play("Gao_CounterHit");
        enemy_Animator->setBool("Gao_Counter", false);
    }
    type = BarMode::Attack;
    // Click may just have added a hit; the counter takes the whole combo all the same.
    comble = 0;
}

// The quiet end of the window: the stance and the mode go back, and the combo is kept.
void NewMovebar::Gao_CounterEnd() {
    if (enemy_Animator) enemy_Animator->setBool("Gao_Counter", false);
    type = BarMode::Attack;
}

void NewMovebar::Gao_SplitStart() {
    if (enemy_Animator) enemy_Animator->setTrigger("Gao_Split");
    if (engine::Animator* a = barAnim()) a->setTrigger("Gao_Split");
    // Closed until Gao_Split_AnimationEvent_BarStartMove. The mode set next stays until the
    // following press, where Click puts Attack back.
    canMove = false;
    type = BarMode::GaoSplit;
}

void NewMovebar::Gao_Split_AnimationEvent_Bar2Active() {
    if (!bar2) return;
    // The second bar is set up before it gets a layout, and then placed at the hand's x, so that
    // HandStep carries it on without a jump.
    bar2->Awake_();
    bar2->RandomParts();
    engine::Transform& second = bar2->transform();
    second.setPosition({tran().position().x, second.position().y, 0});
}

void NewMovebar::Gao_SplitRandomPosition() {
    Gao_SplitRandomPosition(Random::Range(0.f, 100.f));
}

void NewMovebar::Gao_SplitRandomPosition(float u) {
    engine::SpriteRenderer* rival = enemySprite();
    engine::SpriteRenderer* twin = gaoSplitSprite();
    // Above 40, about 60 draws in 100, the two stand apart and the double takes the higher sorting
    // order. Otherwise, 40 included, the double returns to its own origin, the rival is not moved,
    // and the orders are swapped.
    if (u > 40) {
        if (rival) {
            rival->transform().setLocalPosition({-4.08f, -2.4f, 0});
            rival->sortingOrder = -3;
        }
        if (twin) {
            twin->transform().setLocalPosition({5.49f, -0.4199998f, 0});
            twin->sortingOrder = -1;
        }
    } else {
        if (rival) rival->sortingOrder = -1;
        if (twin) {
            twin->transform().setLocalPosition({0, 0, 0});
            twin->sortingOrder = -3;
        }
    }
}

// Brings Gao back to his place after a split has moved him. It waits until the second bar is
// hidden, so as not to pull him away during the split. From x = -4.08 he has about 5.5 units to
// go, which takes 19 steps of 0.3.
void NewMovebar::GaoGlideBack() {
    if (type == BarMode::FinalStruggle || !bar2 || bar2->gameObject().activeInHierarchy() ||
        enemyType != CH3_EmenyType::Gao)
        return;
    if (engine::SpriteRenderer* rival = enemySprite()) {
        engine::Transform& t = rival->transform();
        if (!same(t.localPosition(), gao_PosCache))
            t.setLocalPosition(engine::moveTowards(t.localPosition(), gao_PosCache, 0.3f));
    }
}

// ---- The father's rabbits
// -----------------------------------------------------------------------------------------

void NewMovebar::Father_RabbitStart() {
    // A beaten father sends no more rabbits.
    if (enemyHP <= 0) return;
    if (enemy_Animator) enemy_Animator->setTrigger("Father_Rabbit");
    canMove = false;
}

void NewMovebar::InsRabbit() {
    // Sets the bar's own trigger of the same name. It is a step apart from Father_RabbitStart,
    // which moves only the father, so the bar can react later than his clip begins.
    if (engine::Animator* a = barAnim()) a->setTrigger("Father_Rabbit");
}

// ---- The dark rabbit
// ---------------------------------------------------------------------------------------------

void NewMovebar::Rabbit_SqueezeBar_Start() {
    // A beaten rabbit does not squeeze the bar any more.
    if (enemyHP <= 0) return;
    if (engine::Animator* a = barAnim()) a->setTrigger("Rabbit_Squeeze");
    canMove = false;
}

void NewMovebar::Rabbit_SqueezeBar_AdjustMoveBarPos(bool ultimate) {
    // The hand's way shrinks from 40 units to 30, or to 20 for the ultimate: at a Speed of 0.5
    // that is 60 or 40 steps instead of 80. The limits stay until
    // Rabbit_SqueezeBar_ResetMoveBarPos, and ResetHand uses them meanwhile.
    const float end = ultimate ? 10.f : 15.f;
    left = {-end, 0, 0};
    // targetCache has to follow right, or the hand would still head for the old end, outside the
    // squeezed part.
    right = targetCache = {end, 0, 0};
    tran().setLocalPosition(left);
}

void NewMovebar::Rabbit_SqueezeBar_ResetMoveBarPos() {
    left = {-20, 0, 0};
    right = targetCache = {20, 0, 0};
    tran().setLocalPosition(left);
}

std::array<engine::ParticleSystem*, 2> NewMovebar::darkEnery_ParticleSysem() {
    static constexpr const char* kNames[2] = {"Dark Enery Core", "Dark Enery Flowing"};
    // Fills whatever is not cached yet. Without the animator or the named child the entry stays
    // null, which the callers test for.
    for (int i = 0; i < 2; ++i)
        if (!_darkEnery_ParticleSysem[i] && darkEnergy_Ani)
            if (engine::Transform* child = darkEnergy_Ani->transform().find(kNames[i]))
                _darkEnery_ParticleSysem[i] = child->gameObject().getComponent<engine::ParticleSystem>();
    return {_darkEnery_ParticleSysem[0].get(), _darkEnery_ParticleSysem[1].get()};
}

void NewMovebar::Start_DarkEnergy() {
    startRoutine(ChargeDarkEnergy());
}

engine::Routine NewMovebar::ChargeDarkEnergy() {
    // Particles that already run are left alone, so the repeated calls do not restart them.
    for (engine::ParticleSystem* p : darkEnery_ParticleSysem())
        if (p && !p->isPlaying()) p->play();
    // Any state but idle means a charge has already begun. Without this test each sweep would
    // start the clip and the sound from the beginning. StopDarkEnergy plays the idle state again
    // and so allows a new charge.
    if (!darkEnergy_Ani || !darkEnergy_Ani->currentStateInfo(0).isName("Dark Energy_Idle")) co_return;
    darkEnergy_Ani->play("Dark Energy_Preparing");
    if (EnemyAnimEvent* events = enemyEvents()) {
        events->PlayAudio("Dark Rabbit_Preparing Ultimate Sound");
        // The looping sound follows when the first has played to its end; the two would overlap
        // without the wait.
        co_await engine::seconds(events->AudioLength("Dark Rabbit_Preparing Ultimate Sound"));
    }
    // Looked up again because the opponent may have gone during the wait.
    if (EnemyAnimEvent* events = enemyEvents())
        events->PlayAudio("Dark Rabbit_Preparing Ultimate Sound Looping");
}

void NewMovebar::Stop_DarkEnergy() {
    startRoutine(StopDarkEnergy());
}

engine::Routine NewMovebar::StopDarkEnergy() {
    const auto particles = darkEnery_ParticleSysem();
    for (engine::ParticleSystem* p : particles)
        if (p) p->stop();
    if (EnemyAnimEvent* events = enemyEvents()) events->StopAudio_DarkRabbit_PreparingUltimate();
    // The wait reads the handles afresh each frame instead of the pointers taken above, so a
    // particle system destroyed meanwhile ends its wait.
    for (int i = 0; i < 2; ++i)
        while (_darkEnery_ParticleSysem[i] && _darkEnery_ParticleSysem[i]->isPlaying())
            co_await engine::endOfFrame();
    // Idle comes last because it is the state that lets ChargeDarkEnergy start anew.
    if (darkEnergy_Ani) darkEnergy_Ani->play("Dark Energy_Idle");
}

void NewMovebar::Start_DarkEnergyExtremeExplosion() {
    if (darkEneryFlowingExtremeExplosion_Ani)
        darkEneryFlowingExtremeExplosion_Ani->play("Dark Enery Flowing Extreme Explosion_Explose");
}

// ---- The bar shake
// -------------------------------------------------------------------------------------------

void NewMovebar::ShakeBar() {
    // The bar's animator is stopped while the blocks fly, and the hand is hidden; stage 1 of
    // ShakeStep brings both back. BarEnd stays as it is until the last stage.
    if (engine::Animator* a = barAnim()) a->setEnabled(false);
    timeCache = now();
    isShaking = true;
    shakeStage = 0;
    // A negative time means that settling has not begun.
    shakeRepeatStart_ = -1;
    if (engine::SpriteRenderer* hand = _handSprite.get()) hand->setEnabled(false);
    for (const BlockRow::Block& b : row_.blocks())
        if (b.animator) b.animator->setEnabled(true);
}

void NewMovebar::ShakeStep() {
    const double t = now();
    const auto& row = row_.blocks();
    switch (shakeStage) {
        case 0:
            // A wave throws the blocks up one after another; each tile's own clip lifts and drops it.
            for (int i = 0; i < kBarBlocks; ++i) {
                const BlockRow::Block& b = row[i];
                if (b.block && b.tile) {
                    engine::Transform& bt = b.block->transform();
                    const float x = bt.localPosition().x;
                    // The height is a parabola over wave, highest at wave = 0 with 300 / 30 = 10
                    // units, plus a small tilt along the row. A block at x = 0 gets there after
                    // 0.1 s, one at x = 7 at once, so the crest runs from right to left.
                    const float wave = x - 7 + 70 * static_cast<float>(t - timeCache);
                    float y = (10 - i) * 0.05f + (wave * wave - 300) / -30.f;
                    if (y < -10) y = -10;
                    const float tileY = b.tile->transform().localPosition().y;
                    // The share of that height follows the tile's own clip: none with the tile at
                    // 0, half at 5, all from 10 up. A block therefore does not leave the row
                    // before its tile rises.
                    bt.setLocalPosition({x, y * engine::clamp01(tileY / 10), 0});
                    // Near the top the block takes the enemy picture. Only the sprite changes, not
                    // the kind kept by the row; the redraw in the next stage sets both.
                    if (tileY > 8 && b.sprite) b.sprite->sprite = enemyArea_Sprite;
                }
                // Tile i starts i hundredths of a second after the shake began, so the last one,
                // number 19, starts after 0.19 s and ends this stage.
                if (t > timeCache + i * 0.01) {
                    if (b.animator) b.animator->setBool("Shake", true);
                    if (i == kBarBlocks - 1) {
                        timeCache = t;
                        shakeStage = 1;
                        return;
                    }
                }
            }
            break;
        case 1: {
            // The tiles get a second for their clips before the bar is drawn again.
            if (t <= timeCache + 1) break;
            // From here the stage repeats each frame until the row has settled, so the moment of
            // the first pass is kept.
            if (shakeRepeatStart_ < 0) shakeRepeatStart_ = t;
            if (engine::Animator* a = barAnim()) {
                a->setEnabled(true);
                a->play("BarReStart");
            }
            if (engine::SpriteRenderer* hand = _handSprite.get()) hand->setEnabled(true);
            RandomParts();
            for (const BlockRow::Block& b : row)
                if (b.animator) {
                    b.animator->setEnabled(false);
                    b.animator->setBool("Shake", false);
                }
            // Done once the first tile has settled, or after a second of redrawing, so that a tile whose clip
            // never comes down cannot hold the battle.
            const bool settled = row[0].tile && row[0].tile->transform().localPosition().y == 0;
            if (settled || t - shakeRepeatStart_ >= 1) {
                timeCache = t;
                shakeStage = 2;
            }
            break;
        }
        case 2:
            // A short pause with the new layout in view, then the next cycle may begin.
            if (t > timeCache + 0.2) {
                isShaking = false;
                setBarEnd(false);
                shakeStage = 3;
            }
            break;
        default:
            break;
    }
}

void NewMovebar::PauseShaking() {
    // Ends the steps of ShakeStep where they are and lets the tiles' clips run on at a fifth of
    // their speed.
    isShaking = false;
    for (const BlockRow::Block& b : row_.blocks())
        if (b.animator) b.animator->speed = 0.2f;
}

// ---- The bottle throw
// -----------------------------------------------------------------------------------------

void NewMovebar::ThrowStep() {
    // One frame of the throw, a chain of stages from -2 to 10. In most of them a move is repeated
    // until it arrives, and then the next stage is set. Each way out goes through ThrowEnd,
    // because the main bar stays closed until then.
    engine::Transform* camera = cameraTransform();
    engine::GameObject* father = enemy_Animator ? &enemy_Animator->gameObject() : nullptr;
    if (!camera || !father || !mainCamera) {
        engine::log::error("NewMovebar on \"{0}\": the bottle throw needs the battle camera and the father",
                           name());
        ThrowEnd();
        return;
    }
    // From stage 5 on the steps use the bottle without testing it, so its loss has to be caught
    // here.
    if (fatherThrow_Stage >= 5 && !bottle) {
        engine::log::error("NewMovebar on \"{0}\": the thrown bottle is gone", name());
        ThrowEnd();
        return;
    }
    const float dt = engine::Engine::current().time().deltaTime();
    // Keeps speeds independent of the frame rate: at 30 frames a second dt is 1/30 and perFrame is
    // 2, so an amount of 3 moves 6 units per frame, 180 a second in either case.
    const float perFrame = dt * 60;  // the amounts below are per sixtieth of a second
    const double t = now();
    float& size = mainCamera->orthographicSize;
    auto zoomTo = [&](float target, float step) {
        if (size != target) size = engine::moveTowards(size, target, step * perFrame);
    };
    auto followBottle = [&] {
        const engine::Vec3 b = bottle->transform().position();
        // The camera aims 1.86 above the bottle and 10 in front of it in depth, but moves at most
        // 0.85 per sixtieth of a second, so it trails a faster bottle.
        camera->setPosition(
            engine::moveTowards(camera->position(), {b.x, b.y + 1.86f, b.z - 10}, 0.85f * perFrame));
    };
    switch (fatherThrow_Stage) {
        case -2:
            enemy_Animator->play("FatherPrepareGoToThrowPos");
            timeCache = t;
            fatherThrow_Stage = -1;
            break;
        case -1:
            // Half a second for the father's leaving clip before he is moved.
            if (t > timeCache + 0.5) fatherThrow_Stage = 0;
            break;
        case 0:
            if (moveTo(father->transform(), FatherThrow_FatherPosition, 10 * perFrame)) {
                timeCache = t;
                fatherThrow_Stage = 1;
            }
            break;
        case 1:
            fatherThrow_Stage = 2;
            break;
        case 2:
            // The camera first stops 16 units short, at x = 60, and the throw's clip begins there.
            // The last 16 units, 0.08 s at 200 a second, pass with the clip already running.
            if (moveTo(*camera, FatherThrow_CameraPosition - engine::Vec3{16, 0, 0}, 200 * dt)) {
                enemy_Animator->play("Idle");
                enemy_Animator->setTrigger("Father_Throw");
                // The times in stage 4 count from this moment, when the clip was triggered, not
                // from the start of that stage.
                timeCache = t;
                fatherThrow_Stage = 3;
            }
            break;
        case 3:
            if (moveTo(*camera, FatherThrow_CameraPosition, 200 * dt)) fatherThrow_Stage = 4;
            break;
        case 4: {
            engine::SpriteRenderer* sprite = enemySprite();
            // The bottle leaves from the second child of the father's sprite, or from the father's
            // own position when the rig lacks it.
            engine::Transform* hand =
                sprite && sprite->transform().childCount() > 1 ? sprite->transform().child(1) : nullptr;
            const engine::Vec3 from = hand ? hand->position() : father->transform().position();
            if (t > timeCache + 0.74) {
                bottle = engine::Engine::current().instantiate(bottleTemplate.name, from);
                if (!bottle) {
                    engine::log::error("NewMovebar on \"{0}\": the bottle \"{1}\" cannot be made", name(),
                                       bottleTemplate.name);
                    ThrowEnd();
                    return;
                }
                fatherThrow_Stage = 5;
            }
            // The zoom begins at 0.66 s, a little before the bottle appears at 0.74 s, and stage 5
            // carries it on.
            if (t > timeCache + 0.66 && size != 7) {
                camera->setPosition(engine::moveTowards(
                    camera->position(), {from.x, from.y + 1.86f, from.z - 10}, 0.85f * perFrame));
                zoomTo(7, 0.15f);
            }
            break;
        }
        case 5: {
            engine::Transform& b = bottle->transform();
            const bool arrived = moveTo(b, FatherThrow_BottlePosition, 1 * perFrame);
            b.setRotation(b.rotation() + 1 * perFrame);
            followBottle();
            zoomTo(7, 0.15f);
            if (speedLine_Animator) speedLine_Animator->setBool("Trigger", true);
            if (arrived) {
                // The ring events start from zero once the bottle hangs at its place, so an
                // earlier throw cannot count.
                FatherThrow_QTECount = 0;
                FatherThrow_QTESuccessTime = 0;
                fatherThrow_Stage = 6;
            }
            break;
        }
        case 6: {
            if (!bar3) {
                engine::log::error("NewMovebar on \"{0}\": the bottle throw has no ring (bar3)", name());
                // Without a ring the events are skipped with no success, which makes the bottle
                // hit the player.
                FatherThrow_QTECount = 3;
            }
            if (FatherThrow_QTECount != 3) {
                // The next ring event waits until the last one takes no press and its animation is
                // over.
                if (!bar3->canMove && !bar3->AnimPlaying && FatherThrow_QTECount <= 2) {
                    bar3->QTEStart();
                    bar3->RandomParts();
                }
                const engine::Vec3 b = bottle->transform().position();
                // Twenty times a second a new point is drawn, up to 2 units beside and 1 unit
                // above or below the bottle. The camera drifts towards it at limited speed, which
                // makes the view sway.
                if (t > timeCache) {
                    throwCameraTarget_ = {b.x + Random::Range(0.f, 4.f) - 2,
                                          b.y + Random::Range(0.f, 2.f) - 1, 0};
                    timeCache = t + 0.05;
                }
                engine::Vec3 p = camera->position();
                p.x = engine::moveTowards(p.x, throwCameraTarget_.x, 0.4f * perFrame);
                p.y = engine::moveTowards(p.y, throwCameraTarget_.y, 0.2f * perFrame);
                p.z = -10;
                camera->setPosition(p);
            } else if (!bar3 || !bar3->AnimPlaying) {
                if (auto* sound = bottle->getComponent<engine::AudioSource>())
                    engine::Engine::current().destroy(sound);
                if (speedLine_Animator) speedLine_Animator->setBool("Trigger", false);
                fatherThrow_Stage = 7;
            }
            break;
        }
        case 7:
            zoomTo(10, 0.5f);
            if (moveTo(*camera, {-1.5f, -100, -10}, 3 * perFrame)) fatherThrow_Stage = 8;
            break;
        case 8: {
            // At least two successes save the player. With fewer, the next stage steers the bottle
            // onto him.
            if (FatherThrow_QTESuccessTime < 2) {
                fatherThrow_Stage = 9;
                break;
            }
            const bool atEnd = moveTo(bottle->transform(), {-55, -100, 0}, 3 * perFrame);
            // The dodge starts once the bottle is within 15 units, while it is still flying on
            // towards x = -55. The player's sorting order is changed for the pass and set again
            // when the bottle is beyond x = -30.
            if (player_Animator && engine::Vec3::distance(player_Animator->transform().position(),
                                                          bottle->transform().position()) < 15) {
                if (engine::Transform* parent = player_Animator->transform().parent())
                    if (auto* a = parent->gameObject().getComponent<engine::Animator>())
                        a->setTrigger("Dodge");
                if (engine::SpriteRenderer* s = playerSprite()) s->sortingOrder = 3;
                fatherThrow_Stage = 9;
            } else if (atEnd) {
                // A bottle that never came near the player has missed: the throw is over.
                fatherThrow_Stage = 10;
            }
            break;
        }
        case 9:
            if (FatherThrow_QTESuccessTime >= 2) {
                engine::Transform& b = bottle->transform();
                if (b.position().x > -30) moveTo(b, {-55, -100, 0}, 3 * perFrame);
                if (b.position().x <= -30) {
                    if (engine::SpriteRenderer* s = playerSprite()) s->sortingOrder = -2;
                    fatherThrow_Stage = 10;
                }
            } else if (moveTo(bottle->transform(), {-7, -98.5f, 0}, 3 * perFrame)) {
                ThrowImpact();
                fatherThrow_Stage = 10;
            }
            break;
        case 10:
            // ThrowEnd waits for the father to be home, so that the next cycle finds him in his
            // place.
            if (moveTo(father->transform(), {0, -98.15f, 0}, 200 * dt)) ThrowEnd();
            break;
        default:
            break;
    }
}

void NewMovebar::ThrowImpact() {
    comble = 0;
    if (player_Animator) player_Animator->play("Hurt", 0, 0);
    if (bottle) {
        // Only the picture and the clip are switched off. The bottle itself has to live until
        // ThrowEnd, since its children are the shards and stage 10 still tests for it.
        if (auto* s = bottle->getComponent<engine::SpriteRenderer>()) s->setEnabled(false);
        if (auto* a = bottle->getComponent<engine::Animator>()) a->setEnabled(false);
    }
    if (mainCamera)
        if (auto* shaker = mainCamera->getComponent<ShakingEffector>()) {
            shaker->ShakePosition({2, 2, 2}, 0.25f);
            shaker->ShakeRotation({2, 2, 2}, 0.25f);
        }
    if (PlayerAnimEvent_C3* events = playerEvents())
        if (AudioPlayer* sounds = events->sounds()) sounds->PlayAudio("Bottle Hit Sound");
    if (!bottle) return;
    // The shards drift slowly when the hit is the last one, and burst away otherwise.
    const bool lastBlow = playerHP <= 20;
    for (engine::Transform* shard : bottle->transform().children())
        if (auto* body = shard->gameObject().getComponent<engine::Rigidbody2D>()) {
            body->gravityScale = lastBlow ? 0.03f : 1;
            // The direction is not normalised, so the shards differ in speed as well as in
            // heading. The force is 16 times weaker on the last blow.
            const engine::Vec2 direction{Random::Range(-1.f, 1.f), Random::Range(-1.f, 1.f)};
            body->addForce(direction * (lastBlow ? 500.f : 8000.f));
        }
}

void NewMovebar::ThrowEnd() {
    // The common end of a finished or broken-off throw. Were type left at FatherThrow, presses
    // would still be judged as ring presses and ReopenBar would start another throw.
    type = BarMode::Attack;
    // The next throw begins with the first stage again.
    fatherThrow_Stage = -2;
    FatherThrow_QTECount = 0;
    FatherThrow_QTESuccessTime = 0;
    if (bottle) engine::Engine::current().destroy(bottle.get());
    bottle.reset();
    isThrowing = false;
    setBarEnd(false);
    if (engine::SpriteRenderer* s = playerSprite()) {
        s->sortingLayerName = "Default";
        s->sortingOrder = -1;
    }
}

// ---- The final struggle's press
// ----------------------------------------------------------------------------------

void NewMovebar::FatherFinalClick(bool clickFailure) {
    startRoutine(FinalStrugglePress(clickFailure));
}

engine::Routine NewMovebar::FinalStrugglePress(bool clickFailure) {
    if (fatherManager) {
        // A failure pushes the point up and a success pulls it down, each by its own amount from
        // the manager.
        if (clickFailure)
            fatherManager->CurrentPoint += static_cast<float>(fatherManager->FailureFource);
        else
            fatherManager->CurrentPoint -= static_cast<float>(fatherManager->SuccessForce);
    }
    if (mainCamera)
        if (auto* shaker = mainCamera->getComponent<ShakingEffector>())
            shaker->ShakeRotation({4, 4, 4}, 0.25f, true);
    engine::Animator* a = barAnim();
    // Click raises BarEnd right after starting this routine, so the flag is dropped only when the
    // closing clip has had its time: a clip of 0.5 s gives a wait of 0.65 s. Without an animator
    // the wait is 0.15 s.
    const float wait = a ? Orvanne::Miscellaneous::Misc::GetAnimationClipLength(*a, "BarEnd") : 0;
    co_await engine::seconds(wait + 0.15);
    setBarEnd(false);
}
