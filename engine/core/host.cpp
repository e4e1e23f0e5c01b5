// The running object host.
#include "engine/core/host.h"

namespace engine {

ObjectHost::ObjectHost() : previous_(current_) {
    current_ = this;
}

ObjectHost::~ObjectHost() {
    current_ = previous_;
}

}  // namespace engine
