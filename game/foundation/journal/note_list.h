// NoteList: one page tab of the journal, with its looks for the right and the left holder.
#pragma once

#include "engine/core/registry.h"
#include "engine/ui/graphic.h"

class NoteList : public engine::Component {
  public:
    engine::SpriteRef noteSpriteR, noteSpriteL;
    // The tab image (the first child) and the tab's own rectangle.
    engine::Handle<engine::RectTransform> rectTransform;
    engine::Handle<engine::RectTransform> SelfRectTransform;
    engine::Handle<engine::Image> image;

    void awake() override;
    static void reflect(engine::TypeBuilder<NoteList>& t);
};
