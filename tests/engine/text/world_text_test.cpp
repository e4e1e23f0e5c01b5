// World text: drawn by the camera at its object's position by its anchor, and sorted with the sprites.
#include <gtest/gtest.h>

#include "engine/render/render_fixture.h"
#include "engine/text/world_text.h"

using namespace engine;
using namespace engine::test;

namespace {

class WorldTextTest : public RenderFixture {
  protected:
    WorldTextTest() {
        makeCamera();  // 20 pixels per unit
        GameObject* o = h.engine().createObject("Label");
        label = o->addComponent<WorldText>();
        label->text = "■";  // a solid square: about 2 x 1.6 units at this size
        label->font = Font::get("NotoSansCJK-TC");
        label->fontSize = 20;  // a font pixel is 0.1 units: 2 units, 40 pixels on screen
        label->color = Color::white();
    }
    bool whiteAt(Vec2 world) { return frameAndPixelAt(world) == Rgba8{255, 255, 255, 255}; }

    WorldText* label = nullptr;
};

}  // namespace

TEST_F(WorldTextTest, TheAnchorSitsAtThePosition) {
    struct Case {
        TextAnchor anchor;
        Vec2 inside, outside;
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, {1, -1.5f}, {-1, -1.5f}},
        {TextAnchor::UpperRight, {-1, -1.5f}, {1, -1.5f}},
        {TextAnchor::LowerLeft, {1, 1.3f}, {1, -1.5f}},
        {TextAnchor::MiddleCenter, {0, 0}, {0, 2}},
    };
    for (const Case& c : cases) {
        label->anchor = c.anchor;
        EXPECT_TRUE(whiteAt(c.inside)) << static_cast<int>(c.anchor);
        EXPECT_FALSE(whiteAt(c.outside)) << static_cast<int>(c.anchor);
    }
}

TEST_F(WorldTextTest, ItSortsWithTheSprites) {
    label->anchor = TextAnchor::MiddleCenter;
    SpriteRenderer* cover =
        makeSprite("Cover", "Art/Test/Square", {0, 0, 0}, Color{1, 0, 0}, 1, "Default", 3);
    EXPECT_EQ(frameAndPixelAt({0, 0}), (Rgba8{255, 0, 0, 255})) << "the sprite's higher order hides the text";
    cover->sortingOrder = -1;
    EXPECT_TRUE(whiteAt({0, 0}));
    label->sortingLayerName = "Foreground";  // a later layer beats any order
    cover->sortingOrder = 100;
    EXPECT_TRUE(whiteAt({0, 0}));
}

TEST_F(WorldTextTest, ItsScaleAndCharacterSizeGrowIt) {
    label->anchor = TextAnchor::UpperLeft;
    EXPECT_FALSE(whiteAt({3, -3}));
    label->characterSize = 2;
    EXPECT_TRUE(whiteAt({3, -3}));
    label->characterSize = 1;
    label->transform().setLocalScale({2, 2, 1});
    EXPECT_TRUE(whiteAt({3, -3}));
}
