// ChaseTriggerArea: an area of a chase track that fires once, on the first 2D trigger contact with the runner
// (a collider tagged "Player"); later contacts do nothing. The ending areas and the spider's madness area
// say what firing does.
#pragma once

#include "engine/core/registry.h"

class ChaseTriggerArea : public engine::Component {
  public:
    bool isTrigger = false;  // the area has fired

    void onTriggerEnter2D(engine::Collider2D& other) override;
    static void reflect(engine::TypeBuilder<ChaseTriggerArea>& t);

  protected:
    virtual void Fire() = 0;
};
