// The language components: labels outside the menu, the non-breaking-space text, sprite and controller
// swaps, and per-language formats with the aspect-ratio correction.
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/graphic.h"
#include "game/foundation/localised/label_fixture.h"

// Checks the components that fit labels, sprites and animators to the saved language. Label tests
// set the language first, then create a label and run a frame so that its component starts under
// that language; the sprite and format components are instead driven by direct calls. Fixture
// labels begin at font size 30 with resize limits of 20 and 32, so any other number in an
// expectation is the component's doing.
TEST_F(LanguageComponentsTest, LabelOutsideTheMenu) {
    use(Language::TranditionalChinese);
    auto [tc, tcLabel] = label<TextLanguage>();
    tcLabel->simplifiedChineseText = "简体";
    h.frame();
    EXPECT_EQ(tc->text(), "authored") << "traditional Chinese is the scene as authored";
    EXPECT_EQ(tc->fontSize, 30);

    use(Language::SimplifiedChinese);
    auto [sc, scLabel] = label<TextLanguage>();
    scLabel->simplifiedChineseText = "简体";
    h.frame();
    EXPECT_EQ(sc->text(), "简体");
    EXPECT_EQ(sc->font, engine::Font::get("NotoSansCJK-TC")) << "outside the menu the authored font stays";

    use(Language::English);
    auto [en, enLabel] = label<TextLanguage>();
    enLabel->englishText = "A__B";
    h.frame();
    // A double underscore in the authored string stands for a line break, and the component
    // rewrites its own field as well as the label.
    EXPECT_EQ(en->text(), "A\nB");
    EXPECT_EQ(enLabel->englishText, "A\nB");
    EXPECT_EQ(en->font, engine::Font::get("Font/Baskervald-Std/BaskervaldADFStd"));
    // The Latin font comes with larger sizes: the authored 30 becomes 60 and the minimum of 20
    // becomes 40.
    EXPECT_EQ(en->fontSize, 60);
    EXPECT_EQ(en->resizeTextMinSize, 40);

    // French has a text of its own, set like English in the Latin font and sizes.
    use(Language::French);
    auto [fr, frLabel] = label<TextLanguage>();
    frLabel->englishText = "English";
    frLabel->frenchText = "Un__deux";
    h.frame();
    EXPECT_EQ(fr->text(), "Un\ndeux");
    EXPECT_EQ(fr->font, engine::Font::get("Font/Baskervald-Std/BaskervaldADFStd"));
    EXPECT_EQ(fr->fontSize, 60);
}

TEST_F(LanguageComponentsTest, NonBreakingSpacesOutsideEnglishAndFrench) {
    use(Language::Japanese);
    auto [ja, jaNbsp] = label<NonBreakingSpaceText>("A B");
    (void)jaNbsp;
    h.frame();
    EXPECT_EQ(ja->text(), "A\u00A0B");
    // No frame runs between this change and the read, so the replacement cannot depend on a later
    // update.
    ja->setText("C D E");
    EXPECT_EQ(ja->text(), "C\u00A0D\u00A0E") << "every later change is caught too";

    use(Language::English);
    auto [en, enNbsp] = label<NonBreakingSpaceText>("A B");
    (void)enNbsp;
    h.frame();
    EXPECT_EQ(en->text(), "A B");
}

TEST_F(LanguageComponentsTest, SpriteLanguageSwapsSpritesImagesAndControllers) {
    auto* art = h.engine().createObject("Art");
    auto* renderer = art->addComponent<engine::SpriteRenderer>();
    auto* animator = art->addComponent<engine::Animator>();
    auto* image = h.engine().createObject("Sign", &canvas->transform())->addComponent<engine::Image>();
    auto* swap = h.engine().createObject("Swap")->addComponent<SpriteLanguage>();
    auto sprite = h.engine().resources().load<engine::Sprite>("Art/Placeholder/Crate");
    // Each entry pairs a target with its replacement. Only the English set is filled, so the
    // switch under Traditional Chinese must leave the renderer without a sprite.
    swap->english.switchSpirteRenderers.push_back({renderer, sprite});
    swap->english.switchImages.push_back({image, sprite});
    swap->english.switchAnimators.push_back({animator, "Logo/Logo"});

    use(Language::TranditionalChinese);
    swap->SpriteSwitch();
    EXPECT_EQ(renderer->sprite, nullptr);
    use(Language::English);
    swap->SpriteSwitch();
    EXPECT_EQ(renderer->sprite, sprite);
    EXPECT_EQ(image->sprite, sprite);
    EXPECT_EQ(animator->controllerName(), "Logo");
}

TEST_F(LanguageComponentsTest, FormatsApplyTheirSetValuesAndTheSizeBiasOnEachEnable) {
    use(Language::Japanese);
    auto [text, format] = label<CrossPlatformMultilingualTextFormat>();
    // Only two Japanese values are set; the rest stay 0, which means keep what the label has.
    format->standalone.japanese.lineSpacing = 1.5f;
    format->standalone.japanese.resizeTextMaxSize = 50;
    auto* bias = text->gameObject().addComponent<AspectRatioMultilingualTextSizeCorrection>();
    // The curve is flat, so any point sampled from 0 to 5 gives 2.5. Rounded half to even that is
    // 2, taking the size from 30 to 32, where rounding up would give 33.
    bias->sizeBias_Japanese = engine::Curve({{0, 2.5f}, {5, 2.5f}});  // rounds half to even: +2
    format->SwitchTextFormat(Language::Japanese);
    EXPECT_FLOAT_EQ(text->lineSpacing, 1.5f);
    EXPECT_EQ(text->resizeTextMaxSize, 50);
    EXPECT_EQ(text->resizeTextMinSize, 20) << "a 0 leaves the authored value";
    EXPECT_EQ(text->fontSize, 32);
    text->gameObject().setActive(false);
    // The bias is added to the current size, not the authored one, so switching off and on again
    // moves 32 to 34.
    text->gameObject().setActive(true);
    EXPECT_EQ(text->fontSize, 34) << "each enable adds the bias again";

    // 7 matches no language, so the call passes without effect on the size, not even another +2.
    format->SwitchTextFormat(static_cast<Language>(7));
    EXPECT_EQ(text->fontSize, 34);
}
