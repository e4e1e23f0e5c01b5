// What the follow camera asks of the battle area without knowing it: whether a duel has the camera now (the
// battle hub places it in the arena, so the camera neither follows nor clamps). The battle area sets the hook
// from a static initialiser; an unset hook means no duel.
#pragma once

struct CameraHooks {
    static inline bool (*battling)() = nullptr;
    static bool battlingNow() { return battling && battling(); }
};
