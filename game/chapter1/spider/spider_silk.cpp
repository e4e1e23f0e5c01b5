// The spider's room's silk.
#include "game/chapter1/spider/spider_silk.h"

#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "game/foundation/util/where.h"

// Offers the scene two stateless handlers, bound by name through reflect, that act on the object
// passed to them: one activates it, the other has the engine destroy it. A null argument is logged
// and changes nothing.
void SpiderSilk::Free(engine::GameObject* freed) {
    if (freed)
        freed->setActive(true);
    else
        engine::log::error("{0}: nothing to free", where(*this));
}

void SpiderSilk::CarryOff(engine::GameObject* carried) {
    if (carried)
        engine::Engine::current().destroy(carried);
    else
        engine::log::error("{0}: nothing to carry off", where(*this));
}

void SpiderSilk::reflect(engine::TypeBuilder<SpiderSilk>& t) {
    t.method("Free", &SpiderSilk::Free).method("CarryOff", &SpiderSilk::CarryOff);
}

ENGINE_REGISTER_COMPONENT(SpiderSilk)
