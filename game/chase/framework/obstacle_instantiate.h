// ObstacleInstantiate: scatters the obstacles of a chase track when the scene starts. Each direct child is an
// anchor; the anchors take the templates in turn, each at a random whole-number offset of up to 3 units
// that keeps the template's box within 3.5 units of its anchor. With C3 set an anchor stays empty with
// probability 20/71; an empty anchor does not take a template's turn.
#pragma once

#include <vector>

#include "engine/core/registry.h"

class ObstacleInstantiate : public engine::Component {
  public:
    std::vector<engine::TemplateRef> Obstacles;  // each with a 2D box collider on its root
    bool C3 = false;
    int ObstacleNumber = 0;  // the template used last

    void start() override;
    static void reflect(engine::TypeBuilder<ObstacleInstantiate>& t);

  private:
    void fill(engine::Transform& anchor);
};
