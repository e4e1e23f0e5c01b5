// The object pool for effects spawned again and again, the information container it puts on what it hands
// out, and the two recyclers that hand objects back: after a while, or on entering a trigger area.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/registry.h"

namespace Kestrum {

class GameObjectPool : public engine::Component {
  public:
    engine::TemplateRef pooledPrefab;
    bool initOnEnable = false;
    int initAmount = 5;

    // Makes initIndex inactive copies of the template at the scene root and keeps them; the template becomes
    // the pool's own.
    void Init(const engine::TemplateRef& initPrefab, int initIndex);
    // The last object recycled (or a new copy under `parent` when none waits), active and under `parent`;
    // nullptr when the template cannot be made.
    engine::GameObject* GetPooledInstance(engine::Transform* parent);
    // Deactivates the object and keeps it for the next request; an object the pool holds already stays once.
    void RecycleBackToPool(engine::GameObject* pooledObj);

    void onEnable() override;
    static void reflect(engine::TypeBuilder<GameObjectPool>& t);

  private:
    std::vector<engine::Handle<engine::GameObject>> pool;
    // Reentrant: activating a handed-out object may run code that recycles into this pool.
    std::recursive_mutex poolLock;
};

class GameObjectPool_InformationContainer : public engine::Component {
  public:
    // The pool that handed the object out last.
    engine::Handle<GameObjectPool> poolSource;

    void RecycleItselfBackToPool();
    static void reflect(engine::TypeBuilder<GameObjectPool_InformationContainer>& t);
};

class GameObjectPool_RecycleAfterAwhile : public engine::Component {
  public:
    float recycleTime = 1;

    GameObjectPool_InformationContainer* PoolInfoContainer();
    void Recycle();

    void onEnable() override;
    static void reflect(engine::TypeBuilder<GameObjectPool_RecycleAfterAwhile>& t);

  private:
    engine::Sibling<GameObjectPool_InformationContainer> _poolInfoContainer{this};
};

class GameObjectPool_RecycleArea : public engine::Component {
  public:
    std::vector<std::string> recyclableTag;

    void onTriggerEnter2D(engine::Collider2D& other) override;
    static void reflect(engine::TypeBuilder<GameObjectPool_RecycleArea>& t);
};

}  // namespace Kestrum
