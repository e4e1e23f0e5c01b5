// The running object host.
#include "engine/core/host.h"

namespace engine {

namespace {
ObjectHost* currentHost = nullptr;
}

ObjectHost* ObjectHost::current() {
    return currentHost;
}

ObjectHost::ObjectHost() : previous_(currentHost) {
    currentHost = this;
}

ObjectHost::~ObjectHost() {
    currentHost = previous_;
}

}  // namespace engine
