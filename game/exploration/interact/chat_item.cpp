// Examine objects: the bubble, the press and its refusals, and the examine sequence with its table of
// actions.
#include "game/exploration/interact/chat_item.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "game/exploration/player/player_n.h"
#include "game/exploration/player/player_second.h"
#include "game/exploration/player/walking.h"
#include "game/foundation/journal/note_image_text.h"
#include "game/foundation/popup/obj_get_dia.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/story/game_main.h"
#include "game/foundation/util/where.h"

using engine::Vec3;

namespace {
// The bubble's rise was counted per frame at this rate; it now keeps that speed per second.
constexpr float kFramesPerSecond = 60;
}  // namespace

engine::Transform* ChatItem::child() {
    if (!_child && transform().childCount() > 0) _child = &transform().child(0)->gameObject();
    return _child ? &_child->transform() : nullptr;
}

void ChatItem::start() {
    // An easter egg already found does not appear again.
    const auto& items = DataManager::playData.NoteItemList;
    const bool found = std::any_of(items.begin(), items.end(), [&](const NoteItem& item) {
        return item.ItemName == EasterEggSay && item.isFind;
    });
    if (found) {
        engine::Engine::current().destroy(&gameObject());
        return;
    }
    // MoveToPoint walks to this copy, so changing ChatPos after the start has no effect on the
    // walk; a script has to change currentChatPos.
    currentChatPos = ChatPos;
    boxCollider = getComponent<engine::BoxCollider2D>();
    if (boxCollider) colliderScaleCache = {boxCollider->size.x, boxCollider->size.y, 0};
    if (!player && !player_s) engine::log::error("{0}: no player is set to examine it", where(*this));
    if (!anim()) engine::log::error("{0}: it has no animator to show its bubble", where(*this));
    if (!child()) engine::log::error("{0}: it has no bubble as its first child", where(*this));
}

void ChatItem::lateUpdate() {
    if (!boxCollider) return;
    // The clickable area keeps its world size while an animation scales the object; a scale of zero keeps
    // the size it had.
    const float scale = transform().localScale().x;
    if (scale == 0 || !std::isfinite(scale)) return;
    // The cached size is read as the size at scale 1: with a cached width of 2, a scale of 0.5
    // gives 4, and 4 * 0.5 is 2 again. The x scale serves both axes, so the object is expected to
    // scale evenly.
    boxCollider->size = {colliderScaleCache.x / scale, colliderScaleCache.y / scale};
}

void ChatItem::setNear(bool near) {
    if (engine::Animator* a = anim()) a->setBool("Near", near);
}

// The border counts as within reach. With the object at (3, 2), Pos (0, -1) and Distance 1.5 the
// reference point is (3, 1), so a player at (4, 2), about 1.41 away, is in reach.
bool ChatItem::inReach(const engine::Transform& walker) const {
    const Vec3 reference = transform().position() + Pos;
    return engine::Vec2::distance(walker.position().xy(), reference.xy()) <= Distance;
}

// While Trigger is set the bubble is left alone, which is why MoveToPoint clears "Near" itself.
// When both controllers are set, player is the one measured here and player_s is ignored.
void ChatItem::update() {
    if (Trigger) return;
    const engine::Component* walker = player ? static_cast<engine::Component*>(player.get()) : player_s.get();
    if (!walker) return;
    const bool locked = player ? player->AnimPlaying : player_s->AnimPlaying;
    if (locked) {
        setNear(false);
        return;
    }
    if (dontDisplay) setNear(false);
    const bool near = inReach(walker->transform());
    if (near && !isShowed && !dontDisplay) {
        setNear(true);
        if (engine::Transform* bubble = child()) {
            // Scaling by the frame time keeps the pace equal at different frame rates: speed 0.02
            // at 30 frames a second gives 0.02 * 60 / 30 = 0.04, two frames' worth. The rise is
            // not undone here when the player leaves.
            const float step = speed * kFramesPerSecond * engine::Engine::current().time().deltaTime();
            bubble->setLocalPosition(engine::moveTowards(bubble->localPosition(), {0, Yrange, 0}, step));
        }
    } else if (!near || isShowed) {
        setNear(false);
    }
}

// The player is locked before the routine starts and unlocked at the end of MoveToPoint, so a
// second press cannot start another sequence in between. A locked player in reach ends the press,
// while an absent or distant one lets player_s be tried.
void ChatItem::onMouseDown() {
    if (Trigger || walking::pointerOverJournal() || walking::dialogueRuns()) return;
    if (Player_n* p = player.get(); p && inReach(p->transform())) {
        if (p->AnimPlaying) return;
        if (p->P_Moving()) p->ChangeToCurrentPos();
        Trigger = true;
        p->AnimPlaying = true;
        startRoutine(MoveToPoint());
        return;
    }
    if (Player_Second* s = player_s.get(); s && inReach(s->transform()) && !s->AnimPlaying) {
        if (s->Moving) s->ChangeToCurrentPos();
        s->AnimPlaying = true;
        startRoutine(MoveToPoint());
    }
}

engine::Routine ChatItem::sayAndWait(std::string key) {
    const engine::Handle<GameMain> hub = GameMain::instance();
    if (!hub) {
        engine::log::error("{0}: no dialogue hub to say \"{1}\"", where(*this), key);
        co_return;
    }
    hub->ObjDialogSet(key);
    auto silent = [hub] { return hub && !hub->charting; };
    auto talking = [hub] { return hub && hub->charting; };
    // charting may still be false just after the request, so the first wait lasts until the
    // dialogue opens and the second until it closes. Both end if the hub is destroyed. The key
    // must lead to a dialogue, or the first wait goes on.
    co_await engine::physicsStepsWhile(silent);
    co_await engine::physicsStepsWhile(talking);
}

void ChatItem::collect(const std::string& key, bool turnPage) {
    if (const engine::Handle<ObjGetDia> popup = ObjGetDia::instance()) popup->toDo(key);
    if (const engine::Handle<NoteImageText> journal = NoteImageText::instance()) {
        journal->GetObject(key);
        if (turnPage) journal->fixPage();
    } else {
        engine::log::error("{0}: no journal to collect \"{1}\" into", where(*this), key);
    }
}

engine::Routine ChatItem::MoveToPoint() {
    Trigger = true;
    // Fired before the walk point, Say and the flags are read, so a listener can still change them
    // for this run.
    triggerEventWhenClick.invoke(*this);
    setNear(false);
    const bool pc = DataManager::playData.IsPc;
    const Vec3 here = transform().position();
    // With a zero PlayerDirectionSet the player faces the object. Another point is used only in
    // the keyboard scheme; in the touch scheme the facing that the walk left stays.
    auto turn = [&](auto& walker) {
        if (PlayerDirectionSet == Vec3{})
            walker.DirectionSet(here);
        else if (pc)
            walker.DirectionSet(PlayerDirectionSet);
    };
    // The walk to the walk point. Without one the player stays where its walk ended (it has ended by then,
    // so nothing is left to stop: a stop left set would swallow the player's next walk).
    if (const engine::Handle<Player_n> p = player) {
        if (p->P_IsDragging()) p->PutDownChild();
        auto busy = [p] { return p && p->P_Moving(); };
        co_await engine::physicsStepsWhile(busy);
        // The handle is tested again after each wait, because the player may be destroyed while
        // the routine sleeps.
        if (p && currentChatPos != Vec3{}) {
            p->Move(currentChatPos);
            co_await engine::physicsStepsWhile(busy);
        }
        if (p) turn(*p);
    } else if (const engine::Handle<Player_Second> s = player_s) {
        auto busy = [s] { return s && s->Moving; };
        co_await engine::physicsStepsWhile(busy);
        if (s && currentChatPos != Vec3{}) {
            startRoutine(s->Move(currentChatPos, 0));
            co_await engine::physicsStepsWhile(busy);
        }
        if (s) turn(*s);
    }
    co_await engine::seconds(0.1);

    // An easter egg speaks first and is collected even when dontSayDialogue is set. Otherwise that
    // flag skips the pick-up too, and DestroyItem chooses between collecting Say as a journal key,
    // with no dialogue, and speaking it as a dialogue key.
    if (isEasterEgg) {
        if (!dontSayDialogue) co_await sayAndWait(Say);
        collect(EasterEggSay, true);
        if (DestroyItem && Item) engine::Engine::current().destroy(Item.get());
    } else if (!dontSayDialogue) {
        if (DestroyItem) {
            collect(Say, false);
            if (Item)
                engine::Engine::current().destroy(Item.get());
            else
                engine::log::error("{0}: a pick-up without an Item to remove", where(*this));
        } else {
            co_await sayAndWait(Say);
        }
    }
    // Listeners run before the unlock below, so one that sets nextEventIsAnimationPlot still keeps
    // the player locked.
    triggerEvent.invoke(*this);
    // The player is always unlocked here unless a cutscene follows.
    if (!nextEventIsAnimationPlot) {
        if (player) player->AnimPlaying = false;
        if (player_s) player_s->AnimPlaying = false;
    }
    // Without canLoop Trigger stays set, and update and onMouseDown ignore the object until
    // something else clears it.
    if (canLoop) Trigger = false;
}

void ChatItem::reflect(engine::TypeBuilder<ChatItem>& t) {
    t.field("player", &ChatItem::player)
        .field("player_s", &ChatItem::player_s)
        .field("ChatPos", &ChatItem::ChatPos)
        .field("canNotStopMove", &ChatItem::canNotStopMove)
        .field("dontSayDialogue", &ChatItem::dontSayDialogue)
        .field("Say", &ChatItem::Say)
        .field("Distance", &ChatItem::Distance)
        .field("canLoop", &ChatItem::canLoop)
        .field("Pos", &ChatItem::Pos)
        .field("Yrange", &ChatItem::Yrange)
        .field("speed", &ChatItem::speed)
        .field("PlayerDirectionSet", &ChatItem::PlayerDirectionSet)
        .field("isEasterEgg", &ChatItem::isEasterEgg)
        .field("EasterEggSay", &ChatItem::EasterEggSay)
        .field("DestroyItem", &ChatItem::DestroyItem)
        .field("Item", &ChatItem::Item)
        .field("triggerEvent", &ChatItem::triggerEvent)
        .field("triggerEventWhenClick", &ChatItem::triggerEventWhenClick)
        .field("nextEventIsAnimationPlot", &ChatItem::nextEventIsAnimationPlot)
        .field("Trigger", &ChatItem::Trigger)
        .field("isClose_Pc", &ChatItem::isClose_Pc)
        .field("dontDisplay", &ChatItem::dontDisplay)
        .field("isShowed", &ChatItem::isShowed);
}

ENGINE_REGISTER_COMPONENT(ChatItem)
