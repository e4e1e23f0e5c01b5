// The rows of health icons that both duels show: one icon per point of health, from the left. Icon i (from
// 0) plays "Half" when the health falls below i + 1 and "Exit" (and leaves the row) below i + 0.5. Each
// icon is an interface object with an animator (states "Into", "Half", "Exit", "None") whose first child
// carries the canvas group that the "Into" clip raises to 1.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"

using IconList = std::vector<engine::Handle<engine::GameObject>>;

namespace HealthIcons {

// How many icons a health shows: those with i + 0.5 <= hp.
int iconCount(float hp);

// The row for a health: the children of `row` in child order, with copies of `icon` (a template) made
// under it until there is one icon per point; children beyond that are hidden. The icons are laid out side
// by side, away from the row's pivot. An error names `owner` when the row or the template is missing.
IconList list(const engine::Component& owner, engine::GameObject* row, const engine::TemplateRef& icon,
              float hp);

// After a change of health: every icon of the row is visited once by its place; "Half" plays on an icon
// below i + 1 that is not half already, "Exit" on one below i + 0.5, which then leaves the row.
void update(IconList& icons, float hp);

// Plays a state on every icon (the player side's "None" when a duel ends).
void playAll(const IconList& icons, const char* state);

// The intro: icon 0 plays "Into", then each icon once the one before it has fully appeared (its first
// child's alpha is 1, or its "Into" clip is over); `stuffing` is true until the last one has started.
// Started on `owner`, whose members the two pointers name.
engine::Routine intro(engine::Handle<engine::Component> owner, const IconList* icons, bool* stuffing);

}  // namespace HealthIcons
