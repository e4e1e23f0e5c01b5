// The mesh renderer's sorting-layer accessor.
#include "game/foundation/util/mesh_renderer_sorting_layer.h"

namespace Kestrum {

// Both setters go through this lookup and skip the renderer when it gives null.
engine::MeshRenderer* MeshRenderer_SortingLayer::MeshRenderer() {
    return _meshRenderer.get();
}

// The value is remembered even without a renderer, but is not passed on to one added later.
// SortingLayer() returns this remembered value, so it is empty until the first call, whatever the
// renderer uses.
void MeshRenderer_SortingLayer::SetSortingLayer(const std::string& value) {
    if (auto* r = MeshRenderer()) r->sortingLayerName = value;
    _sortingLayer = value;
}

void MeshRenderer_SortingLayer::SetOrderInLayer(int value) {
    if (auto* r = MeshRenderer()) r->sortingOrder = value;
    _orderInLayer = value;
}

void MeshRenderer_SortingLayer::reflect(engine::TypeBuilder<MeshRenderer_SortingLayer>& t) {
    // Setters by name, for animation events.
    t.method("SetSortingLayer", &MeshRenderer_SortingLayer::SetSortingLayer)
        .method("SetOrderInLayer", &MeshRenderer_SortingLayer::SetOrderInLayer);
}

}  // namespace Kestrum

ENGINE_REGISTER_COMPONENT_AS(Kestrum::MeshRenderer_SortingLayer, "MeshRenderer_SortingLayer")
