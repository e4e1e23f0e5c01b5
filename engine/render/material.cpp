// The shader registry and materials.
#include "engine/render/material.h"

#include <map>

namespace engine {

namespace {
// Holds the shaders in one map by name and runs a material's passes over a camera frame.
// Registration fills the map, and scene fields look names up in it. A material points at its
// shader and keeps a list of named values, which the passes get back through the typed getters.
std::map<std::string, Shader, std::less<>>& shaders() {
    // Built on first use, so static initialisers in other source files can register shaders in
    // whatever order they run.
    static std::map<std::string, Shader, std::less<>> all;
    return all;
}
}  // namespace

void Shader::add(std::string name, std::vector<Pass> passes, Support supported) {
    // Adding a name again replaces that entry in place. Map nodes do not move, so pointers from
    // find() outlast later additions.
    Shader& s = shaders()[name];
    s.name_ = std::move(name);
    s.passes_ = std::move(passes);
    s.supported_ = std::move(supported);
}

const Shader* Shader::find(std::string_view name) {
    auto it = shaders().find(name);
    return it == shaders().end() ? nullptr : &it->second;
}

void FieldTraits<const Shader*>::read(const Shader*& out, const Value& v, FieldContext&) {
    if (v.isNull()) {
        out = nullptr;
        return;
    }
    if (!v.isString()) detail::badField("a shader name (a string) or null", v);
    out = Shader::find(v.asString());
    if (!out) throw FieldError("no shader is named \"" + v.asString() + "\"");
}

void Material::set(std::string_view name, Property value) {
    for (auto& [key, property] : properties_)
        if (key == name) {
            property = std::move(value);
            return;
        }
    properties_.emplace_back(std::string(name), std::move(value));
}

const Material::Property* Material::lookup(std::string_view name) const {
    for (auto& [key, property] : properties_)
        if (key == name) return &property;
    return nullptr;
}

float Material::getFloat(std::string_view name, float fallback) const {
    const Property* p = lookup(name);
    // A value stored as another type counts as unset: after setColor("x", c), getFloat("x", 2)
    // returns 2.
    return p && std::holds_alternative<float>(*p) ? std::get<float>(*p) : fallback;
}

Color Material::getColor(std::string_view name, Color fallback) const {
    const Property* p = lookup(name);
    return p && std::holds_alternative<Color>(*p) ? std::get<Color>(*p) : fallback;
}

SpriteRef Material::getTexture(std::string_view name) const {
    const Property* p = lookup(name);
    return p && std::holds_alternative<SpriteRef>(*p) ? std::get<SpriteRef>(*p) : nullptr;
}

void Material::blit(const PostEffectFrame& frame) {
    for (const Shader::Pass& pass : shader_->passes()) pass(frame, *this);
}

}  // namespace engine
