// The chase events.
#include "game/chase/framework/chase_event.h"

#include <algorithm>

// Keeps handlers in a list, each tied to its subscriber by a handle: raise skips entries whose
// subscriber is gone, and remove clears them out along with the named subscriber's.
void ChaseEvent::add(engine::Component& subscriber, Handler handler) {
    entries_.push_back({&subscriber, std::move(handler)});
}

void ChaseEvent::remove(const engine::Component& subscriber) {
    std::erase_if(entries_,
                  [&](const Entry& e) { return !e.subscriber || e.subscriber.get() == &subscriber; });
}

void ChaseEvent::raise(engine::Component& sender) {
    // The loop runs over a copy because a handler may change entries_. A handler added during a
    // raise is first called by the next one.
    const std::vector<Entry> now = entries_;
    for (const Entry& e : now)
        if (e.subscriber) e.handler(sender);
}

int ChaseEvent::handlerCount() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [](const Entry& e) { return static_cast<bool>(e.subscriber); }));
}
