// The stone button, the clock with its keyhole, and the fat boy who weighs the button down.
#include "game/chapter1/woodpecker/clock_mechanism.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/physics/physics.h"
#include "engine/runtime/engine.h"
#include "game/chapter1/steps/scene_steps.h"
#include "game/exploration/camera/player_camera.h"
#include "game/exploration/interact/sleep_child.h"
#include "game/exploration/player/player_n.h"
#include "game/foundation/boot/fade.h"
#include "game/foundation/story/dialogue_steps.h"
#include "game/foundation/story/game_main.h"
#include "game/foundation/util/where.h"

using engine::Vec3;

namespace {

// The mechanism shows a new state, and what the clock does about it ("none" once it has broken).
const engine::TraceEvent<2> kClock{"clock", {"status", "pointer"}};

// The kinds of object that make the button sound and move. This is wider than what raises the
// keyhole: an "Obj" is heard but leaves the keyhole where it is.
bool counted(const std::string& tag) {
    return tag == "Player" || tag == "PushObj" || tag == "Obj";
}

}  // namespace

// ---- KeyHole ------------------------------------------------------------------------------------------

void KeyHole::start() {
    anim = getComponent<engine::Animator>();
    if (!anim)
        engine::log::error("{0}: the keyhole has no animator, so it neither rises nor sinks", where(*this));
    if (!player)
        engine::log::error("{0}: no player is set, so a tap on the keyhole does nothing", where(*this));
}

// StoneButton writes status and this polls it; status2 keeps the last state shown, so each change
// plays once. Changes made between two updates collapse into the last one.
void KeyHole::update() {
    // Drawn at 20 only while the keyhole is up and the player stands behind it; otherwise at 1.
    if (engine::SpriteRenderer* sprite = getComponent<engine::SpriteRenderer>())
        sprite->sortingOrder = Behindthis && transform().localPosition().y > kRisenY ? 20 : 1;
    if (status == Status::First || status == Status::Start || status == status2) return;
    static constexpr const char* kStates[] = {"Up", "Down", "HalfUp", "HalfDown"};
    // The array is indexed by the enum's value, so Up, Down, HalfUp and HalfDown must keep the
    // values 0 to 3. First and Start have no name here and have already returned above.
    const char* shown = kStates[static_cast<int>(status)];
    if (anim) anim->play(shown);
    status2 = status;
    const char* pointer = "none";
    // After the break the keyhole still moves but the clock no longer answers. For example,
    // HalfUp, HalfDown, Up, Down give the pointers "Half", "HalfToZero", "FatBoy" and "none".
    if (!ClockBreak) {
        if (status == Status::HalfUp || status == Status::HalfDown) {
            pointer = status == Status::HalfUp ? "Half" : "HalfToZero";
            pointerTurns(PointerTurn);
        } else {  // Up or Down: the fat boy's weight breaks the clock
            pointer = "FatBoy";
            pointerTurns(FatEffect);
            ClockBreak = true;
        }
        if (Clock) Clock->play(pointer);
    }
    if (engine::trace::active()) kClock.emit(shown, pointer);
}

void KeyHole::pointerTurns(const engine::AudioClipRef& clip) {
    if (engine::AudioSource* source = getComponent<engine::AudioSource>(); source && clip)
        source->playOneShot(clip);
}

// Repeated on each step of contact because the player can walk around the keyhole without leaving
// the trigger. A larger y than Center counts as behind: with Center at 3, a player at 3.5 is
// behind and one at 2.5 is not.
void KeyHole::onTriggerStay2D(engine::Collider2D& other) {
    if (other.gameObject().compareTag("Player") && player)
        Behindthis = player->transform().localPosition().y > Center.y;
}

void KeyHole::onTriggerExit2D(engine::Collider2D& other) {
    if (other.gameObject().compareTag("Player")) Behindthis = false;
}

// Up is needed, so a keyhole that is only half risen under the player or a child ignores the tap.
void KeyHole::onMouseDown() {
    // The chapter's click guard, which also keeps a push in progress from being cut short.
    if (status != Status::Up || ch1::clickRefused(player.get(), trigger)) return;
    startRoutine(Triggggger());
}

engine::Routine KeyHole::Triggggger() {
    // Used untested until the first wait, so a missing player has to be turned away in
    // onMouseDown.
    const engine::Handle<Player_n> p = player;
    if (p->P_IsDragging()) p->PutDownChild();
    trigger = true;
    p->AnimPlaying = true;
    ch1::closeJournal();
    // A walk already under way is ended first, so that it does not run against the walk to
    // kStandPoint.
    if (p->P_Moving()) {
        p->ChangeToCurrentPos();
        co_await ch1::untilStill(p);
    }
    // A player who already stands near enough is only turned around, not walked.
    if (p && Vec3::distance(p->transform().position(), kStandPoint) > kNearEnough) {
        p->Move(kStandPoint, true);
        // A walk that ends elsewhere (the way there blocked) is said in the log, and the question comes all
        // the same.
        co_await ch1::arrive(p, kStandPoint, where(*this));
        co_await ch1::untilStill(p);
        co_await engine::nextPhysicsStep();
    }
    if (p) p->DirectionSet(transform().position());
    co_await engine::seconds(0.1);
    co_await story::playDialogue("啄木鳥娃娃");
    co_await story::askQuestion("啄木鳥班結尾 - 呼叫神奇的啄木鳥");
    if (story::answer()) {
        co_await story::playDialogue("啄木鳥娃娃Y");
        if (PlayerCamera* camera = PlayerCamera::onMainCamera())
            camera->CameraShake(10, 0.025f, kBlackboardView);
        if (BlackBoard) BlackBoard->play("Open");
        if (AllWoods)
            for (engine::Transform* wood : AllWoods->transform().children())
                if (auto* a = wood->gameObject().getComponent<engine::Animator>())
                    a->setBool("Trigger", true);
        // Time for the shake, the blackboard and the woods to be seen before the screen fades.
        co_await engine::seconds(4.3);
        // The player stays locked, the journal closed and the keyhole busy into the next scene.
        if (engine::Handle<Fade> fade = Fade::instance()) fade->FadeOutToNextLevel(1);
        co_return;
    }
    // The keyhole stays Up after a no, so the player can tap it and be asked again.
    co_await story::playDialogue("啄木鳥娃娃N");
    ch1::bringJournalBack();
    trigger = false;
    if (p) p->AnimPlaying = false;
}

void KeyHole::reflect(engine::TypeBuilder<KeyHole>& t) {
    // The base's fields are registered along with the keyhole's own.
    t.base<KeyHoleStatus>()
        .field("Center", &KeyHole::Center)
        .field("AllWoods", &KeyHole::AllWoods)
        .field("player", &KeyHole::player)
        .field("Clock", &KeyHole::Clock)
        .field("BlackBoard", &KeyHole::BlackBoard)
        .field("PointerTurn", &KeyHole::PointerTurn)
        .field("FatEffect", &KeyHole::FatEffect);
}

ENGINE_REGISTER_COMPONENT(KeyHole)

// ---- StoneButton --------------------------------------------------------------------------------------

Player_n* StoneButton::controller() const {
    return player ? player->getComponent<Player_n>() : nullptr;
}

void StoneButton::start() {
    anim = getComponent<engine::Animator>();
    if (!KeyHole) engine::log::error("{0}: no keyhole is set, so the button moves nothing", where(*this));
    // The player comes into the class facing up.
    if (player && player->transform().childCount() > 0)
        if (auto* a = player->transform().child(0)->gameObject().getComponent<engine::Animator>())
            a->setInt("Direction", 1);
}

// An ignored contact does not even arm the button. The last test drops a child object of the
// player that is itself tagged "Player", so that one player is not counted twice.
bool StoneButton::ignored(const engine::GameObject& other) const {
    if (other.compareTag("PlayerTrigger") || other.name == "WoodFixPlayerPosition") return true;
    const engine::Transform* parent = other.transform().parent();
    return other.compareTag("Player") && player && parent == &player->transform();
}

void StoneButton::sound(const char* state) {
    if (engine::AudioSource* source = getComponent<engine::AudioSource>()) source->play();
    if (anim) anim->play(state);
}

// The keyhole is moved before First is set, so the arming contact can neither raise it nor make a
// sound. After that, a "PushObj" gives HalfUp and "Down", while an object named "FatBoy" and
// tagged "Player" gives only "Down": his full rise comes from MechanismStartWorking.
void StoneButton::onTriggerEnter2D(engine::Collider2D& other) {
    const engine::GameObject& o = other.gameObject();
    if (working_ || ignored(o)) return;
    const bool presses = o.compareTag("PushObj") || (o.compareTag("Player") && o.name != "FatBoy");
    if (First && presses && KeyHole) KeyHole->status = Status::HalfUp;
    if (!First)
        First = true;  // the first contact after the start, of whatever kind, only arms the button
    else if (counted(o.tag))
        sound("Down");
}

// Needs no arming, and whatever is not ignored lowers the keyhole: Start and HalfUp become
// HalfDown, Up becomes Down, and the other states stay. The keyhole's own collider leaving the
// button does not count.
void StoneButton::onTriggerExit2D(engine::Collider2D& other) {
    const engine::GameObject& o = other.gameObject();
    if (working_ || ignored(o)) return;
    if (KeyHole && &o != &KeyHole->gameObject()) {
        if (KeyHole->status == Status::HalfUp || KeyHole->status == Status::Start)
            KeyHole->status = Status::HalfDown;
        else if (KeyHole->status == Status::Up)
            KeyHole->status = Status::Down;
    }
    if (counted(o.tag)) sound("Up");
}

// Called by the fat boy once he is far enough onto the button. Later calls return at once, and
// since working_ also silences the exits, nothing here lowers the keyhole again and it stays open
// to taps.
void StoneButton::MechanismStartWorking() {
    if (working_) return;
    if (KeyHole) KeyHole->status = Status::Up;
    sound("Down");
    if (const engine::Handle<GameMain> hub = GameMain::instance()) hub->ObjDialogSet("機關啟動");
    if (PlayerCamera* camera = PlayerCamera::onMainCamera()) camera->setEnabled(true);
    // The component goes at the frame's end; until then no contact counts either.
    working_ = true;
    engine::Engine::current().destroy(this);
}

void StoneButton::onMouseDown() {
    Player_n* p = controller();
    if (working_ || !p || p->AnimPlaying || p->P_IsDragging()) return;
    // Already on the button, so there is nowhere to walk.
    if (engine::nearlyEqual(player->transform().position(), transform().position())) return;
    startRoutine(MoveToButton());
}

engine::Routine StoneButton::MoveToButton() {
    const engine::Handle<Player_n> p = controller();
    p->StopAction();
    // Each tap's walk waits for the walk before it to end, so that one walk moves the player at a time.
    co_await ch1::untilStill(p);
    // Tested again because the player may have gone, or taken hold of a child, during the wait.
    if (!p || p->P_IsDragging()) co_return;
    // Lifts the StopAction from above and has to come before the new walk is ordered.
    p->ResumeAction();
    p->Move(transform().position(), true);
}

void StoneButton::reflect(engine::TypeBuilder<StoneButton>& t) {
    t.field("KeyHole", &StoneButton::KeyHole)
        .field("player", &StoneButton::player)
        .method("MechanismStartWorking", &StoneButton::MechanismStartWorking);
}

ENGINE_REGISTER_COMPONENT(StoneButton)

// ---- TriggerFatBoy ------------------------------------------------------------------------------------

void TriggerFatBoy::update() {
    // Whoever stands lower is drawn in front: a boy at y 2 gets 12 with the player at y 3, and 9
    // with the player at y 2 or below.
    if (fatBoySpriteRenderer && player)
        fatBoySpriteRenderer->sortingOrder =
            transform().position().y < player->transform().position().y ? 12 : 9;
}

void TriggerFatBoy::onTriggerEnter2D(engine::Collider2D& other) {
    onTheButton(other);
}

// Contact begins at the button's edge, where he may still be below kOnTheButtonY; the test is
// therefore repeated while he is pushed further on.
void TriggerFatBoy::onTriggerStay2D(engine::Collider2D& other) {
    onTheButton(other);
}

void TriggerFatBoy::onTheButton(const engine::Collider2D& other) {
    if (isTrigger || other.gameObject().name != "Stone Button" || transform().position().y < kOnTheButtonY)
        return;
    // Set before the routine starts, since contact goes on at the following steps and would
    // otherwise start it again.
    isTrigger = true;
    startRoutine(DieFatBoy());
}

engine::Routine TriggerFatBoy::DieFatBoy() {
    if (stoneButton)
        stoneButton->MechanismStartWorking();
    else
        engine::log::error("{0}: no stone button is set, so the mechanism does not start", where(*this));
    const engine::Handle<Player_n> p = player;
    if (p) {
        // The push that brought him here is cut short where it is. A routine stopped mid-walk never clears
        // the walk's flags, so they are cleared here: the player walks again once released.
        p->stopAllRoutines();
        p->PutDownChild();
        p->Moving = false;
        p->ResumeAction();
        p->AnimStatePlay("Idle");
        p->AnimPlaying = true;
    }
    co_await engine::seconds(kLockSeconds);
    // The handle is tested again because the player may have gone during the lock.
    if (p) p->AnimPlaying = false;
    // Only the SleepChild component goes; the boy's object stays, and with it the draw order kept
    // by update().
    if (SleepChild* child = getComponent<SleepChild>()) engine::Engine::current().destroy(child);
}

void TriggerFatBoy::reflect(engine::TypeBuilder<TriggerFatBoy>& t) {
    t.field("player", &TriggerFatBoy::player)
        .field("stoneButton", &TriggerFatBoy::stoneButton)
        .field("fatBoySpriteRenderer", &TriggerFatBoy::fatBoySpriteRenderer);
}

ENGINE_REGISTER_COMPONENT(TriggerFatBoy)
