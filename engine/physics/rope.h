// A rope of linked bodies hanging from its object, optionally holding a body at its end, that can be cut.
#pragma once

#include <functional>
#include <vector>

#include "engine/physics/physics.h"

class b2Body;
class b2Joint;

namespace engine {

// The rope runs from its object's position to the attached object (or to endOffset, in the object's local
// space, when nothing is attached) as a chain of linkCount links ("Link 0" at the top), children of the
// rope's object, each a small dynamic body joined to the next by a pivot. The top link hangs from the rope's
// own body when its object has one, else from a fixed point where the object stood when the rope was built.
// The rope is built before the first physics step after it is enabled; disabling it removes its links. Links
// are sized in world units, so the rope's object should not be scaled.
class Rope : public Component {
  public:
    Handle<GameObject> attached;  // needs a Rigidbody2D to be held
    Vec2 endOffset{0, -2};
    int linkCount = 10;
    float linkWidth = 0.1f;
    float linkMass = 0.1f;

    // Called with the rope and the index of the cut link each time the rope is cut, by any means.
    void addCutListener(std::function<void(Rope&, int)> listener);
    // Breaks the rope above link linkIndex: that link and all below it fall free. False (and nothing
    // happens) when there is no such link or the rope is already broken there.
    bool cut(int linkIndex);
    // The same, naming the link by its object.
    bool cutLink(GameObject* link);
    bool isCut(int linkIndex) const;
    GameObject* link(int linkIndex) const;

    void onEnable() override;
    void onDisable() override;
    static void reflect(TypeBuilder<Rope>& t);

  private:
    friend class detail::PhysicsWorld;
    void build();
    void jointGone(b2Joint* joint);

    bool built_ = false;
    std::vector<Handle<GameObject>> links_;
    std::vector<b2Joint*>
        joints_;                // joints_[i] holds link i to what is above it; the last one holds `attached`
    b2Body* anchor_ = nullptr;  // the fixed point, when the rope's object has no body
    std::vector<std::function<void(Rope&, int)>> listeners_;
};

}  // namespace engine
