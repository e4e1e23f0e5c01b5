// The per-language label component; declared with the other language components.
#pragma once

#include "game/foundation/localised/language_components.h"
