// NoteImage: one journal entry, its found and not-found pictures, and its title and text.
#pragma once

#include <string>
#include <vector>

#include "engine/core/registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

class NoteImageText;

class NoteImage : public engine::Component {
  public:
    // [0] not yet found, [1] found.
    std::vector<engine::SpriteRef> objSprite = std::vector<engine::SpriteRef>(2);
    bool findObj = false;
    std::string objTitleS;  // the entry's key in the journal table
    engine::Handle<engine::Text> objTitle;
    engine::Handle<engine::Text> objDia;
    engine::Handle<engine::Image> image;
    engine::Handle<engine::CanvasGroup> canvasGroup;
    engine::Handle<NoteImageText> NIT;

    void ImageOpen();
    // Fills the title and text while the entry is shown and found; empties them otherwise.
    void TextOpen();
    // Records the entry as collected and saves.
    void GetItem();
    // The same without saving, for the proofreading scene.
    void GetItem_Test();

    void awake() override;
    void start() override;
    static void reflect(engine::TypeBuilder<NoteImage>& t);

  private:
    void markFound();
};
