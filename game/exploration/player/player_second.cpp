// The later-chapter player controller: keys and taps, the grid walk with skipped leading nodes, the student
// and two-point walks, the doll-pile jump, sounds and fades.
#include "game/exploration/player/player_second.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/runtime/engine.h"
#include "game/exploration/path/astar.h"
#include "game/exploration/path/node_manager.h"
#include "game/exploration/player/player_n.h"
#include "game/exploration/player/walking.h"
#include "game/foundation/audio/audio_player.h"
#include "game/foundation/journal/note_button.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/util/random.h"
#include "game/foundation/util/where.h"

using engine::Vec3;

// Turns held keys and taps into walks over the grid, and drives the animator, sprites and sounds
// that go with them. update() reads the input and starts Move, which fetches Path from AStar and
// leaves the stepping to walkNodes; arrive then drops each cell as it is reached. Moving, Stop,
// Path and pathReplaced_ are shared by these routines and by callers that redirect or end a walk.
// A walk must therefore clear Moving when it ends, or Move refuses the next one.
engine::Animator* Player_Second::anim() {
    return _anim.get();
}

engine::SpriteRenderer* Player_Second::SelfSpriteRender() {
    return _SelfSpriteRender.get();
}

engine::SpriteRenderer* Player_Second::Shadow() {
    return walking::childComponent(*this, 0, _Shadow);
}

Vec3 Player_Second::Correction(Vec3 Position) {
    return walking::correction(Position);
}

// Without an animator this reads 0, so the tests for 1 in Move simply fail.
float Player_Second::idle() {
    return anim() ? anim()->getFloat("Idle") : 0;
}

void Player_Second::setIdle(float value) {
    if (engine::Animator* a = anim()) a->setFloat("Idle", value);
}

// Gives PositionCache a valid cell before the first physics step.
void Player_Second::awake() {
    PositionCache = Correction(position());
}

void Player_Second::start() {
    if (transform().childCount() > 2)
        JumpSprite = transform().child(2)->gameObject().getComponent<engine::SpriteRenderer>();
    // Missing parts are only logged; the methods below check for null and go on without them.
    if (!anim()) engine::log::error("{0}: the player has no animator", where(*this));
    if (!Shadow())
        engine::log::error("{0}: the player has no shadow sprite as its first child", where(*this));
}

// During a walk PositionCache holds the goal cell written by walkNodes, so it must not be
// overwritten with the cell underfoot.
void Player_Second::fixedUpdate() {
    // A scene that places the player moves its cell too.
    if (!Moving) PositionCache = Correction(position());
}

void Player_Second::update() {
    // Runs ahead of the locks below, so cells crossed in a script walk are reported too.
    walking::reportCell(position(), reportedCell_);
    const bool pc = DataManager::playData.IsPc;
    if (AnimPlaying) {
        if (pc && ZTip) ZTip->setBool("Appear", false);
        return;
    }
    if (walking::dialogueRuns()) return;
    if (NoteButton* journal = NoteButton::current(); journal && journal->isOpen) return;
    if (pc) {
        // A held key gives one-cell walks in a row: the next starts in the first update that finds
        // Moving cleared.
        if (Moving) return;
        // Truncation ignores a partly pushed axis: 0.9 becomes 0, and only a full 1 or -1 counts.
        const int h = static_cast<int>(std::trunc(engine::Input::getAxisRaw("Horizontal")));
        const int v = static_cast<int>(std::trunc(engine::Input::getAxisRaw("Vertical")));
        LockHorizontal_ForPC = LockVertical_ForPC = false;
        // Horizontal wins when both axes are held, so a key step is never diagonal.
        if (h != 0) {
            startRoutine(Move(Correction(position()) + Vec3{static_cast<float>(h), 0, 0}, 0));
            // Set after the start and whether or not Move accepted the target, so a player at the
            // grid's edge still turns towards the key pressed.
            if (engine::Animator* a = anim()) a->setFloat("Direction", h == 1 ? 0 : 2);
        } else if (v != 0) {
            startRoutine(Move(Correction(position()) + Vec3{0, static_cast<float>(v), 0}, 0));
            if (engine::Animator* a = anim()) a->setFloat("Direction", v == 1 ? 1 : 3);
        }
        return;
    }
    if (engine::Input::getMouseButtonDown(0)) {
        const std::optional<Vec3> p = walking::pointerWorldPoint();
        NodeManager* grid = NodeManager::instance();
        if (p && grid && walking::insideTapBounds(*p, *grid) && !walking::pointerOverJournal()) {
            // The bounds are tested with the raw point, the colliders with the centre of its cell.
            if (!walking::tapAllowed(Correction(*p))) return;
            if (Moving)
                startRoutine(StopAction2());
            else
                startRoutine(Move(*p, 0));
        }
    }
    if (JumpSprite && SelfSpriteRender()) {
        JumpSprite->sortingLayerName = SelfSpriteRender()->sortingLayerName;
        JumpSprite->sortingOrder = SelfSpriteRender()->sortingOrder;
    }
}

void Player_Second::Move(Vec3 targetPosition) {
    startRoutine(Move(targetPosition, 0));
}

engine::Routine Player_Second::Move(Vec3 TargetPosition, int SkipAmount) {
    // Move runs up to its first wait inside startRoutine, so Moving is already set when a second
    // start in the same frame tests it here.
    if (engine::nearlyEqual(TargetPosition, {}) || Moving) co_return;
    const bool pc = DataManager::playData.IsPc;
    const engine::Handle<NodeManager> grid = NodeManager::instance();
    if (!grid || !grid->GetNode(TargetPosition) || (pc && !walking::insideKeyBounds(TargetPosition, *grid))) {
        // A refused key step never gets to walkNodes, so the walking look is ended here; 2
        // (running or jumping) is left alone.
        if (pc && idle() == 1) setIdle(0);
        co_return;
    }
    Moving = true;
    // A replacement meant for an earlier walk may never have been taken up; left set, it would
    // make the first arrival treat this path as a replaced one.
    pathReplaced_ = false;
    Path = AStar::GetPath(position(), TargetPosition, true);
    if (Path.empty()) {
        if (idle() == 1) setIdle(0);
    } else {
        // NoClickTip lasts for one walk that finds a path, and a walk under AnimPlaying uses it up
        // as well; with an empty path it stays set.
        if (AnimPlaying || NoClickTip) {
            NoClickTip = false;
        } else if (!pc && ClickTip) {
            // A tap at (3.2, 4.8) puts the marker at (3.5, 4.5, 10).
            ClickTip->transform().setPosition(Correction(TargetPosition) + Vec3{0, 0, 10});
            ClickTip->setTrigger("Trigger");
        }
        co_await walkNodes(SkipAmount, false);
    }
    // Stop is cleared with the walk it ended; otherwise the next walk would halt after one cell.
    Stop = false;
    Moving = false;
}

// Normally the front of Path is the cell just reached. After a replacement it need not be, and
// dropping it blindly could skip a cell of the new path.
void Player_Second::arrive(Vec3 reached) {
    if (pathReplaced_) {
        pathReplaced_ = false;
        walking::joinReplacedPath(Path, reached);
    } else if (!Path.empty()) {
        Path.erase(Path.begin());
    }
}

engine::Routine Player_Second::walkNodes(int skipAmount, bool square) {
    for (;;) {
        // The square walk leaves its last nodes unwalked: with 5 nodes and a skipAmount of 2 it
        // walks 3, then finds 2 - 2 = 0 and clears the rest.
        if (square && static_cast<int>(Path.size()) - skipAmount <= 0) Path.clear();
        if (Path.empty()) {
            setIdle(0);
            co_return;
        }
        // A copy, so a Path replaced in mid-step leaves the current goal as it is until the
        // arrival.
        NodeRef goal = Path.front();
        LastInDolls = inDolls;
        DirectionSet(goal->position);
        walking::markPlayerCell(position(), goal->position);
        // Both numbers fall by one per pass, so their difference stays the same and the skip is
        // all or nothing. With 5 nodes and a skipAmount of 2 (5 - 2 = 3) two nodes go and 3
        // remain; with 3 nodes (3 - 2 = 1) none goes.
        while (!square && skipAmount > 0 && static_cast<int>(Path.size()) - skipAmount >= 2) {
            // A skipped cell is not walked into: it keeps no mark of the player.
            --skipAmount;
            walking::clearPlayerCell(goal->position);
            Path.erase(Path.begin());
            goal = Path.front();
            LastInDolls = inDolls;
            DirectionSet(goal->position);
            walking::markPlayerCell(position(), goal->position);
        }
        inDolls = walking::inDollPile(goal->position);
        // Started and not awaited, so the jump plays while the player keeps moving into or out of
        // the pile.
        if (inDolls != LastInDolls) startRoutine(PlayJumpAnim());
        while (!walking::reached(transform(), goal->position)) {
            // During a jump Idle belongs to PlayJumpAnim; writing it here would cut the jump
            // short.
            if (!Jumping) setIdle(!square && Run ? 2 : 1);
            co_await engine::nextPhysicsStep();
            // The goal's cell decides the pace: with MoveSpeed 3 the player enters a pile at 2.1
            // and leaves it at 3.
            transform().setPosition(
                walking::stepTowards(position(), goal->position, MoveSpeed * (inDolls ? 0.7f : 1)));
            PositionCache = goal->position;
        }
        arrive(goal->position);
        // Read only on arrival, so a stopped player stands on a cell centre and not between two
        // cells.
        if (Stop) {
            setIdle(0);
            co_return;
        }
    }
}

// The step under way still finishes at its old goal. When no path is found Path is empty, and the
// walk ends at that arrival.
void Player_Second::ChangeTargerPosition(Vec3 TargetPosition) {
    Path = AStar::GetPath(position(), TargetPosition, true);
    pathReplaced_ = Moving;
}

void Player_Second::ChangeToCurrentPos() {
    ChangeTargerPosition(Correction(position()));
}

void Player_Second::ChangeTargerPosition2(Vec3 TargetPosition) {
    // This also halts fades and a pending doll-pile hide, as they are routines of this component.
    stopAllRoutines();
    // The halted walk never reaches its own clean-up, and Move would refuse while Moving is set.
    Stop = false;
    Moving = false;
    startRoutine(Move(TargetPosition, 0));
}

engine::Routine Player_Second::StopAction2() {
    return walking::stopThenWalkToPointer(this, [this](Vec3 point) { startRoutine(Move(point, 0)); });
}

void Player_Second::StopAction2_Direct() {
    startRoutine(StopAction2());
}

void Player_Second::DirectionSet(Vec3 Goal) {
    engine::Animator* a = anim();
    if (!a || !a->gameObject().activeInHierarchy()) return;
    if (const std::optional<int> f = walking::facing(position(), Goal)) a->setFloat("Direction", *f);
}

// On a tie any direction counts as right; otherwise a missing animator gives false.
bool Player_Second::CheckDirection(Vec3 Goal) {
    const std::optional<int> f = walking::facing(position(), Goal);
    return !f || (anim() && anim()->getFloat("Direction") == *f);
}

void Player_Second::ChangeType(int type) {
    if (engine::Animator* a = anim()) a->setFloat("Type", static_cast<float>(type));
}

void Player_Second::setRenderers(bool shown) {
    if (engine::SpriteRenderer* s = SelfSpriteRender()) s->setEnabled(shown);
    if (engine::SpriteRenderer* s = Shadow()) s->setEnabled(shown);
}

engine::Routine Player_Second::PlayJumpAnim() {
    setIdle(2);
    Jumping = true;
    // LastInDolls tells the way of the jump: out of a pile the player shows at once, into one it
    // hides after 0.25 seconds.
    if (LastInDolls) {
        setRenderers(true);
        co_return;
    }
    co_await walking::afterPhysicsSeconds(0.25f, [this] { setRenderers(false); });
}

void Player_Second::JumpAnimEnd() {
    setRenderers(true);
    setIdle(0);
    // From here walkNodes sets Idle again at its next step, if a walk is still on.
    Jumping = false;
}

void Player_Second::PlayAudio(std::string name) {
    if (name == "Walking Sound" && inDolls) return;
    // The name is taken by value because a number is appended, as in "Gear Running Sound 2".
    if (name == "Gear Running Sound") name += " " + std::to_string(Random::Range(1, 4));
    if (audioPlayer) audioPlayer->PlayAudio(name);
}

void Player_Second::FadeOutAudio(const std::string& name, float reachTime) {
    if (audioPlayer) audioPlayer->FadeOutAudio(name, reachTime);
}

void Player_Second::CrossFadeAlpha(float fadeToValue, float fadeTime) {
    CrossFade_Alpha(SelfSpriteRender(), fadeToValue, fadeTime);
    CrossFade_Alpha(Shadow(), fadeToValue, fadeTime);
}

// The final true makes a fade time of zero set the alpha at the next physics step.
void Player_Second::CrossFade_Alpha(engine::SpriteRenderer* renderer, float to, float fadetime) {
    startRoutine(walking::fadeAlpha(renderer, to, fadetime, true));
}

// Expects no walk in progress, since two would share Path, Moving and Stop.
engine::Routine Player_Second::SquareMove(Vec3 TargetPosition, int SkipAmount) {
    if (DataManager::playData.IsPc) co_return;
    Moving = true;
    pathReplaced_ = false;
    Path = AStar::GetPath_Student(position(), TargetPosition, true);
    if (!Path.empty()) {
        co_await walkNodes(SkipAmount, true);
        setIdle(0);
    }
    Stop = false;
    Moving = false;
}

engine::Routine Player_Second::TwoPointMove(Vec3 FirstTargetPosition, Vec3 SecondTargetPosition,
                                            int SpikAmount) {
    if (DataManager::playData.IsPc) co_return;
    Moving = true;
    pathReplaced_ = false;
    Path = AStar::GetPath(position(), FirstTargetPosition, true);
    // Without a path to the first point the straight walk to the second is dropped too.
    if (Path.empty()) {
        Moving = false;
        co_return;
    }
    setIdle(1);
    while (!Path.empty()) {
        const NodeRef goal = Path.front();
        DirectionSet(goal->position);
        walking::markPlayerCell(position(), goal->position);
        // With 5 nodes and a SpikAmount of 2, three are walked before the straight part begins.
        if (static_cast<int>(Path.size()) <= SpikAmount) {
            Path.clear();
            break;
        }
        while (!walking::reached(transform(), goal->position)) {
            co_await engine::nextPhysicsStep();
            transform().setPosition(
                walking::stepTowards(position(), goal->position, MoveSpeed * (inDolls ? 0.7f : 1)));
            PositionCache = goal->position;
        }
        arrive(goal->position);
        co_await engine::nextPhysicsStep();
    }
    // This part ignores the grid: no cell is marked, PositionCache keeps the last node, piles do
    // not slow it, and the player ends on the exact point given.
    while (!walking::reached(transform(), SecondTargetPosition)) {
        co_await engine::nextPhysicsStep();
        transform().setPosition(walking::stepTowards(position(), SecondTargetPosition, MoveSpeed));
        DirectionSet(SecondTargetPosition);
    }
    setIdle(0);
    Moving = false;
}

void Player_Second::reflect(engine::TypeBuilder<Player_Second>& t) {
    // The strings are the registered names, separate from the C++ identifiers; anything that looks
    // a member up by name depends on them.
    t.field("MoveSpeed", &Player_Second::MoveSpeed)
        .field("ClickTip", &Player_Second::ClickTip)
        .field("ZTip", &Player_Second::ZTip)
        .field("audioPlayer", &Player_Second::audioPlayer)
        .field("Run", &Player_Second::Run)
        .field("NoClickTip", &Player_Second::NoClickTip)
        .field("AnimPlaying", &Player_Second::AnimPlaying)
        .method("ChangeToCurrentPos", &Player_Second::ChangeToCurrentPos)
        .method("StopAction2_Direct", &Player_Second::StopAction2_Direct)
        .method("ChangeType", &Player_Second::ChangeType)
        .method("PlayJumpAnim", &Player_Second::PlayJumpAnim)
        .method("JumpAnimEnd", &Player_Second::JumpAnimEnd)
        .method("PlayAudio", &Player_Second::PlayAudio);
}

ENGINE_REGISTER_COMPONENT(Player_Second)

void PlayerTrigger::reflect(engine::TypeBuilder<PlayerTrigger>& t) {
    t.field("player", &PlayerTrigger::player).field("player_s", &PlayerTrigger::player_s);
}

ENGINE_REGISTER_COMPONENT(PlayerTrigger)
