// The old-film camera effect.
#include "game/chase/old_film/old_film_effect.h"

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/render/render_system.h"
#include "game/foundation/util/random.h"

// Puts a shader material behind a camera's post-effect callback and feeds it the component's
// current settings for each drawn frame. onEnable installs the callback, and start() turns the
// component off where the camera or renderer cannot support it. OnRenderImage obtains the material
// through material(), which builds it on first need; onDisable discards it and removes the
// callback, so enabling again begins with a new material.
engine::Material* OldFilmEffect::material() {
    if (!curMaterial && oldFilmShader) curMaterial = std::make_unique<engine::Material>(*oldFilmShader);
    return curMaterial.get();
}

void OldFilmEffect::onEnable() {
    if (engine::Camera* camera = camera_.get())
        camera->postEffect = [this](engine::PostEffectFrame& frame) { OnRenderImage(frame); };
}

void OldFilmEffect::start() {
    engine::RenderSystem* render = engine::RenderSystem::find();
    SDL_Renderer* renderer = render ? render->renderer() : nullptr;
    if (!camera_.get() || !renderer || !SDL_RenderTargetSupported(renderer)) {
        engine::log::warning("OldFilmEffect on {0}: this camera cannot run image effects", name());
        setEnabled(false);
        return;
    }
    // A missing shader is let through here: the component stays enabled and OnRenderImage copies
    // the picture unchanged.
    if (oldFilmShader && !oldFilmShader->isSupported(renderer)) {
        engine::log::warning("OldFilmEffect on {0}: this renderer cannot run the shader \"{1}\"", name(),
                             oldFilmShader->name());
        setEnabled(false);
    }
}

void OldFilmEffect::update() {
    // The shader uses this to jitter the dust, three pixels per unit, so specks sit up to 3 pixels
    // off either way.
    randomValue = Random::Range(-1.0f, 1.0f);
}

void OldFilmEffect::onDisable() {
    curMaterial.reset();
    // The callback holds a bare pointer to this component, so leaving it on the camera would let a
    // later frame call into a disabled or destroyed effect.
    if (engine::Camera* camera = camera_.get()) camera->postEffect = nullptr;
}

void OldFilmEffect::OnRenderImage(const engine::PostEffectFrame& frame) {
    engine::Material* m = material();
    if (!m) {
        // The callback has to fill the output itself, so without a material the picture is still
        // copied across.
        frame.copySource();
        return;
    }
    m->setColor("_SepiaColor", sepiaColor);
    m->setFloat("_VignetteAmount", vignetteAmount);
    m->setFloat("_EffectAmount", oldFilmEffectAmount);
    m->setFloat("_ScreenShakingAmount", screenShakingAmount);
    m->setFloat("_ScreenFlashingAmount", screenFlashingAmount);
    if (vignetteTexture) m->setTexture("_VignetteTex", vignetteTexture);
    if (scratchesTexture) {
        m->setTexture("_ScratchesTex", scratchesTexture);
        m->setFloat("_ScratchesXSpeed", scratchesXSpeed);
        m->setFloat("_ScratchesYSpeed", scratchesYSpeed);
    }
    if (dustTexture) {
        m->setTexture("_DustTex", dustTexture);
        m->setFloat("_DustXSpeed", dustXSpeed);
        m->setFloat("_DustYSpeed", dustYSpeed);
        m->setFloat("_RandomValue", randomValue);
    }
    m->blit(frame);
}

void OldFilmEffect::reflect(engine::TypeBuilder<OldFilmEffect>& t) {
    using T = OldFilmEffect;
    t.field("oldFilmShader", &T::oldFilmShader)
        .field("oldFilmEffectAmount", &T::oldFilmEffectAmount)
        .field("screenShakingAmount", &T::screenShakingAmount)
        .field("screenFlashingAmount", &T::screenFlashingAmount)
        .field("sepiaColor", &T::sepiaColor)
        .field("vignetteTexture", &T::vignetteTexture)
        .field("vignetteAmount", &T::vignetteAmount)
        .field("scratchesTexture", &T::scratchesTexture)
        .field("scratchesXSpeed", &T::scratchesXSpeed)
        .field("scratchesYSpeed", &T::scratchesYSpeed)
        .field("dustTexture", &T::dustTexture)
        .field("dustXSpeed", &T::dustXSpeed)
        .field("dustYSpeed", &T::dustYSpeed);
}

ENGINE_REGISTER_COMPONENT(OldFilmEffect)
