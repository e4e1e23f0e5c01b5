// The animator controller a fighter, an intro or a transition of the battles plays on this platform.
#pragma once

#include <string>

// The PC one on a desktop, else the mobile one.
const std::string& PlatformController(const std::string& mobile, const std::string& pc);
