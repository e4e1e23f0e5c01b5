// The fixers' sorting layers and sprite lookups.
#include "game/exploration/sorting/sorting_layers.h"

#include <algorithm>
#include <set>

#include "engine/core/log.h"
#include "engine/scene/scene.h"

namespace sorting {

// Matches the exact name. The fallback is returned without checking that the list holds it.
std::string layerIn(std::string_view name, const std::vector<std::string>& defined) {
    if (std::find(defined.begin(), defined.end(), name) != defined.end()) return std::string(name);
    static std::set<std::string, std::less<>> warned;
    // insert reports true just the first time a name goes in, and the set is static, so a layer
    // asked for each frame logs one warning per run.
    if (warned.insert(std::string(name)).second)
        engine::log::warning("The sorting layer \"{0}\" is not one of the project's: \"Default\" is used",
                             name);
    return "Default";
}

std::string layer(std::string_view name) {
    return layerIn(name, engine::ProjectSettings::get().sortingLayers());
}

void setLayer(engine::SpriteRenderer& sprite, std::string_view name) {
    sprite.sortingLayerName = layer(name);
}

engine::SpriteRenderer* spriteOf(const engine::GameObject* object) {
    return object ? object->getComponent<engine::SpriteRenderer>() : nullptr;
}

engine::SpriteRenderer* childSprite(const engine::GameObject* object, int index) {
    // Only the upper end is checked, so index must not be negative.
    if (!object || index >= object->transform().childCount()) return nullptr;
    return spriteOf(&object->transform().child(index)->gameObject());
}

engine::SpriteRenderer* siblingSprite(const engine::GameObject& object, int index) {
    // Counts among all the parent's children, so the index can land on the object itself.
    const engine::Transform* parent = object.transform().parent();
    return parent ? childSprite(&parent->gameObject(), index) : nullptr;
}

}  // namespace sorting
