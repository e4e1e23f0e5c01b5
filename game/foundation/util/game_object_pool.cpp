// The object pool, its information container and the recyclers.
#include "game/foundation/util/game_object_pool.h"

#include <algorithm>

#include "engine/physics/physics.h"
#include "engine/runtime/engine.h"

namespace Kestrum {

// Adds initIndex copies to whatever already waits: with 3 held, a call for 5 leaves 8. They lie
// inactive until GetPooledInstance takes them, and carry no pool reference from here, since that
// is written when an object is handed out. A count of zero or less makes nothing.
void GameObjectPool::Init(const engine::TemplateRef& initPrefab, int initIndex) {
    if (pooledPrefab.name != initPrefab.name) pooledPrefab = initPrefab;
    auto& engine = engine::Engine::current();
    for (int i = 0; i < initIndex; ++i) {
        engine::GameObject* copy = engine.instantiateUnder(initPrefab.name, nullptr);
        if (!copy) return;  // the engine has logged why; more tries would only log it again
        pool.emplace_back(copy);
        copy->setActive(false);
    }
}

// Hands out the most recently recycled object first and makes a copy only when none waits, so the
// pool has no upper limit. The caller owns the outing: the pool keeps no record of the object
// until RecycleBackToPool brings it back.
engine::GameObject* GameObjectPool::GetPooledInstance(engine::Transform* parent) {
    std::lock_guard lock(poolLock);
    // Objects destroyed while they waited (with their scene, or by a script) cannot be handed out.
    std::erase_if(pool, [](const engine::Handle<engine::GameObject>& o) { return !o || o->destroyed(); });
    engine::GameObject* object = nullptr;
    if (pool.empty()) {
        object = engine::Engine::current().instantiateUnder(pooledPrefab.name, parent);
        if (!object) return nullptr;
    } else {
        object = pool.back().get();
        // It leaves the list before it is activated, because activation may run code that asks
        // this pool for an object and would otherwise get the same one.
        pool.pop_back();
        object->setActive(true);
        if (object->transform().parent() != parent) object->transform().setParent(parent, true);
    }
    // The container is added on the first outing and found again on later ones. poolSource is
    // rewritten each time, as an object may have been recycled into another pool than the one that
    // made it.
    auto* info = object->getComponent<GameObjectPool_InformationContainer>();
    if (!info) info = object->addComponent<GameObjectPool_InformationContainer>();
    info->poolSource = this;
    return object;
}

// Takes in an object without asking where it came from; null is ignored.
void GameObjectPool::RecycleBackToPool(engine::GameObject* pooledObj) {
    if (!pooledObj) return;
    std::lock_guard lock(poolLock);
    // Held twice, one object would later go to two callers at once. The search runs through the
    // whole list, so its cost grows with the number waiting.
    bool held = std::any_of(pool.begin(), pool.end(), [&](const engine::Handle<engine::GameObject>& o) {
        return o.get() == pooledObj;
    });
    if (held) return;
    // Listed before it is deactivated, so code run by the deactivation that recycles it again
    // finds it held and stops there.
    pool.emplace_back(pooledObj);
    pooledObj->setActive(false);
}

// Without initOnEnable the pool starts empty and fills only with what is recycled into it.
void GameObjectPool::onEnable() {
    if (initOnEnable) Init(pooledPrefab, initAmount);
}

void GameObjectPool::reflect(engine::TypeBuilder<GameObjectPool>& t) {
    t.field("pooledPrefab", &GameObjectPool::pooledPrefab)
        .field("initOnEnable", &GameObjectPool::initOnEnable)
        .field("initAmount", &GameObjectPool::initAmount);
}

// With no pool recorded nothing happens, and the object stays as it is.
void GameObjectPool_InformationContainer::RecycleItselfBackToPool() {
    if (poolSource) poolSource->RecycleBackToPool(&gameObject());
}

void GameObjectPool_InformationContainer::reflect(
    engine::TypeBuilder<GameObjectPool_InformationContainer>& t) {
    t.field("poolSource", &GameObjectPool_InformationContainer::poolSource)
        .method("RecycleItselfBackToPool", &GameObjectPool_InformationContainer::RecycleItselfBackToPool);
}

GameObjectPool_InformationContainer* GameObjectPool_RecycleAfterAwhile::PoolInfoContainer() {
    return _poolInfoContainer.get();
}

void GameObjectPool_RecycleAfterAwhile::Recycle() {
    if (auto* info = PoolInfoContainer()) info->RecycleItselfBackToPool();
}

// Handing an object out activates it, so every outing starts its own countdown. With recycleTime
// 1, an object recycled by an area at 0.4 s and handed out again at 0.7 s would, under the old
// call, vanish at 1.0 s, after only 0.3 s.
void GameObjectPool_RecycleAfterAwhile::onEnable() {
    // A call left from an earlier outing (the object went back early, through an area) would cut this one
    // short.
    cancelInvoke("Recycle");
    invoke("Recycle", recycleTime);
}

void GameObjectPool_RecycleAfterAwhile::reflect(engine::TypeBuilder<GameObjectPool_RecycleAfterAwhile>& t) {
    t.field("recycleTime", &GameObjectPool_RecycleAfterAwhile::recycleTime)
        .method("Recycle", &GameObjectPool_RecycleAfterAwhile::Recycle);
}

// The tag and the container must both sit on the object that carries the collider, as its parents
// are not searched. An empty tag list recycles nothing.
void GameObjectPool_RecycleArea::onTriggerEnter2D(engine::Collider2D& other) {
    if (recyclableTag.empty()) return;
    engine::GameObject& object = other.gameObject();
    if (std::find(recyclableTag.begin(), recyclableTag.end(), object.tag) == recyclableTag.end()) return;
    auto* info = object.getComponent<GameObjectPool_InformationContainer>();
    if (info && info->poolSource) info->poolSource->RecycleBackToPool(&object);
}

void GameObjectPool_RecycleArea::reflect(engine::TypeBuilder<GameObjectPool_RecycleArea>& t) {
    t.field("recyclableTag", &GameObjectPool_RecycleArea::recyclableTag).names(engine::NameKind::Tag);
}

}  // namespace Kestrum

ENGINE_REGISTER_COMPONENT_AS(Kestrum::GameObjectPool, "GameObjectPool")
ENGINE_REGISTER_COMPONENT_AS(Kestrum::GameObjectPool_InformationContainer,
                             "GameObjectPool_InformationContainer")
ENGINE_REGISTER_COMPONENT_AS(Kestrum::GameObjectPool_RecycleAfterAwhile, "GameObjectPool_RecycleAfterAwhile")
ENGINE_REGISTER_COMPONENT_AS(Kestrum::GameObjectPool_RecycleArea, "GameObjectPool_RecycleArea")
