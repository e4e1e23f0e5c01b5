// The old-film camera effect drawn on the headless renderer: the picture passes through without a shader;
// with one, each amount does what its name says; missing textures leave their properties unset; the
// material goes with the component's disabling; amounts written between frames show on the next one.
#include <gtest/gtest.h>

#include <set>

#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/resources/resources.h"
#include "engine/testing/harness.h"
#include "game/chase/old_film/old_film_effect.h"

namespace {

// This equals the camera's clear colour from FilmRig in bytes: 0.4, 0.6 and 0.8 times 255 give
// 102, 153 and 204. The two must change together, because every "changed pixel" count below
// compares against this value.
constexpr engine::Rgba8 kBackground{102, 153, 204, 255};

// A camera with the effect on it and nothing else to draw, so any pixel that is not the clear
// colour comes from the effect. The harness owns the engine, and with it the objects behind the
// two raw pointers.
struct FilmRig {
    engine::test::Harness h;
    engine::GameObject* camera = nullptr;
    OldFilmEffect* film = nullptr;

    FilmRig() {
        camera = h.engine().createObject("Camera");
        camera->tag = "MainCamera";
        camera->transform().setPosition({0, 0, -10});
        camera->addComponent<engine::Camera>()->backgroundColor = {0.4f, 0.6f, 0.8f, 1};
        film = camera->addComponent<OldFilmEffect>();
        film->oldFilmShader = engine::Shader::find("Tessaloom/Old Film");
        // Shake, flicker and vignette start at 0 so that each test sees one influence at a time.
        // The grain amount keeps its default here, so tests that count pixels set it themselves.
        film->screenShakingAmount = 0;
        film->screenFlashingAmount = 0;
        film->vignetteAmount = 0;
    }
    void texture(engine::SpriteRef& slot, const char* path) {
        slot = h.engine().resources().load<engine::Sprite>(path);
    }
    engine::Picture frame() {
        // The frame is run first and captured afterwards, so values written to the effect before
        // this call are already in the returned picture.
        h.frame();
        return engine::RenderSystem::find()->capture();
    }
};

bool isBackground(engine::Rgba8 p) {
    // The match is exact and leaves alpha out: a pixel that is off by one step in a single channel
    // already counts as changed.
    return p.r == kBackground.r && p.g == kBackground.g && p.b == kBackground.b;
}

// The share of pixels of a square (centre x, y, half-size s) that the effect changed.
float changed(const engine::Picture& p, int x, int y, int s) {
    // The square is half-open, 2s pixels on a side: s = 100 covers 40000 pixels and s = 20 around
    // 30 covers 10 to 49. The whole square must lie inside the picture, and s must be above 0 or
    // the share is 0 divided by 0.
    int n = 0, total = 0;
    for (int j = y - s; j < y + s; ++j)
        for (int i = x - s; i < x + s; ++i, ++total) n += !isBackground(p.at(i, j));
    return static_cast<float>(n) / total;
}

// The mean brightness (0 to 255) of the changed pixels of a square.
float toneBrightness(const engine::Picture& p, int x, int y, int s) {
    // Only changed pixels enter the mean, so the number of grain pixels, which may differ from
    // frame to frame, does not pull the tone toward the background's brightness.
    double sum = 0;
    int n = 0;
    for (int j = y - s; j < y + s; ++j)
        for (int i = x - s; i < x + s; ++i)
            if (engine::Rgba8 c = p.at(i, j); !isBackground(c)) {
                sum += (c.r + c.g + c.b) / 3.0;
                ++n;
            }
    // A square without a changed pixel gives 0, the same value as pure black, so a low result only
    // means "dark" where the effect is known to cover pixels.
    return n ? static_cast<float>(sum / n) : 0;
}

}  // namespace

TEST(OldFilm, WithoutAShaderThePicturePassesThroughAndNoMaterialIsMade) {
    FilmRig rig;
    rig.film->oldFilmShader = nullptr;
    const engine::Picture with = rig.frame();
    EXPECT_EQ(rig.film->curMaterial, nullptr);
    rig.film->setEnabled(false);
    const engine::Picture without = rig.frame();
    // The whole pixel buffers are compared, so the enabled effect without a shader must match the
    // disabled effect in every byte, alpha included.
    EXPECT_EQ(with.rgba, without.rgba);
}

TEST(OldFilm, TheEffectAmountIsTheShareOfSepiaGrainInTheSepiaColour) {
    FilmRig rig;
    rig.film->sepiaColor = {0.6f, 0.4f, 0.2f, 1};
    struct Case {
        float amount, share;
    };
    // The expected share is 0.55 times the amount, so 0.5 gives 0.275. Over the 40000 pixels of
    // the square the tolerance of 0.02 allows 800 pixels either way for the randomness of the
    // grain.
    for (Case c : {Case{0, 0}, Case{0.5f, 0.275f}, Case{1, 0.55f}}) {
        rig.film->oldFilmEffectAmount = c.amount;
        const engine::Picture p = rig.frame();
        EXPECT_NEAR(changed(p, 640, 360, 100), c.share, 0.02) << "amount " << c.amount;
    }
    // The amount is still 1 from the last case, so about 55 of the 100 pixels checked in this row
    // should be grain. With flicker at 0 they carry the sepia colour unaltered: 0.6, 0.4 and 0.2
    // times 255 are 153, 102 and 51.
    const engine::Picture p = rig.frame();
    for (int i = 600; i < 700; ++i) {
        if (engine::Rgba8 c = p.at(i, 360); !isBackground(c)) {
            EXPECT_EQ(c, (engine::Rgba8{153, 102, 51, 255})) << "a grain pixel is the sepia colour";
        }
    }
}

TEST(OldFilm, TheVignetteDarkensTheEdgesAsFarAsItsAmountSays) {
    FilmRig rig;
    rig.texture(rig.film->vignetteTexture, "Art/Chase/Old Film Vignette");
    // Grain would count as changed pixels in the middle of the picture, so it has to be off for
    // the vignette to be measured alone.
    rig.film->oldFilmEffectAmount = 0;
    struct Case {
        float amount;
        float corner;  // share of the corner's pixels covered
    };
    // The corner bound is 0.8 times the amount and is a lower limit, not an expected value: at 0.5
    // more than 40 percent of the corner square must be covered.
    for (Case c : {Case{0, 0}, Case{0.5f, 0.4f}, Case{1, 0.8f}}) {
        rig.film->vignetteAmount = c.amount;
        const engine::Picture p = rig.frame();
        EXPECT_NEAR(changed(p, 640, 360, 60), 0, 0.01) << "the middle stays clear at " << c.amount;
        if (c.amount == 0) {
            EXPECT_EQ(changed(p, 30, 30, 20), 0);
        } else {
            EXPECT_GT(changed(p, 30, 30, 20), c.corner) << "corner at " << c.amount;
        }
    }
    // The loop ended at amount 1, so this frame has the full vignette and the corner square is
    // well covered when its tone is measured.
    const engine::Picture p = rig.frame();
    EXPECT_LT(toneBrightness(p, 30, 30, 20), 20) << "dark toward black in the corners";
}

TEST(OldFilm, ShakeShiftsThePictureAndFlickerChangesItsTone) {
    FilmRig rig;
    rig.film->oldFilmEffectAmount = 1;
    int shifted = 0;
    // Brightness is cut to a whole number before it goes in, so equal tones collapse to one entry
    // and the set's size is the number of distinct tones seen.
    std::set<int> tones;
    for (int f = 0; f < 12; ++f) {
        const engine::Picture p = rig.frame();
        shifted += !isBackground(p.at(0, 360)) && p.at(0, 360) == engine::Rgba8{0, 0, 0, 255};
        tones.insert(static_cast<int>(toneBrightness(p, 640, 360, 50)));
    }
    EXPECT_EQ(shifted, 0) << "no shake at 0";
    EXPECT_EQ(tones.size(), 1u) << "no flicker at 0";
    rig.film->screenShakingAmount = 1;
    rig.film->screenFlashingAmount = 1;
    tones.clear();
    for (int f = 0; f < 12; ++f) {
        const engine::Picture p = rig.frame();
        // The shift may go either way, so both the first and the last column of the 1280 are
        // looked at; black there means the picture was moved off that edge.
        const bool edge =
            p.at(0, 360) == engine::Rgba8{0, 0, 0, 255} || p.at(1279, 360) == engine::Rgba8{0, 0, 0, 255};
        shifted += edge;
        tones.insert(static_cast<int>(toneBrightness(p, 640, 360, 50)));
    }
    // The count was not reset after the still frames, which is harmless only because it was
    // checked to be 0. Black edges are needed in more than 3 of the 12 shaken frames, since a
    // small random shift may uncover none.
    EXPECT_GT(shifted, 3) << "the shift uncovers a black edge";
    EXPECT_GE(tones.size(), 2u) << "the tone flickers";
}

TEST(OldFilm, ScratchesAndDustShowOnlyWithTheirTextures) {
    FilmRig rig;
    rig.film->oldFilmEffectAmount = 1;  // the grain's sepia is lighter than what is counted here
    // Counts columns that are dark nearly from top to bottom. Every 8th row is sampled, so a
    // height of 720 gives 90 samples and a column needs more than 81 dark ones; a dust speck
    // cannot reach that.
    auto darkColumns = [](const engine::Picture& p) {
        int columns = 0;
        for (int x = 0; x < p.width; ++x) {
            int dark = 0;
            for (int y = 0; y < p.height; y += 8) dark += p.at(x, y).r < 80;
            columns += dark > p.height / 8 * 0.9;
        }
        return columns;
    };
    auto darkPixels = [](const engine::Picture& p) {
        // Every second pixel in both directions is sampled, a quarter of the picture, and the
        // limit of 60 is stricter than the 80 used for columns.
        int n = 0;
        for (int y = 0; y < p.height; y += 2)
            for (int x = 0; x < p.width; x += 2) n += p.at(x, y).r < 60;
        return n;
    };
    int scratches = 0, dust = 0;
    // Without textures f only counts off ten consecutive frames; no time is skipped between them.
    for (int f = 0; f < 100; f += 10) {
        const engine::Picture p = rig.frame();
        scratches += darkColumns(p);
        dust += darkPixels(p);
    }
    EXPECT_EQ(scratches, 0);
    EXPECT_EQ(dust, 0);
    rig.texture(rig.film->scratchesTexture, "Art/Chase/Old Film Scratch");
    rig.texture(rig.film->dustTexture, "Art/Chase/Old Film Dust");
    for (int f = 0; f < 100; ++f) {
        const engine::Picture p = rig.frame();  // two seconds: scratches come and go every half second
        // All 100 frames are run so that the effect's time passes, but only f = 0, 10 and so on up
        // to 90 are counted, ten pictures spread over several scratch periods.
        if (f % 10) continue;
        scratches += darkColumns(p);
        dust += darkPixels(p);
    }
    EXPECT_GT(scratches, 0) << "scratches run down the whole frame";
    EXPECT_GT(dust, 0) << "dust specks";
}

TEST(OldFilm, AMissingTextureLeavesItsPropertiesUnset) {
    FilmRig rig;
    rig.frame();
    // The raw pointer stays in use across the next frame, which relies on the effect keeping one
    // material for as long as it is enabled.
    engine::Material* m = rig.film->curMaterial.get();
    ASSERT_NE(m, nullptr);
    for (const char* p :
         {"_SepiaColor", "_VignetteAmount", "_EffectAmount", "_ScreenShakingAmount", "_ScreenFlashingAmount"})
        EXPECT_TRUE(m->hasProperty(p)) << p;
    // The speeds and the random value belong to the scratches and dust, so they stay unset
    // together with the textures.
    for (const char* p : {"_VignetteTex", "_ScratchesTex", "_ScratchesXSpeed", "_ScratchesYSpeed", "_DustTex",
                          "_DustXSpeed", "_DustYSpeed", "_RandomValue"})
        EXPECT_FALSE(m->hasProperty(p)) << p;
    rig.texture(rig.film->dustTexture, "Art/Chase/Old Film Dust");
    rig.frame();
    EXPECT_TRUE(m->hasProperty("_DustTex"));
    // The random value arrives with the dust alone, while the scratch properties still wait for
    // their own texture.
    EXPECT_EQ(m->getFloat("_RandomValue", 9), rig.film->randomValue);
    EXPECT_FALSE(m->hasProperty("_ScratchesTex"));
}

TEST(OldFilm, DisablingDropsTheMaterialAndTheNextEnabledFrameMakesANewOne) {
    FilmRig rig;
    rig.frame();
    ASSERT_NE(rig.film->curMaterial, nullptr);
    rig.film->setEnabled(false);
    // No frame runs between disabling and this check, so the material must go within the disabling
    // itself, not at the next draw.
    EXPECT_EQ(rig.film->curMaterial, nullptr);
    EXPECT_FALSE(rig.camera->getComponent<engine::Camera>()->postEffect) << "the camera draws plainly again";
    // A frame drawn while disabled must not bring the material back; only the enabled frame
    // further down may.
    rig.frame();
    EXPECT_EQ(rig.film->curMaterial, nullptr);
    rig.film->setEnabled(true);
    rig.frame();
    EXPECT_NE(rig.film->curMaterial, nullptr);
}

TEST(OldFilm, AmountsWrittenBetweenFramesShowOnTheNextFrame) {
    FilmRig rig;
    rig.film->oldFilmEffectAmount = 0;
    // The picture is drawn inside the check, so this is a full frame with the effect at 0, and the
    // next line's write can only show in the frame after it.
    EXPECT_EQ(changed(rig.frame(), 640, 360, 100), 0);
    rig.film->oldFilmEffectAmount = 1;
    EXPECT_NEAR(changed(rig.frame(), 640, 360, 100), 0.55f, 0.02);
}

TEST(OldFilm, AShaderTheRendererCannotRunSwitchesTheEffectOff) {
    // The callback is what the renderer is asked with, and returning false makes this shader one
    // that can be found by name but not run.
    engine::Shader::add("Test/Unrunnable", {}, [](SDL_Renderer*) { return false; });
    FilmRig rig;
    rig.film->oldFilmShader = engine::Shader::find("Test/Unrunnable");
    rig.frame();
    // One frame is enough: the component disables itself when it comes to draw, and the warning
    // names the shader that failed.
    EXPECT_FALSE(rig.film->enabled());
    EXPECT_TRUE(rig.h.log().contains(engine::LogLevel::Warning, "cannot run the shader \"Test/Unrunnable\""));
    FilmRig missing;
    missing.film->oldFilmShader = nullptr;
    missing.frame();
    EXPECT_TRUE(missing.film->enabled()) << "a missing shader does not switch it off";
}
