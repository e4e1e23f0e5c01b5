// Registers the test recorder component.
#include "recorder.h"

ENGINE_REGISTER_COMPONENT(Recorder)
