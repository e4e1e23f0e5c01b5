// Registers the animation test probe.
#include "probe.h"

ENGINE_REGISTER_COMPONENT(AnimProbe)
