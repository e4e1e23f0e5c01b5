// NoteTextLineSpacingAdjustment: the line spacing of a journal text chosen by the display's height, and
// the empty marker component noteImageList that journal scenes carry.
#pragma once

#include <vector>

#include "engine/core/registry.h"
#include "engine/ui/text.h"

struct LineSpacingAccrodingScreenHeight {
    int screenHeight = 1080;
    float chineseLineSpacing = 0;
    float englishLineSpacing = 0;
    template <class V>
    static void describe(V& v) {
        v("screenHeight", &LineSpacingAccrodingScreenHeight::screenHeight);
        v("chineseLineSpacing", &LineSpacingAccrodingScreenHeight::chineseLineSpacing);
        v("englishLineSpacing", &LineSpacingAccrodingScreenHeight::englishLineSpacing);
    }
};

class NoteTextLineSpacingAdjustment : public engine::Component {
  public:
    std::vector<LineSpacingAccrodingScreenHeight> lineSpacingAccrodingScreenHeight;

    engine::Text* text();
    void start() override;
    static void reflect(engine::TypeBuilder<NoteTextLineSpacingAdjustment>& t);

  private:
    engine::Sibling<engine::Text> _text{this};
};

class noteImageList : public engine::Component {
  public:
    static void reflect(engine::TypeBuilder<noteImageList>&) {}
};
