// A wait on something a clip animates (an icon's alpha reaching 1, the transition image covering the
// screen, a sprite being set or emptied) that no clip can turn into a soft-lock: it also ends when the
// animator has played the clip's state through or left it, or, logged, after the clip's length plus 1 s.
#pragma once

#include <functional>
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/routine.h"

// Waits once per physics step until `reached` holds, or `animator` has entered `state` and then played it
// to its end or left it, or the time-out has passed (a warning naming `what`). Goes on at once when
// `reached` already holds. Without an animator only `reached` and the time-out (1 s) end it.
engine::Routine untilOrClipEnds(std::function<bool()> reached, engine::Handle<engine::Animator> animator,
                                std::string state, std::string what);
