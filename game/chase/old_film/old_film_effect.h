// OldFilmEffect: a camera's post effect that gives its picture the look of old film: a sepia tint with film
// grain, a vignette, moving scratches and dust, shaking and flicker. The component only feeds the shader
// (oldFilmShader; the scenes use "Tessaloom/Old Film" of old_film_shader.cpp) with its amounts, which other
// components write at any time; the next drawn frame uses them. The spider chase switches it on when the
// runner is eaten; a chapter-3 street raises its amounts as the walker goes.
#pragma once

#include <memory>

#include "engine/core/registry.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"

class OldFilmEffect : public engine::Component {
  public:
    const engine::Shader* oldFilmShader = nullptr;
    float oldFilmEffectAmount = 0.75f;  // 0 to 1 in the scene editor
    float screenShakingAmount = 0.5f;
    float screenFlashingAmount = 0.5f;
    engine::Color sepiaColor{140 / 255.0f, 110 / 255.0f, 140 / 255.0f, 1};
    engine::SpriteRef vignetteTexture;
    float vignetteAmount = 1;  // 0 to 1 in the scene editor
    engine::SpriteRef scratchesTexture;
    float scratchesXSpeed = 10;
    float scratchesYSpeed = 10;
    engine::SpriteRef dustTexture;
    float dustXSpeed = 6;
    float dustYSpeed = 3.5f;
    // Made from the shader on first use, destroyed when the component is disabled.
    std::unique_ptr<engine::Material> curMaterial;
    float randomValue = 0;

    // The material, made first when there is none (and nullptr without a shader).
    engine::Material* material();
    // The camera's picture of one frame, drawn into the output through the material.
    void OnRenderImage(const engine::PostEffectFrame& frame);

    void onEnable() override;
    void start() override;
    void update() override;
    void onDisable() override;
    static void reflect(engine::TypeBuilder<OldFilmEffect>& t);

  private:
    engine::Sibling<engine::Camera> camera_{this};
};
