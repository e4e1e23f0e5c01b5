// The China edition switch.
#include "game/foundation/language/china_export_setting.h"

#include "engine/runtime/engine.h"
#include "game/foundation/language/language.h"
#include "game/foundation/save/data_manager.h"

// If this component's forChina or the shared forChina_ is set, activates one list of objects,
// destroys the other and saves simplified Chinese over the stored language. Setting forChina_
// makes components that wake later do the same, even with their own forChina off.
void ChinaExportSetting::awake() {
    if (!forChina && !forChina_) return;
    for (auto& o : enbleList)
        if (o) o->setActive(true);
    for (auto& o : destroyList)
        if (o) engine::Engine::current().destroy(o.get());
    DataManager::settingData.language = static_cast<int>(Language::SimplifiedChinese);
    DataManager::SaveData();
    forChina_ = true;
}

void ChinaExportSetting::reflect(engine::TypeBuilder<ChinaExportSetting>& t) {
    t.field("forChina", &ChinaExportSetting::forChina)
        .field("enbleList", &ChinaExportSetting::enbleList)
        .field("destroyList", &ChinaExportSetting::destroyList);
}

ENGINE_REGISTER_COMPONENT(ChinaExportSetting)
