// Sleeping children: choosing the grab point, gripping and letting go on a press, the arrows, and the fat
// boy's scripted pull.
#include "game/exploration/interact/sleep_child.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/runtime/engine.h"
#include "game/exploration/interact/grip_axes.h"
#include "game/exploration/path/astar.h"
#include "game/exploration/player/player_n.h"
#include "game/exploration/player/walking.h"
#include "game/foundation/journal/note_button.h"
#include "game/foundation/story/game_main.h"
#include "game/foundation/util/where.h"

using engine::Vec3;

namespace {
// How far the player stands from its cell's centre towards a gripped object.
constexpr float kLean = 0.335f;
// The fat boy's two columns, where the scenes put him.
constexpr float kFatBoyLeft = 5.5f, kFatBoyRight = 6.5f;

bool column(float x, float at) {
    return std::abs(x - at) < 1e-4f;
}
}  // namespace

// Children 2 and 3 carry the arrows of the +up and -up ends, so their order in the scene matters.
// A missing one is logged and stays null, and later code skips it.
void SleepChild::start() {
    for (int i = 0; i < 2; ++i) {
        const int index = i + 2;
        engine::Transform* holder = index < transform().childCount() ? transform().child(index) : nullptr;
        Arrows[i] = holder ? holder->gameObject().getComponent<engine::SpriteRenderer>() : nullptr;
        if (!Arrows[i])
            engine::log::error("{0}: child {1} should carry the arrow of its {2} end", where(*this), index,
                               i == 0 ? "+up" : "-up");
    }
    if (!player) player = engine::Engine::current().findObjectOfType<Player_n>();
    if (!player) engine::log::error("{0}: there is no chapter-1 player to grip it", where(*this));
}

// Closes arrows left open on a child that is not held, once the button is up. Testing first that
// one is enabled keeps CloseArrow from resetting the player's sorting layer and the arrow offsets
// at each physics step.
void SleepChild::fixedUpdate() {
    Player_n* p = player.get();
    if (!p || transform().parent() == &p->transform() || engine::Input::getMouseButton(0)) return;
    if ((arrow(0) && arrow(0)->enabled()) || (arrow(1) && arrow(1)->enabled())) CloseArrow();
}

void SleepChild::onMouseDown() {
    Select();
}

void SleepChild::OpenArrow() {
    for (int i = 0; i < 2; ++i)
        if (engine::SpriteRenderer* a = arrow(i)) a->setEnabled(true);
}

// Also undoes what Select did: the player's sorting layer returns from "Fix" and the near arrow's
// extra offset is dropped. The fat boy gets no such offset, so his arrows keep their places.
void SleepChild::CloseArrow() {
    if (Player_n* p = player.get())
        if (engine::SpriteRenderer* sprite = p->SelfSpriteRender()) sprite->sortingLayerName = "Default";
    for (int i = 0; i < 2; ++i)
        if (engine::SpriteRenderer* a = arrow(i)) a->setEnabled(false);
    if (!grip::isFatBoy(gameObject())) setArrowPositions();
}

void SleepChild::setArrowPositions() {
    const float end = grip::isWide(gameObject()) ? 2.0f : 1.25f;
    if (engine::SpriteRenderer* a = arrow(0)) a->transform().setLocalPosition({0, end, 0});
    if (engine::SpriteRenderer* a = arrow(1)) a->transform().setLocalPosition({0, -end, 0});
}

// Finds the grab point at the end that faces the press. The direction to the press is stretched
// far out and clamped to a thin box along the object, which lands on an end. For an unrotated
// child at (3.5, 4) pressed straight above, s is -1, the box runs from y 2.5 to 5.5 and q.y is
// 5.5; b is then 1, so the result lies 0.335 below the cell's centre, towards the child.
Vec3 SleepChild::ClickSidePoint(Vec3 mosPosition) const {
    const engine::Transform& t = transform();
    const Vec3 at = t.position();
    const Vec3 u = grip::whole(t.up()), r = grip::whole(t.right());
    const float c = grip::halfLength(gameObject());
    const float s = grip::sign(grip::viewRotation(t) - 1);  // -1 unrotated, +1 turned
    const Vec3 g = grip::unitBetween(at, mosPosition);
    const Vec3 far = g * 1000;
    const Vec3 A = at - u * c + r * (s / 2.1f), B = at + u * c - r * (s / 2.1f);
    const Vec3 q{engine::clamp(far.x, A.x, B.x), engine::clamp(far.y, A.y, B.y), far.z};
    const float a = s > 0 ? grip::sign(g.x) : 0, b = s < 0 ? grip::sign(g.y) : 0;
    return Player_n::Correction(q) - u * (kLean * (a + b));
}

// Candidates 0 and 1 lie at the -up end, 2 and 3 at the +up end; Select relies on this numbering
// to tell the ends apart. Starting num2 at -2 makes the first one count whatever lastnumCatch held
// from an earlier call. A tie keeps the earlier one: counts 5, 5, 3, 3 leave num2 at 2.
void SleepChild::ChooseGrabPoint(Vec3 playerPosition) {
    const engine::Transform& t = transform();
    const Vec3 at = t.position();
    const Vec3 u = grip::whole(t.up()), r = grip::whole(t.right());
    const float c = grip::halfLength(gameObject());
    num2 = -2;
    int n = 0;
    for (const float i : {-1.0f, 1.0f}) {
        for (const float k : {-1.0f, 1.0f}) {
            CatchPoistion[n] = at + u * (c * i) + r * (k / 10);
            const int count = AStar::PathCount(playerPosition, CatchPoistion[n]);
            if (count < lastnumCatch || num2 == -2) {
                // The point leans towards the object's centre: at the -up end i is -1, so the
                // shift is +0.335 along up.
                CatchPoistion[n] = Player_n::Correction(CatchPoistion[n]) - u * (kLean * i);
                lastnumCatch = count;
                num2 = n;
            }
            ++n;
        }
    }
}

// Only switches arrows off, so OpenArrow has to run first. For an upright child at (3.5, 4) with
// the player below, d is (0, 1): the far probe is at (3.5, 5.5) and the near one at (3.5, 1.5),
// one cell behind the player. A wide object is probed in both columns, and one blocked column is
// enough to hide the arrow.
void SleepChild::HideBlockedArrows(Vec3 d, Vec3 e) {
    const engine::Transform& t = transform();
    const Vec3 at = t.position();
    const Vec3 u = grip::whole(t.up()), r = grip::whole(t.right());
    const float c = grip::halfLength(gameObject());
    const bool wide = grip::isWide(gameObject());
    for (const float j : {-1.0f, 1.0f}) {
        for (const float i : {-1.0f, 1.0f}) {
            // The far end's cell beyond it; the near end's cell behind the player (for "2x3Boy" in the other
            // column the cell beside the player).
            Vec3 o = u * i == d ? Vec3{} : d;
            const Vec3 side = wide ? r * (j / -2) : Vec3{};
            if (o != Vec3{} && r * j == -e) o = {};
            if (grip::solidAt(at - o + side + u * (i * c), {"Player"}))
                if (engine::SpriteRenderer* a = arrow(i < 0 ? 1 : 0)) a->setEnabled(false);
        }
    }
}

void SleepChild::Select() {
    Player_n* p = player.get();
    if (!p) return;
    const engine::Handle<NoteButton> journal = NoteButton::current();
    if (p->AnimPlaying || walking::dialogueRuns() || p->P_Moving() || (journal && journal->isOpen)) return;
    AStar::ReSetNode();
    const Vec3 at = transform().position();
    const std::optional<Vec3> pointer = walking::pointerWorldPoint();
    MosPosition = (pointer ? *pointer : at) + Vec3{0, 0, 10};
    const Vec3 clickSide = ClickSidePoint(MosPosition);
    const Vec3 from = p->transform().position();
    ChooseGrabPoint(from);
    const bool fatBoy = grip::isFatBoy(gameObject());

    if (engine::GameObject* gripped = p->P_DraggedChild()) {
        if (gripped == &gameObject()) {
            p->PutDownChild();
            p->startRoutine(p->BackOrigin());
            return;
        }
        // Another object is let go first, so that nothing it does afterwards ends the walk started below.
        p->PutDownChild();
        // With another object just let go, a press above the fat boy starts his pull at once;
        // Putting keeps a second pull from starting during the first.
        if (fatBoy && clickSide.y > at.y && !Putting) {
            startRoutine(PutDieFatBoy(clickSide));
            return;  // one press starts one sequence and no grab walk besides
        }
    }
    const Vec3 goal = CatchPoistion[num2];
    if (AStar::PathCount(from, goal) == AStar::kNoPath) {
        p->startRoutine(p->BackOrigin());
        return;
    }
    // At his +up end the fat boy gets the scripted pull; at the other end he takes the ordinary
    // grip, and DragMove then moves him only up.
    if (fatBoy && num2 >= 2) {
        startRoutine(PutDieFatBoy(goal));
        return;
    }
    p->startRoutine(p->MoveToDrag(&gameObject(), goal, AStar::GetPath(from, goal, true)));
    if (fatBoy) return;
    // The arrow on the player's side sits one cell further out while the player stands at that end.
    if (num2 <= 1) {
        // A relative shift, from -1.25 to -2.25 for an ordinary child, so CloseArrow has to
        // restore the base position before another selection.
        if (engine::SpriteRenderer* a = arrow(1))
            a->transform().setLocalPosition(a->transform().localPosition() + Vec3{0, -1, 0});
    } else {
        if (engine::SpriteRenderer* a = arrow(0))
            a->transform().setLocalPosition(a->transform().localPosition() + Vec3{0, 1, 0});
        if (engine::SpriteRenderer* sprite = p->SelfSpriteRender()) sprite->sortingLayerName = "Fix";
    }
}

// Runs the fat boy's pull: walk, pose, spoken line, release. A Pos.x of 5.5 while the player
// stands to the right of him becomes 6.5, so that the player keeps to its own side.
engine::Routine SleepChild::PutDieFatBoy(Vec3 Pos) {
    const engine::Handle<Player_n> p = player;
    if (!p) co_return;
    // Gripping parents him to the player, so he moves with it; his place is kept here and restored
    // after each nudge.
    const Vec3 home = transform().position();
    const Vec3 cell = Player_n::Correction(p->transform().position());
    p->AnimPlaying = true;
    Putting = true;
    // He is pulled from the column on the player's side.
    if (column(Pos.x, kFatBoyLeft) && p->transform().position().x > home.x)
        Pos.x = kFatBoyRight;
    else if (column(Pos.x, kFatBoyRight) && p->transform().position().x < home.x)
        Pos.x = kFatBoyLeft;
    if (p->P_Moving())
        p->ChangeTargerPosition(Pos);
    else
        p->startRoutine(
            p->MoveToDrag(&gameObject(), Pos, AStar::GetPath(p->transform().position(), Pos, false)));
    while (p && p->P_Moving()) co_await engine::endOfFrame();
    if (!p) co_return;

    auto moved = [&] { return Player_n::Correction(p->transform().position()) != cell; };
    // The player is nudged down only if the walk brought it to another cell, and the same test
    // lifts it again after the line.
    if (moved()) p->transform().translate({0, -0.25f, 0});
    transform().setPosition(home);
    // The player's pose: frozen pulling downwards during the line, idle again after it.
    auto pose = [&p](bool pulling) {
        engine::Animator* a = p ? p->Anim() : nullptr;
        if (!a) return;
        a->speed = pulling ? 0 : 1;
        a->setBool("Idle", !pulling);
        a->setBool("Drag", pulling);
        a->setBool("Move", false);
        if (!pulling) return;
        a->setInt("Direction", 3);
        // Played from its beginning with the speed at 0, the clip holds as a still pose.
        a->play("DragDown", 0, 0);
    };
    pose(true);
    const engine::Handle<GameMain> hub = GameMain::instance();
    if (hub) {
        hub->ObjDialogSet("初拉胖同學");
        auto silent = [hub] { return hub && !hub->charting; };
        auto talking = [hub] { return hub && hub->charting; };
        co_await engine::physicsStepsWhile(silent);
        co_await engine::physicsStepsWhile(talking);
    } else {
        engine::log::error("{0}: no dialogue hub to say \"初拉胖同學\"", where(*this));
    }
    // The player may have been destroyed during the dialogue, so the handle is tested again before
    // use.
    if (!p) co_return;

    if (moved()) p->transform().translate({0, 0.25f, 0});
    transform().setPosition(home);
    pose(false);
    p->AnimPlaying = false;
    Putting = false;
    // He is let go after his place has been restored. PutDownChild returns at once if the walk
    // ended without a grip.
    p->PutDownChild();
    p->startRoutine(p->BackOrigin());
}

void SleepChild::reflect(engine::TypeBuilder<SleepChild>& t) {
    t.field("player", &SleepChild::player)
        .method("OpenArrow", &SleepChild::OpenArrow)
        .method("CloseArrow", &SleepChild::CloseArrow);
}

ENGINE_REGISTER_COMPONENT(SleepChild)
