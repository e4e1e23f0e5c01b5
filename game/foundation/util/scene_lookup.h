// What the game's scene-wide components log when a scene that needs one has none.
#pragma once

inline constexpr const char* kNoGridManager =
    "Could not locate a GridManager object. \n You have to have exactly one GridManager in the scene.";
