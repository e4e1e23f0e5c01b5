// Aspect-ratio labels and layer-mask tests.
#include <gtest/gtest.h>

#include "game/foundation/util/misc.h"

using Orvanne::Miscellaneous::Misc;

TEST(Misc, AspectRatioLabels) {
    struct Case {
        int w, h;
        const char* label;
    };
    const Case cases[] = {
        {1920, 1080, "16 : 9"}, {1280, 720, "16 : 9"},    {1366, 768, "16 : 9"},    {1360, 768, "16 : 9"},
        {1280, 800, "16 : 10"}, {1440, 960, "3 : 2"},     {1024, 768, "4 : 3"},     {2224, 1668, "4 : 3"},
        {1280, 1024, "5 : 4"},  {2436, 1125, "19.5 : 9"}, {2340, 1080, "19.5 : 9"}, {1792, 828, "19.5 : 9"},
        {2160, 1080, ""},       {2220, 1080, ""},         {2280, 1080, ""},         {100, 0, ""},
    };
    for (auto& c : cases) EXPECT_EQ(Misc::aspectRatio(c.w, c.h), c.label) << c.w << "x" << c.h;
}

TEST(Misc, LayerMaskTestsUseTheLowFiveBits) {
    EXPECT_TRUE(Misc::IsCotainLayerMask(1 << 8, 8));
    EXPECT_TRUE(Misc::IsCotainLayerMask(1 << 8, 40));
    EXPECT_FALSE(Misc::IsCotainLayerMask(1 << 8, 9));
    EXPECT_TRUE(Misc::IsCotainLayerMask(static_cast<int>(1u << 31), 31));
    EXPECT_TRUE(Misc::IsntCotainLayerMask(0, 3));
    EXPECT_FALSE(Misc::IsntCotainLayerMask(-1, 3));
}
