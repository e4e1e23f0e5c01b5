// Gives scripts and animations the sorting layer and order of a mesh renderer, which has no editor fields
// of its own for them.
#pragma once

#include <string>

#include "engine/core/registry.h"
#include "engine/render/mesh_renderer.h"

namespace Kestrum {

class MeshRenderer_SortingLayer : public engine::Component {
  public:
    const std::string& SortingLayer() const { return _sortingLayer; }
    void SetSortingLayer(const std::string& value);
    int OrderInLayer() const { return _orderInLayer; }
    void SetOrderInLayer(int value);
    // The mesh renderer of the same object, looked up again once the cached one is gone.
    engine::MeshRenderer* MeshRenderer();

    static void reflect(engine::TypeBuilder<MeshRenderer_SortingLayer>& t);

  private:
    std::string _sortingLayer;
    int _orderInLayer = 0;
    engine::Sibling<engine::MeshRenderer> _meshRenderer{this};
};

}  // namespace Kestrum
