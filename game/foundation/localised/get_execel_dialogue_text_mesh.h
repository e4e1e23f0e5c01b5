// GetExecelDialogue_TextMesh: puts the story-dialogue text of a key, in the current language, on its
// object's world text each time it is enabled (when the scene has a dialogue hub).
#pragma once

#include <string>

#include "engine/core/registry.h"
#include "engine/text/world_text.h"

class GetExecelDialogue_TextMesh : public engine::Component {
  public:
    std::string excelCommandName;

    engine::WorldText* TextMesh();
    void onEnable() override;
    static void reflect(engine::TypeBuilder<GetExecelDialogue_TextMesh>& t);

  private:
    engine::Sibling<engine::WorldText> _textMesh{this};
};
