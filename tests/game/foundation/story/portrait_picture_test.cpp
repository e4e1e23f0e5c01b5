// The portraits of the dialogue hub as the dialogue box shows them: each tag has its drawn face, the moods of
// one character differ visibly, and a few faces match their golden pictures (TESSALOOM_UPDATE_GOLDEN=1 writes
// them anew; look at them before committing).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/story/game_main.h"
#include "support/picture.h"

namespace {

constexpr int kSize = 240;
const engine::Color kBox{0.11f, 0.09f, 0.19f};  // the dialogue box's night under the portraits

std::string pathOf(const std::string& tag) {
    return tag == "()" ? "Art/Portraits/No Portrait" : "Art/Portraits/" + tag.substr(1, tag.size() - 2);
}

struct PortraitPicture : ::testing::Test {
    engine::test::Harness h;
    engine::GameObject* canvas = h.engine().createObject("Canvas");

    PortraitPicture() { canvas->addComponent<engine::Canvas>(); }

    // The portraits side by side at the size the dialogue box shows them (at 1280 x 720).
    void paint(engine::test::SoftwarePicture& picture, const std::vector<std::string>& tags) {
        for (size_t i = 0; i < tags.size(); ++i) {
            engine::GameObject* o = h.engine().createObject(tags[i], &canvas->transform());
            auto& rect = engine::RectTransform::of(*o);
            rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
            rect.anchoredPosition = {static_cast<float>(i * kSize), 0};
            rect.sizeDelta = {kSize, kSize};
            o->addComponent<engine::Image>()->sprite =
                h.engine().resources().load<engine::Sprite>(pathOf(tags[i]));
        }
        engine::CanvasSystem::current()->paintOverlay(picture.renderer(), picture.width(), picture.height());
        while (!canvas->transform().children().empty())
            h.engine().destroyImmediate(&canvas->transform().children().back()->gameObject());
    }
};

int differingPixels(const engine::test::SoftwarePicture& a, const engine::test::SoftwarePicture& b) {
    int n = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            unsigned p = a.pixel(x, y), q = b.pixel(x, y);
            for (int shift = 8; shift < 32; shift += 8)
                if (std::abs(int((p >> shift) & 255) - int((q >> shift) & 255)) > 24) {
                    ++n;
                    break;
                }
        }
    return n;
}

}  // namespace

TEST_F(PortraitPicture, EveryTagHasItsDrawnFace) {
    GameMain* hub = h.engine().createObject("Hub")->addComponent<GameMain>();
    ASSERT_EQ(hub->picSearch.size(), 47u);
    for (const std::string& tag : hub->picSearch) {
        SCOPED_TRACE(tag);
        engine::SpriteRef s = h.engine().resources().load<engine::Sprite>(pathOf(tag));
        EXPECT_TRUE(s->isVector());
        EXPECT_EQ(s->width(), kSize);
        EXPECT_EQ(s->height(), kSize);
    }
    EXPECT_EQ(h.log().count(engine::LogLevel::Error), 0);
    EXPECT_EQ(h.log().count(engine::LogLevel::Warning), 0) << "no tag is left to a placeholder box";
}

// Two moods differ in eyes, brows, mouth and marks over at least a 20 x 20 patch's worth of pixels (the
// closest pair today, a calm and a wronged face, differs in about 570), which a reader sees at a glance.
TEST_F(PortraitPicture, TheMoodsOfOneCharacterDifferVisibly) {
    const std::vector<std::vector<std::string>> characters = {
        {"(CH1_Player_Normal)", "(CH1_Player_Shock)", "(CH1_Player_Yawn)"},
        {"(CH1_Father_Angry)", "(CH1_Father_Smile)"},
        {"(CH2_Gao_Normal)", "(CH2_Gao_Provocative)"},
        {"(CH2_Bird_Normal)", "(CH2_Bird_Love)"},
        {"(CH2_Qiang_Normal)", "(CH2_Qiang_Sigh)", "(CH2_Qiang_Whisper)"},
        {"(CH2_Lion_Hurt)", "(CH2_Lion_Normal)"},
        {"(CH2_Player_Hurt)", "(CH2_Player_Normal)", "(CH2_Player_Unfair)"},
        {"(CH2_Punk_Angry)", "(CH2_Punk_Normal)"},
        {"(CH3_Gao_Normal)", "(CH3_Gao_Provocative)", "(CH3_Gao_Defeat)"},
        {"(CH3_Player_Angry)", "(CH3_Player_Angry_Blood)", "(CH3_Player_Cry)", "(CH3_Player_Cry_Blood)",
         "(CH3_Player_Normal)", "(CH3_Player_Normal_Blood)"},
        {"(CH3_Punk_Angry)", "(CH3_Punk_Normal)"},
    };
    constexpr int kApart = 20 * 20;
    for (const auto& moods : characters) {
        std::vector<std::unique_ptr<engine::test::SoftwarePicture>> faces;
        for (const std::string& tag : moods) {
            faces.push_back(std::make_unique<engine::test::SoftwarePicture>(kSize, kSize, kBox));
            paint(*faces.back(), {tag});
        }
        for (size_t i = 0; i < moods.size(); ++i)
            for (size_t j = i + 1; j < moods.size(); ++j)
                EXPECT_GT(differingPixels(*faces[i], *faces[j]), kApart) << moods[i] << " and " << moods[j];
    }
}

TEST_F(PortraitPicture, FacesMatchTheirGoldenPictures) {
    engine::test::SoftwarePicture picture(
        kSize * 4, kSize, kBox, std::filesystem::path(TESSALOOM_TESTS_DIR) / "game/foundation/story/golden");
    paint(picture,
          {"(CH1_Player_Shock)", "(CH2_Bird_Love)", "(CH3_Player_Cry_Blood)", "(CH1_Sleeping_Zebra)"});
    EXPECT_TRUE(picture.matchesGolden("portraits"));
}
