// The spider's room: the count of its dialogues, the classmate's thanks and fade, the teacher's talk and the
// run off to the chase.
#include "game/chapter1/spider/teacher_talk.h"

#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/engine.h"
#include "game/chapter1/spider/clip_end.h"
#include "game/foundation/boot/fade.h"
#include "game/foundation/story/dialogue_steps.h"
#include "game/foundation/story/game_main.h"
#include "game/foundation/util/where.h"

namespace {
constexpr float kRunSpeed = 5;    // cells a second, to the left
constexpr float kRunOffFade = 1;  // seconds of the fade to the chase once the player runs
constexpr int kThanksAt = 2;      // the cocoon's line is the scene's second dialogue
constexpr int kTalkAt = 3;        // and the teacher's talk its third
}  // namespace

void TeacherTalk::start() {
    if (!student) engine::log::error("{0}: no classmate to thank the player", where(*this));
}

void TeacherTalk::TeacherTalkTrigger() {
    if (Talked) return;
    Talked = true;
    if (const engine::Handle<GameMain> hub = GameMain::instance()) hub->ObjDialogSet("1-5主角-老師對話");
    if (Teacher) Teacher->play("Talk");
}

engine::Routine TeacherTalk::Thanks() {
    co_await story::playDialogue("1-5同學道謝");
    thanksDone_ = true;
}

bool TeacherTalk::studentGone() {
    auto* sprite = student ? student->getComponent<engine::SpriteRenderer>() : nullptr;
    if (!sprite || sprite->color.a == 0) return true;
    const auto* anim = student->getComponent<engine::Animator>();
    if (!ch1::clipRanOut(anim)) return false;
    if (!fadeLogged_) {
        fadeLogged_ = true;
        engine::log::warning(
            "{0}: the classmate's fade \"{1}\" ended at alpha {2}; the teacher speaks anyway", where(*this),
            anim->currentStateInfo(0).name, sprite->color.a);
    }
    return true;
}

void TeacherTalk::update() {
    const engine::Handle<GameMain> hub = GameMain::instance();
    const bool charting = hub && hub->charting;

    // One count per dialogue: the rise of `charting`. The thanks stands in for the second dialogue: a rise
    // from its asking to its end is not counted (the hub may not even fall silent in a frame between).
    if (charting && one) {
        one = false;
        if (!thanksAsked_ || thanksDone_) SayInt += 1;
    }
    if (!charting) one = true;

    if (SayInt == kThanksAt && student && student->activeInHierarchy() && one2) {
        one2 = false;
        thanksAsked_ = true;
        startRoutine(Thanks());
    }

    if (!charting && SayInt == kThanksAt && (!thanksAsked_ || thanksDone_) && student) {
        if (auto* anim = student->getComponent<engine::Animator>()) anim->setEnabled(true);
        student->transform().setLocalScale({0.45f, 0.45f, 0.45f});
        if (!Talked && studentGone()) TeacherTalkTrigger();
    }

    if (SayInt == kTalkAt && Player) Player->setInt("Direction", 0);

    if (!Cocoon && Talked && !charting && SayInt == kTalkAt && Player) {
        engine::Transform* body = Player->transform().parent();
        if (!body) return;
        const float step = kRunSpeed * engine::Engine::current().time().deltaTime();
        body->setLocalPosition(body->localPosition() + engine::Vec3{-step, 0, 0});
        Player->setInt("Direction", 2);
        Player->setBool("Run", true);
        Player->setBool("Idle", false);
        if (!leaving_) {
            leaving_ = true;
            if (const engine::Handle<Fade> fade = Fade::instance()) fade->FadeOutToNextLevel(kRunOffFade);
        }
    }
}

void TeacherTalk::reflect(engine::TypeBuilder<TeacherTalk>& t) {
    t.field("Cocoon", &TeacherTalk::Cocoon)
        .field("student", &TeacherTalk::student)
        .field("Player", &TeacherTalk::Player)
        .field("Teacher", &TeacherTalk::Teacher)
        .field("Talked", &TeacherTalk::Talked)
        .field("one", &TeacherTalk::one)
        .field("one2", &TeacherTalk::one2)
        .field("SayInt", &TeacherTalk::SayInt);
    t.method("TeacherTalkTrigger", &TeacherTalk::TeacherTalkTrigger);
}

ENGINE_REGISTER_COMPONENT(TeacherTalk)
