// The health icon rows.
#include "game/battle/duel/health_icons.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/duel/clip_wait.h"
#include "game/foundation/util/where.h"

namespace {

// Builds a row of health icons, plays its intro and shortens it as health falls. The list that
// list() returns is the shared state: update() drops entries from it, and intro() walks it across
// waits during which it may shrink. An icon's index is its place in the health, and update()
// removes only from the tail, so the places of the others hold.
engine::Animator* animatorOf(const engine::Handle<engine::GameObject>& icon) {
    return icon ? icon->getComponent<engine::Animator>() : nullptr;
}

bool inState(const engine::Animator& animator, const char* state) {
    for (int layer = 0; layer < animator.layerCount(); ++layer)
        if (animator.currentStateInfo(layer).isName(state)) return true;
    return false;
}

void play(const engine::Handle<engine::GameObject>& icon, const char* state) {
    if (engine::Animator* animator = animatorOf(icon)) animator->play(state);
}

// Whether the icon's first child has fully appeared.
bool appeared(const engine::Handle<engine::GameObject>& icon) {
    // A missing icon or one without a child counts as shown, so the intro does not wait on it.
    if (!icon || icon->transform().childCount() == 0) return true;
    auto* group = icon->transform().child(0)->gameObject().getComponent<engine::CanvasGroup>();
    return !group || group->alpha == 1;
}

// Side by side from the first icon's place, away from the row's pivot.
void layOut(engine::GameObject& row, const IconList& icons) {
    if (icons.empty() || !icons.front()) return;
    auto& first = engine::RectTransform::of(*icons.front());
    const float direction = engine::RectTransform::of(row).pivot.x > 0.5f ? -1.0f : 1.0f;
    // The gap is 15% of the width: icons 100 wide stand 115 apart, to the left when the row's
    // pivot lies right of its middle.
    const float step = first.sizeDelta.x * 1.15f * direction;
    for (size_t i = 1; i < icons.size(); ++i) {
        auto& rect = engine::RectTransform::of(*icons[i]);
        rect.anchorMin = first.anchorMin;
        rect.anchorMax = first.anchorMax;
        rect.pivot = first.pivot;
        rect.sizeDelta = first.sizeDelta;
        rect.anchoredPosition = first.anchoredPosition + engine::Vec2{step * static_cast<float>(i), 0};
    }
}

}  // namespace

namespace HealthIcons {

// Halves round up: 3.5 gives 4 icons, 3.4 gives 3 and 0.4 gives none. The first test also turns
// negative health into 0.
int iconCount(float hp) {
    return hp < 0.5f ? 0 : static_cast<int>(std::floor(hp + 0.5f));
}

IconList list(const engine::Component& owner, engine::GameObject* row, const engine::TemplateRef& icon,
              float hp) {
    IconList icons;
    if (!row) {
        engine::log::error("{0}: the health icons have no row", where(owner));
        return icons;
    }
    const int wanted = iconCount(hp);
    auto& engine = engine::Engine::current();
    // Children from an earlier duel are used again, and only the shortfall is made.
    while (row->transform().childCount() < wanted) {
        if (!icon || !engine.instantiateUnder(icon.name, &row->transform())) {
            engine::log::error("{0}: no health icon can be made from the template \"{1}\"", where(owner),
                               icon.name);
            break;
        }
    }
    for (int i = 0; i < row->transform().childCount(); ++i) {
        engine::GameObject& child = row->transform().child(i)->gameObject();
        // Switches back on the icons an earlier, shorter row had hidden.
        child.setActive(i < wanted);
        if (i < wanted) icons.emplace_back(&child);
    }
    layOut(*row, icons);
    return icons;
}

void update(IconList& icons, float hp) {
    IconList kept;
    for (size_t i = 0; i < icons.size(); ++i) {
        const float place = static_cast<float>(i);
        engine::Animator* animator = animatorOf(icons[i]);
        // With hp 2.5, icon 2 is kept and turns half (2.5 < 3); with hp 2 it leaves (2 < 2.5).
        if (hp < place + 0.5f) {
            if (animator) animator->play("Exit");
            continue;
        }
        // An icon already half is not restarted by a later hit that leaves it half.
        if (hp < place + 1 && animator && !inState(*animator, "Half")) animator->play("Half");
        kept.push_back(icons[i]);
    }
    icons = std::move(kept);
}

void playAll(const IconList& icons, const char* state) {
    for (const auto& icon : icons) play(icon, state);
}

engine::Routine intro(engine::Handle<engine::Component> owner, const IconList* icons, bool* stuffing) {
    *stuffing = true;
    for (size_t i = 0; i < icons->size(); ++i) {
        if (i > 0) {
            // A copy of the handle, since the list may change while the wait runs.
            const engine::Handle<engine::GameObject> before = (*icons)[i - 1];
            auto shown = [before] { return appeared(before); };
            auto wait = untilOrClipEnds(shown, animatorOf(before), "Into", "a health icon's intro");
            co_await std::move(wait);
            // Both pointers lead into the owner, so nothing may be read through them once it is
            // gone.
            if (!owner) co_return;
            // The row may have lost icons during the wait.
            if (i >= icons->size()) break;
        }
        play((*icons)[i], "Into");
    }
    *stuffing = false;
}

}  // namespace HealthIcons
