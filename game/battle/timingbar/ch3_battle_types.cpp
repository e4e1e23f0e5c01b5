// The opponents' names and the exit event's handler list.
#include "game/battle/timingbar/ch3_battle_types.h"

#include <algorithm>

bool IsKnownEmenyType(CH3_EmenyType type) {
    return static_cast<size_t>(type) < enumNames(type).size();
}

std::string EmenyTypeName(CH3_EmenyType type) {
    if (IsKnownEmenyType(type)) return enumNames(type)[static_cast<size_t>(type)];
    return "CH3_EmenyType(" + std::to_string(static_cast<int>(type)) + ")";
}

ExitBattleEventList::Subscription ExitBattleEventList::add(Handler handler) {
    const Subscription id = next_++;
    handlers_.push_back({id, std::move(handler)});
    return id;
}

void ExitBattleEventList::remove(Subscription subscription) {
    std::erase_if(handlers_, [&](const Entry& e) { return e.id == subscription; });
}

void ExitBattleEventList::raise(engine::Object* sender, const ExitBattleArgs& e) {
    // The handlers of this moment, in order; each is looked up again before it runs, so that one removed
    // meanwhile is skipped and one that removes itself does not disturb the rest.
    std::vector<Subscription> order;
    order.reserve(handlers_.size());
    for (const Entry& entry : handlers_) order.push_back(entry.id);
    for (Subscription id : order) {
        auto it =
            std::find_if(handlers_.begin(), handlers_.end(), [&](const Entry& x) { return x.id == id; });
        if (it == handlers_.end()) continue;
        Handler handler = it->handler;  // the handler may remove itself, which destroys the entry
        handler(sender, e);
    }
}
