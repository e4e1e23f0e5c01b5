// The per-language label component; declared with the other language components.
#pragma once

#include "game/foundation/language/language_components.h"
