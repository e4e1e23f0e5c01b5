// Shaders and materials for a camera's post effect. The SDL renderer has no programmable shaders, so a
// shader here is a program written in C++ and registered by name: a list of passes, each drawing with the
// renderer's textures and blend modes. A material is one shader with the values of its named properties
// (floats, colours, textures), which the passes read; a property never set reads as the pass's default.
//
//   engine::Shader::add("Studio/Tint", {[](const engine::PostEffectFrame& f, engine::Material& m) { ... }});
//   auto material = std::make_unique<engine::Material>(*engine::Shader::find("Studio/Tint"));
//   material->setColor("_Tint", c);
//   material->blit(frame);  // inside Camera::postEffect
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/registry.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"

namespace engine {

class Material;

class Shader {
  public:
    using Pass = std::function<void(const PostEffectFrame& frame, Material& material)>;
    // Whether a renderer can run the shader; a shader without a test runs wherever post effects run.
    using Support = std::function<bool(SDL_Renderer* renderer)>;

    // Registers a shader under its name (from a static initialiser, like a component type).
    static void add(std::string name, std::vector<Pass> passes, Support supported = {});
    // The shader of that name, or nullptr.
    static const Shader* find(std::string_view name);

    const std::string& name() const { return name_; }
    const std::vector<Pass>& passes() const { return passes_; }
    bool isSupported(SDL_Renderer* renderer) const { return !supported_ || supported_(renderer); }

  private:
    std::string name_;
    std::vector<Pass> passes_;
    Support supported_;
};

// A shader field in a scene file is the shader's name; null for none. An unknown name is an error.
template <>
struct FieldTraits<const Shader*> {
    static constexpr const char* kind = "shader";
    static void read(const Shader*& out, const Value& v, FieldContext& ctx);
    static Value write(const Shader* s) { return s ? Value(s->name()) : Value(); }
};

class Material {
  public:
    explicit Material(const Shader& shader) : shader_(&shader) {}
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    void setFloat(std::string_view name, float value) { set(name, value); }
    void setColor(std::string_view name, Color value) { set(name, value); }
    void setTexture(std::string_view name, SpriteRef value) { set(name, std::move(value)); }
    bool hasProperty(std::string_view name) const { return lookup(name) != nullptr; }
    float getFloat(std::string_view name, float fallback = 0) const;
    Color getColor(std::string_view name, Color fallback = Color::white()) const;
    SpriteRef getTexture(std::string_view name) const;

    // What a shader's passes keep from frame to frame (textures prepared for the output), made on first
    // use and dropped with the material. One type per shader.
    template <class T>
    T& scratch() {
        if (!scratch_) scratch_ = std::make_shared<T>();
        return *static_cast<T*>(scratch_.get());
    }

    // Draws the frame's source (the shader's main texture) into the output through every pass in order.
    void blit(const PostEffectFrame& frame);

  private:
    using Property = std::variant<float, Color, SpriteRef>;
    void set(std::string_view name, Property value);
    const Property* lookup(std::string_view name) const;

    const Shader* shader_;
    std::vector<std::pair<std::string, Property>> properties_;
    std::shared_ptr<void> scratch_;
};

}  // namespace engine
