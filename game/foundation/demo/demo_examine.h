// DemoExamine: an examined object of the demo scenes, which have no player to walk up to it. A press plays
// its dialogue, then, while its journal entry is not collected yet, asks its question; a yes collects the
// entry (shown by the object popup and saved).
#pragma once

#include <string>

#include "engine/core/registry.h"

class DemoExamine : public engine::Component {
  public:
    std::string dialogue;  // story-dialogue key
    std::string question;  // question key
    std::string entry;     // journal key

    void onMouseDown() override;
    static void reflect(engine::TypeBuilder<DemoExamine>& t);

  private:
    engine::Routine Examine();
    bool busy_ = false;
};
