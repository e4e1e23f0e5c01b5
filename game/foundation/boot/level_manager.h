// LevelManager: placed in every story scene; records the scene's build index and chapter in the progress
// record and saves, so the level reached is on disk as soon as the scene wakes.
#pragma once

#include "engine/core/registry.h"

class LevelManager : public engine::Component {
  public:
    bool dontSaveLevel = false;

    void awake() override;
    // The progress record's chapter after entering a build index: 2 for 16 to 24 (only from chapter 1 or
    // below), 3 from 25, unchanged below 16.
    static int ChapterAfterEntering(int buildIndex, int chapter);
    static void reflect(engine::TypeBuilder<LevelManager>& t);
};
