// ChaseEvent: the events the chase characters raise (a hit, a death, being eaten, the madness change), each
// with the component that raised it. A handler belongs to the component that subscribed it: it is removed
// when that component unsubscribes (every subscriber does so when it is destroyed) and is never called once
// its component is gone.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/object.h"

class ChaseEvent {
  public:
    using Handler = std::function<void(engine::Component& sender)>;

    void add(engine::Component& subscriber, Handler handler);
    // Removes every handler of that subscriber.
    void remove(const engine::Component& subscriber);
    // Calls the handlers in the order they were added; a handler may add or remove handlers.
    void raise(engine::Component& sender);
    int handlerCount() const;

  private:
    struct Entry {
        engine::Handle<engine::Component> subscriber;
        Handler handler;
    };
    std::vector<Entry> entries_;
};
