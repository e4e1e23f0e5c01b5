// The object pool (last in first out, recycling twice, re-parenting, fills), its recyclers, the mesh
// renderer's sorting-layer accessor and the distance comparer.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/harness.h"
#include "game/foundation/util/game_object_pool.h"
#include "game/foundation/util/mesh_renderer_sorting_layer.h"
#include "game/foundation/util/target_position_distance_comparer.h"

using engine::GameObject;
using engine::Vec3;
using namespace Kestrum;

namespace {

// The pool copies a game template that sits at (0, 0, -10).
constexpr const char* kTemplate = "Main Camera";

// Each test gets a fresh engine with the scene loaded, one pool that has made nothing yet, and two
// possible parents. Tests count the pool's work through copies(), which searches the whole engine
// and therefore also finds objects that a pool made but has not handed out.
struct PoolTest : ::testing::Test {
    engine::test::Harness h;
    GameObjectPool* pool = nullptr;
    GameObject* parent = nullptr;
    GameObject* other = nullptr;
    std::set<GameObject*> sceneCamera;

    PoolTest() {
        // An ASSERT cannot be used here, since GoogleTest's fatal checks return from the enclosing
        // function and do not compile in a constructor.
        EXPECT_TRUE(h.loadScene("Placeholder"));
        pool = h.engine().createObject("Pool")->addComponent<GameObjectPool>();
        pool->pooledPrefab = {kTemplate};
        parent = h.engine().createObject("Parent");
        // The two parents stand at different places away from the origin, so a mix-up of local and
        // world positions changes the numbers the tests compare.
        parent->transform().setPosition({5, 5, 0});
        other = h.engine().createObject("Other");
        other->transform().setPosition({-3, 2, 0});
        // This must come before the pool makes anything. sceneCamera is still empty during this
        // call, so the scene's own camera is found; from then on copies() leaves it out and counts
        // pool objects alone.
        sceneCamera = copies();  // the scene's own camera is made from the same template
    }

    std::set<GameObject*> copies() {
        std::set<GameObject*> out;
        h.engine().forEachObject([&](GameObject& o) {
            // rfind with position 0 tests for a prefix, so a copy whose name carries something
            // after the template's name still matches. Inactive objects are counted as well, which
            // the fill test depends on.
            if (o.name.rfind(kTemplate, 0) == 0 && o.getComponent<engine::Camera>() && !o.destroyed() &&
                !sceneCamera.count(&o))
                out.insert(&o);
        });
        return out;
    }
};

}  // namespace

TEST_F(PoolTest, AnEmptyPoolMakesACopyUnderTheParentAndReusesItOnceRecycled) {
    GameObject* first = pool->GetPooledInstance(&parent->transform());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform().parent(), &parent->transform());
    // The template's position is applied as a local one: under a parent at (5, 5, 0) the copy
    // stands at (5, 5, -10) in the world.
    EXPECT_EQ(first->transform().localPosition(), (Vec3{0, 0, -10})) << "placed as the template places it";
    // The container links a copy to the pool that made it, which lets the object be recycled by
    // code that does not know the pool.
    auto* info = first->getComponent<GameObjectPool_InformationContainer>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->poolSource.get(), pool);

    info->RecycleItselfBackToPool();
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->transform().parent(), &parent->transform()) << "a recycled object keeps its parent";

    GameObject* again = pool->GetPooledInstance(&parent->transform());
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->activeInHierarchy());
    // Reuse must not attach a second container, or a long-lived object would gain one on each
    // outing.
    EXPECT_EQ(again->getComponents<GameObjectPool_InformationContainer>().size(), 1u);
    EXPECT_EQ(copies().size(), 1u) << "no new copy was made";
}

TEST_F(PoolTest, HandsOutTheLastRecycledFirstAndHoldsEachObjectOnce) {
    GameObject* a = pool->GetPooledInstance(&parent->transform());
    GameObject* b = pool->GetPooledInstance(&parent->transform());
    ASSERT_NE(a, b);
    pool->RecycleBackToPool(a);
    pool->RecycleBackToPool(b);
    // The waiting objects are now a, then b, with b on top. Were this third call to add a again,
    // the handouts would be a, b, a, and two users would share one object. As it is they are b, a
    // and then a new copy c, three copies in all.
    pool->RecycleBackToPool(a);  // held already: stays where it was
    EXPECT_EQ(pool->GetPooledInstance(&parent->transform()), b);
    EXPECT_EQ(pool->GetPooledInstance(&parent->transform()), a);
    GameObject* c = pool->GetPooledInstance(&parent->transform());
    EXPECT_NE(c, a) << "a twice-recycled object was handed out twice";
    EXPECT_NE(c, b);
    EXPECT_EQ(copies().size(), 3u);
}

TEST_F(PoolTest, ReparentsOnlyForAnotherParentKeepingTheWorldPosition) {
    GameObject* a = pool->GetPooledInstance(&parent->transform());
    // Under the parent at (5, 5, 0) this local position is (6, 6, 0) in the world.
    a->transform().setLocalPosition({1, 1, 0});
    const Vec3 world = a->transform().position();
    pool->RecycleBackToPool(a);

    ASSERT_EQ(pool->GetPooledInstance(&parent->transform()), a);
    // With the same parent nothing is moved: the object returns where its last user left it, not
    // at the template's position. Callers that need a certain place have to set it.
    EXPECT_EQ(a->transform().localPosition(), (Vec3{1, 1, 0}));
    pool->RecycleBackToPool(a);

    ASSERT_EQ(pool->GetPooledInstance(&other->transform()), a);
    EXPECT_EQ(a->transform().parent(), &other->transform());
    // The world position (6, 6, 0) survives the change of parent. As the other parent is at (-3,
    // 2, 0), the local position becomes (9, 4, 0).
    EXPECT_EQ(a->transform().position(), world);
    EXPECT_EQ(a->transform().localPosition(), world - other->transform().position());
}

TEST_F(PoolTest, FillsMakeInactiveCopiesAtTheRootAndEachEnablingAddsMore) {
    // A filled copy has no parent yet; it gets one when it is handed out.
    pool->Init({kTemplate}, 3);
    std::set<GameObject*> made = copies();
    ASSERT_EQ(made.size(), 3u);
    for (GameObject* o : made) {
        EXPECT_FALSE(o->activeSelf());
        EXPECT_EQ(o->transform().parent(), nullptr);
    }

    auto* filling = h.engine().createObject("Filling");
    // Inactive first, so that the fields below are set before the component is enabled;
    // initOnEnable is read at that moment.
    filling->setActive(false);
    auto* pool2 = filling->addComponent<GameObjectPool>();
    pool2->pooledPrefab = {kTemplate};
    pool2->initOnEnable = true;
    pool2->initAmount = 2;
    filling->setActive(true);
    filling->setActive(false);
    filling->setActive(true);
    // Two enablings at 2 copies each make 4, and the 3 from Init bring the total to 7. Disabling
    // in between removes none of them.
    EXPECT_EQ(copies().size(), 7u);

    // The first pool hands out its own three copies only. The four waiting in the second pool are
    // not shared, so the fourth request makes a new object.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(made.count(pool->GetPooledInstance(&parent->transform())));
    EXPECT_FALSE(made.count(pool->GetPooledInstance(&parent->transform()))) << "the fill is used up";
}

TEST_F(PoolTest, AnObjectDestroyedWhileWaitingIsNotHandedOut) {
    GameObject* a = pool->GetPooledInstance(&parent->transform());
    pool->RecycleBackToPool(a);
    // The object goes while the pool still has it on its waiting list, so the pool has to notice
    // the dead entry and pass over it. The checks ask for a live object and do not compare
    // addresses, since new objects may reuse the memory of old ones.
    h.engine().destroyImmediate(a);
    GameObject* b = pool->GetPooledInstance(&parent->transform());
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->activeInHierarchy());
}

TEST_F(PoolTest, RecycleAfterAwhileHandsBackEachOutingAfterItsOwnTime) {
    GameObject* a = pool->GetPooledInstance(&parent->transform());
    a->addComponent<GameObjectPool_RecycleAfterAwhile>();  // 1 s, counted from now
    h.runFor(0.9);
    EXPECT_TRUE(a->activeSelf());
    // 1.1 s have now passed since the component was added, just over its one second.
    h.runFor(0.2);
    EXPECT_FALSE(a->activeSelf());

    // Out again, back early through some other way, out once more: the new outing gets its full second.
    ASSERT_EQ(pool->GetPooledInstance(&parent->transform()), a);
    h.runFor(0.5);
    pool->RecycleBackToPool(a);
    ASSERT_EQ(pool->GetPooledInstance(&parent->transform()), a);
    // This is 0.7 s into the new outing but 1.2 s after the previous handout. A timer left over
    // from that one would have fired at 1.0 s.
    h.runFor(0.7);
    EXPECT_TRUE(a->activeSelf()) << "recycled by the first outing's call";
    // At 1.1 s of its own time the new outing ends as well, so the early return did not cancel the
    // timer for good.
    h.runFor(0.4);
    EXPECT_FALSE(a->activeSelf());
}

TEST_F(PoolTest, RecycleAfterAwhileIgnoresAnObjectNoPoolHandedOut) {
    GameObject* loose = h.engine().createObject("Loose");
    // Both ways in are tried: the direct call here and the component's own timer during the wait.
    // Without an information container there is no pool to go back to, so the object must be left
    // alone.
    loose->addComponent<GameObjectPool_RecycleAfterAwhile>()->Recycle();
    h.runFor(1.2);
    EXPECT_TRUE(loose->activeSelf());
    EXPECT_EQ(loose->getComponent<GameObjectPool_InformationContainer>(), nullptr);
}

TEST_F(PoolTest, RecycleAreaTakesBackPooledObjectsOfItsTags) {
    struct Case {
        std::vector<std::string> tags;
        const char* objectTag;
        bool pooled;
        bool recycled;
    };
    // In order: an empty tag list takes back nothing, a match may stand anywhere in the list,
    // another tag is ignored, and an object without a pool stays even though its tag matches.
    const Case cases[] = {
        {{}, "Player", true, false},
        {{"Finish", "Player"}, "Player", true, true},
        {{"Finish", "Player"}, "Respawn", true, false},
        {{"Player"}, "Player", false, false},
    };
    auto* area = h.engine().createObject("Area")->addComponent<GameObjectPool_RecycleArea>();
    for (const Case& c : cases) {
        area->recyclableTag = c.tags;
        GameObject* o =
            c.pooled ? pool->GetPooledInstance(&parent->transform()) : h.engine().createObject("Loose");
        // The tag is set after each handout because a pooled object keeps its old one: the object
        // recycled in the second case can return in the third.
        o->tag = c.objectTag;
        // The handler is called directly, so these cases test its decision without needing a
        // physics step.
        area->onTriggerEnter2D(*o->addComponent<engine::CircleCollider2D>());
        EXPECT_EQ(!o->activeSelf(), c.recycled) << c.objectTag << " tags " << c.tags.size();
        // A recycled object is inactive and belongs to the pool again, so only the ones left
        // active are removed here.
        if (o->activeSelf()) h.engine().destroyImmediate(o);
    }
}

TEST_F(PoolTest, RecycleAreaWorksThroughThePhysicsTrigger) {
    auto* areaObject = h.engine().createObject("Area");
    areaObject->addComponent<engine::BoxCollider2D>()->isTrigger = true;
    areaObject->addComponent<GameObjectPool_RecycleArea>()->recyclableTag = {"Finish"};

    GameObject* effect = pool->GetPooledInstance(nullptr);
    effect->tag = "Finish";
    effect->transform().setPosition({0, 0, 0});
    // Without gravity the body stays inside the area until the trigger is noticed.
    effect->addComponent<engine::Rigidbody2D>()->gravityScale = 0;
    effect->addComponent<engine::CircleCollider2D>();
    h.frames(3);
    EXPECT_FALSE(effect->activeSelf());
    // Getting the same object back shows that the area returned it to its pool and did not merely
    // switch it off.
    EXPECT_EQ(pool->GetPooledInstance(nullptr), effect);
}

TEST(MeshRenderer_SortingLayer, WritesThroughToTheRendererAndKeepsTheValues) {
    engine::test::Harness h;
    GameObject* o = h.engine().createObject("Mesh");
    auto* renderer = o->addComponent<engine::MeshRenderer>();
    auto* accessor = o->addComponent<MeshRenderer_SortingLayer>();
    EXPECT_EQ(accessor->SortingLayer(), "") << "nothing is read from the renderer";
    accessor->SetSortingLayer("Note");
    accessor->SetOrderInLayer(7);
    EXPECT_EQ(renderer->sortingLayerName, "Note");
    EXPECT_EQ(renderer->sortingOrder, 7);
    EXPECT_EQ(accessor->SortingLayer(), "Note");
    EXPECT_EQ(accessor->OrderInLayer(), 7);
    EXPECT_EQ(accessor->MeshRenderer(), renderer);

    GameObject* bare = h.engine().createObject("Bare");
    auto* lonely = bare->addComponent<MeshRenderer_SortingLayer>();
    // Without a renderer to write to, the value is still stored and can be read back, and nothing
    // fails.
    lonely->SetOrderInLayer(3);
    EXPECT_EQ(lonely->OrderInLayer(), 3);
    EXPECT_EQ(lonely->MeshRenderer(), nullptr);
}

TEST(TargetPositionDistanceComparer, ComparesDistancesToTheTarget) {
    const TargetPositionDistanceComparer cmp({2.5f, 2.5f, 0});
    struct Case {
        Vec3 x, y;
        int expected;
    };
    // The distances are 1 against 2, 2 against 1, 1 against 1, and 0 against 0.5. The last pair
    // differs only in z, so depth counts too. Equal distances on opposite sides give 0.
    const Case cases[] = {
        {{3.5f, 2.5f, 0}, {2.5f, 4.5f, 0}, -1},
        {{2.5f, 4.5f, 0}, {3.5f, 2.5f, 0}, 1},
        {{3.5f, 2.5f, 0}, {1.5f, 2.5f, 0}, 0},
        {{2.5f, 2.5f, 0}, {2.5f, 2.5f, 0.5f}, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(cmp.Compare(c.x, c.y), c.expected) << c.x.x << "," << c.x.y;

    std::vector<Vec3> cells{{5.5f, 2.5f, 0}, {2.5f, 3.5f, 0}, {0.5f, 0.5f, 0}, {4.5f, 2.5f, 0}};
    // The comparer also serves as the ordering for std::sort. The distances are 3, 1, about 2.83
    // and 2, so the cells end up in the order 1, 2, 2.83, 3.
    std::sort(cells.begin(), cells.end(), cmp);
    EXPECT_EQ(cells, (std::vector<Vec3>{{2.5f, 3.5f, 0}, {4.5f, 2.5f, 0}, {0.5f, 0.5f, 0}, {5.5f, 2.5f, 0}}));
}
