// The chapter-3 timing-bar battle's shared types: its opponents, the argument of its exit event and the event
// itself, which any number of listeners join and leave, also from inside their own handler.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/core/handle.h"

enum class CH3_EmenyType : int { Punk = 0, Gao = 1, Father = 2, FatherFinal = 3, Rabbit = 4 };
ENGINE_ENUM_NAMES(CH3_EmenyType, "Punk", "Gao", "Father", "FatherFinal", "Rabbit")

// Whether the value is one of the five opponents.
bool IsKnownEmenyType(CH3_EmenyType type);
// The opponent's name ("Punk" …), or "CH3_EmenyType(n)" for a value outside the enumeration.
std::string EmenyTypeName(CH3_EmenyType type);

class ExitBattleArgs {
  public:
    explicit ExitBattleArgs(bool playerWin) : playerWin(playerWin) {}
    // True when the player won the battle that just ended.
    const bool playerWin;
};

// A multicast event. Handlers run in the order they were added; one removed while the event is raised (by
// itself or by another handler) is not called any more.
class ExitBattleEventList {
  public:
    using Handler = std::function<void(engine::Object* sender, const ExitBattleArgs& e)>;
    // Names an added handler, to remove it again.
    using Subscription = int;

    Subscription add(Handler handler);
    void remove(Subscription subscription);
    bool empty() const { return handlers_.empty(); }
    int count() const { return static_cast<int>(handlers_.size()); }
    void raise(engine::Object* sender, const ExitBattleArgs& e);

  private:
    struct Entry {
        Subscription id;
        Handler handler;
    };
    std::vector<Entry> handlers_;
    Subscription next_ = 1;
};
