// The battles' choice of animator controller by platform.
#include "game/battle/platform_controller.h"

#include "game/foundation/save/data_manager.h"

const std::string& PlatformController(const std::string& mobile, const std::string& pc) {
    return DataManager::playData.IsPc ? pc : mobile;
}
