// Shaders registered by name, materials holding their properties, and a blit running every pass.
#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/testing/harness.h"

using namespace engine;

namespace {

// The tests look shaders up by the names registered during static initialisation, before any test
// runs, and build materials on them. Passes leave their trace in the material's scratch vector,
// which shows their order. This context resolves no objects or components, as reading a shader
// field needs just the name.
struct NoContext : FieldContext {
    GameObject* object(const std::string&) override { return nullptr; }
    Component* component(const std::string&) override { return nullptr; }
};

const bool registered = [] {
    Shader::add("Test/Two Passes",
                {[](const PostEffectFrame&, Material& m) { m.scratch<std::vector<int>>().push_back(1); },
                 [](const PostEffectFrame&, Material& m) {
                     // The fallback 2 differs from the 7 set by the blit test, so a pass that
                     // missed the property would show.
                     m.scratch<std::vector<int>>().push_back(static_cast<int>(m.getFloat("_Step", 2)));
                 }});
    Shader::add("Test/Never", {}, [](SDL_Renderer*) { return false; });
    return true;
}();

}  // namespace

TEST(Material, PropertiesReadBackAndUnsetOnesFallBack) {
    Material m(*Shader::find("Test/Two Passes"));
    EXPECT_FALSE(m.hasProperty("_Amount"));
    EXPECT_EQ(m.getFloat("_Amount", 0.75f), 0.75f);
    m.setFloat("_Amount", 0.5f);
    // A second set replaces the first value.
    m.setFloat("_Amount", 0.25f);
    m.setColor("_Tint", Color(1, 0, 0, 1));
    EXPECT_EQ(m.getFloat("_Amount"), 0.25f);
    EXPECT_EQ(m.getColor("_Tint"), Color(1, 0, 0, 1));
    EXPECT_EQ(m.getColor("_Amount", Color::black()), Color::black()) << "a float is not a colour";
    EXPECT_EQ(m.getTexture("_MainTex"), nullptr);
}

TEST(Material, ABlitRunsThePassesInOrder) {
    Material m(*Shader::find("Test/Two Passes"));
    m.setFloat("_Step", 7);
    m.blit(PostEffectFrame{});
    m.blit(PostEffectFrame{});
    // Scratch data stays with the material between blits, so the second run appends to the first.
    EXPECT_EQ(m.scratch<std::vector<int>>(), (std::vector<int>{1, 7, 1, 7}));
}

TEST(Material, SceneFieldsNameAShader) {
    NoContext ctx;
    const Shader* s = nullptr;
    FieldTraits<const Shader*>::read(s, Value("Test/Two Passes"), ctx);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name(), "Test/Two Passes");
    EXPECT_TRUE(s->isSupported(nullptr));
    EXPECT_FALSE(Shader::find("Test/Never")->isSupported(nullptr));
    // The pointer still holds the shader from the first read, so this proves that an empty value
    // clears it.
    FieldTraits<const Shader*>::read(s, Value(), ctx);
    EXPECT_EQ(s, nullptr);
    EXPECT_THROW(FieldTraits<const Shader*>::read(s, Value("Test/Missing"), ctx), FieldError);
}
