// The China edition switch: shows or removes listed objects and forces simplified Chinese.
#pragma once

#include <vector>

#include "engine/core/registry.h"

class ChinaExportSetting : public engine::Component {
  public:
    bool forChina = false;
    std::vector<engine::Handle<engine::GameObject>> enbleList;
    std::vector<engine::Handle<engine::GameObject>> destroyList;

    // Once a China-edition scene has woken, the edition stays active for the rest of the run.
    static inline bool forChina_ = false;

    void awake() override;
    static void reflect(engine::TypeBuilder<ChinaExportSetting>& t);
};
