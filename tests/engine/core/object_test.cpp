// Transforms, finding, components by type, cached lookups, and the registry's fields and named methods.
#include <gtest/gtest.h>

#include "engine/core/registry.h"
#include "engine/render/camera.h"
#include "engine/render/light2d.h"
#include "engine/runtime/scene_instance.h"
#include "engine/testing/harness.h"
#include "recorder.h"

using namespace engine;

namespace {
// Checks the engine's objects, mostly through a fresh test::Harness per test that supplies the
// engine creating and destroying them; only the duplicate registration test does without one. The
// earlier tests cover transforms and lookups, the later ones drive the process-wide Registry by
// name: fields are read from Value data and methods are called with a CallArg. Recorder serves as
// the sample component, and its journal is static, so the test that reads it looks just at the
// last entry. This helper allows 1e-4 per axis, since rotation leaves rounding in the results.
void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}
}  // namespace

// A parent scales a local point, then turns it, then moves it. The child's (1, 0, 0) becomes (2,
// 0, 0), then (0, 2, 0) after 90 degrees, then (10, 2, 0).
TEST(Transform, WorldAndLocalThroughParents) {
    test::Harness h;
    GameObject* parent = h.engine().createObject("parent");
    parent->transform().setLocalPosition({10, 0, 0});
    parent->transform().setLocalRotation(90);
    parent->transform().setLocalScale({2, 2, 1});
    GameObject* child = h.engine().createObject("child", &parent->transform());
    child->transform().setLocalPosition({1, 0, 0});
    expectNear(child->transform().position(), {10, 2, 0});
    expectNear(child->transform().right(), {0, 1, 0});
    expectNear(child->transform().up(), {-1, 0, 0});
    // The same steps take (0, 1, 0) to (0, 2, 0), (-2, 0, 0) and (8, 0, 0); the inverse undoes
    // them in reverse order.
    expectNear(parent->transform().transformPoint({0, 1, 0}), {8, 0, 0});
    expectNear(parent->transform().inverseTransformPoint({8, 0, 0}), {0, 1, 0});
    // The local position is worked out from the world one: the offset (0, 4, 0) turned back by 90
    // degrees is (4, 0, 0), and divided by the scale of 2 is (2, 0, 0).
    child->transform().setPosition({10, 4, 0});
    expectNear(child->transform().localPosition(), {2, 0, 0});
    child->transform().setRotation(0);
    EXPECT_NEAR(child->transform().localRotation(), -90, 1e-4);
}

TEST(Transform, ReparentKeepingOrNotTheWorldPosition) {
    test::Harness h;
    GameObject* a = h.engine().createObject("a");
    a->transform().setPosition({5, 5, 0});
    GameObject* c = h.engine().createObject("c");
    c->transform().setPosition({6, 5, 0});
    // With true the world position stays and the local one is recomputed: (6, 5) less a's (5, 5)
    // gives (1, 0).
    c->transform().setParent(&a->transform(), true);
    expectNear(c->transform().position(), {6, 5, 0});
    expectNear(c->transform().localPosition(), {1, 0, 0});
    // With false the local (1, 0, 0) stays, so it becomes the world position without a parent, and
    // an offset from a again after the next such call.
    c->transform().setParent(nullptr, false);
    expectNear(c->transform().position(), {1, 0, 0});
    c->transform().setParent(&a->transform(), false);
    expectNear(c->transform().position(), {6, 5, 0});
    a->transform().setParent(&c->transform());  // a cycle is refused
    // c hangs under a here, so the call left a as it was and reported the refusal through the log
    // instead of throwing.
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_TRUE(h.log().contains(LogLevel::Error, "descendant"));
}

TEST(Transform, ChildrenOrderAndFind) {
    test::Harness h;
    GameObject* root = h.engine().createObject("root");
    for (const char* n : {"x", "y", "z"}) h.engine().createObject(n, &root->transform());
    Transform& t = root->transform();
    EXPECT_EQ(t.child(0)->gameObject().name, "x");
    // Moving x to the end shifts the others down, giving y, z, x, and the sibling indexes follow
    // the new order.
    t.child(0)->setAsLastSibling();
    EXPECT_EQ(t.child(0)->gameObject().name, "y");
    EXPECT_EQ(t.child(2)->gameObject().name, "x");
    EXPECT_EQ(t.child(2)->siblingIndex(), 2);
    // find takes a child's name or a path with slashes, relative to this transform; a name that is
    // not there gives nullptr.
    h.engine().createObject("leaf", t.find("z"));
    EXPECT_EQ(t.find("z/leaf")->gameObject().name, "leaf");
    EXPECT_EQ(t.find("z/none"), nullptr);
    EXPECT_EQ(t.child(5), nullptr);
    EXPECT_EQ(h.engine().find("root/z/leaf"), &t.find("z/leaf")->gameObject());
    EXPECT_EQ(h.engine().find("/z"), nullptr) << "a leading slash names a root";
}

TEST(Find, ByNameTagAndTypeSkipInactiveUnlessAsked) {
    test::Harness h;
    GameObject* a = h.engine().createObject("guard");
    a->tag = "Teacher";
    a->addComponent<Recorder>();
    GameObject* b = h.engine().createObject("guard2");
    b->tag = "Teacher";
    b->addComponent<Recorder>();
    EXPECT_EQ(h.engine().findAllWithTag("Teacher").size(), 2u);
    EXPECT_EQ(h.engine().findObjectsOfType<Recorder>().size(), 2u);
    // b still exists from here on, but lookups by name, tag and type pass over it unless true is
    // given.
    b->setActive(false);
    EXPECT_EQ(h.engine().findWithTag("Teacher"), a);
    EXPECT_EQ(h.engine().find("guard2"), nullptr);
    EXPECT_EQ(h.engine().findObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(h.engine().findObjectsOfType<Recorder>(true).size(), 2u);
    // The search in children includes the object itself: a has no children, yet its own Recorder
    // is found.
    EXPECT_EQ(a->getComponentInChildren<Recorder>(), a->getComponent<Recorder>());
    EXPECT_EQ(a->componentByTypeName("Recorder"), a->getComponent<Recorder>());
}

TEST(Find, SiblingsAndSceneInstancesAreLookedUpAgainOnceTheFoundOneIsGone) {
    test::Harness h;
    GameObject* a = h.engine().createObject("a");
    auto* owner = a->addComponent<Recorder>();
    Sibling<Camera> camera{owner};
    // A miss is not remembered, so the camera added next is found through the same lookup.
    EXPECT_EQ(camera.get(), nullptr) << "none yet";
    auto* first = a->addComponent<Camera>();
    EXPECT_EQ(camera.get(), first);
    h.engine().destroy(first);
    // The replacement sits on the same object, so the lookup has to drop the first camera it had
    // found and search again.
    auto* second = a->addComponent<Camera>();
    h.frame();
    EXPECT_EQ(camera.get(), second) << "the destroyed one is not handed out";

    SceneInstance<Camera> lookup;
    // The handle follows one camera and turns empty with it, while the lookup searches again and
    // moves on to b's camera.
    Handle<Camera> found = lookup.get();
    EXPECT_EQ(found, second);
    GameObject* b = h.engine().createObject("b");
    auto* other = b->addComponent<Camera>();
    h.engine().destroy(a);
    h.frame();
    EXPECT_FALSE(found) << "a kept handle reads as empty once its object is gone";
    EXPECT_EQ(lookup.get(), other);
}

TEST(Transform, AReparentedObjectMovesIntoItsParentsScene) {
    test::Harness h;
    ASSERT_TRUE(h.loadScene("First"));
    GameObject* kept = h.engine().createObject("kept");
    h.engine().dontDestroyOnLoad(kept);
    GameObject* child = h.engine().createObject("child");
    // dontDestroyOnLoad has put kept into another scene than child's; without that difference the
    // final comparison would prove nothing.
    ASSERT_NE(child->scene(), kept->scene());
    child->transform().setParent(&kept->transform());
    EXPECT_EQ(child->scene(), kept->scene());
}

TEST(Registry, ANameOrATypeRegisteredTwiceIsAnError) {
    // Each call clashes on one key and brings a new one as the other. The lookups below show that
    // a refused add leaves neither new key behind in the shared registry.
    EXPECT_THROW(Registry::instance().add("Camera", typeid(int)), std::logic_error);
    EXPECT_THROW(Registry::instance().add("NoSuchName", typeid(Camera)), std::logic_error);
    EXPECT_EQ(Registry::instance().byName("NoSuchName"), nullptr);
    EXPECT_EQ(Registry::instance().byType(typeid(int)), nullptr);
}

TEST(Registry, CallsNamedMethodsWithTheirArgument) {
    test::Harness h;
    GameObject* o = h.engine().createObject("o");
    auto* r = o->addComponent<Recorder>();
    auto& reg = Registry::instance();
    // One argument carries a value of every kind used here, and each method receives the one that
    // fits its parameter type.
    CallArg arg;
    arg.intValue = 5;
    arg.floatValue = 2.5f;
    arg.stringValue = "named";
    arg.objectValue = o;
    EXPECT_TRUE(reg.call(*r, "SetNumber", arg));
    EXPECT_TRUE(reg.call(*r, "SetSpeed", arg));
    EXPECT_TRUE(reg.call(*r, "SetLabel", arg));
    EXPECT_TRUE(reg.call(*r, "Target", arg));
    // An unknown method name is reported by the return value, not by an exception.
    EXPECT_FALSE(reg.call(*r, "Missing", arg));
    EXPECT_EQ(r->number, 5);
    EXPECT_FLOAT_EQ(r->speed, 2.5f);
    EXPECT_EQ(r->label, "named");
    EXPECT_EQ(r->friendObject.get(), o);
    EXPECT_EQ(reg.byName("Recorder")->method("SetSpeed")->arg, ArgKind::Float);
    EXPECT_TRUE(o->sendMessage("Ping"));
    // SetLabel ran earlier, so the entry begins with the label and not with the object's name.
    EXPECT_EQ(Recorder::journal().back(), "named:ping");
}

TEST(Registry, FieldReadersTakeGoodValuesAndRefuseBadOnes) {
    // Resolves no object at all: the error thrown here is the one that the "ghost" case below must
    // let through.
    struct NoRefs : FieldContext {
        GameObject* object(const std::string& id) override { throw FieldError("no object " + id); }
        Component* component(const std::string&) override { return nullptr; }
    } ctx;
    test::Harness h;
    auto* r = h.engine().createObject("o")->addComponent<Recorder>();
    const TypeInfo* info = Registry::instance().byName("Recorder");
    auto set = [&](const char* field, Value v) { info->field(field)->read(*r, v, ctx); };

    set("offset", Value(Value::Array{1.0, 2.0}));
    // Two numbers are enough for a vector; z becomes 0.
    EXPECT_EQ(r->offset, Vec3(1, 2, 0));
    set("tint", Value("#ff000080"));
    // The last two digits are the alpha: 80 in hexadecimal is 128, and 128 / 255 is about 0.502,
    // hence the tolerance.
    EXPECT_NEAR(r->tint.a, 0.5, 0.01);
    EXPECT_EQ(r->tint.r, 1);
    set("tint", Value(Value::Array{0.0, 1.0, 0.0}));
    // A colour given as three numbers gets an alpha of 1.
    EXPECT_EQ(r->tint, Color(0, 1, 0, 1));
    set("flags", Value(Value::Array{1.0, 2.0, 3.0}));
    EXPECT_EQ(r->flags, (std::vector<int>{1, 2, 3}));
    set("friend", Value());
    EXPECT_FALSE(r->friendObject);

    // Refused are a fraction for an integer, too few numbers for a vector, a word for a colour, a
    // wrong element inside an array, an unknown id, and a number where a reference belongs.
    const std::pair<const char*, Value> bad[] = {
        {"number", Value(1.5)},
        {"offset", Value(Value::Array{1.0})},
        {"tint", Value("red")},
        {"flags", Value(Value::Array{1.0, Value("x")})},
        {"friend", Value(Value::Members{{"$ref", Value("ghost")}})},
        {"friend", Value(3)},
    };
    for (auto& [field, value] : bad) EXPECT_THROW(set(field, value), FieldError) << field;
}

TEST(Registry, AnEnumerationFieldTakesItsNameOrItsNumberAndGivesItsName) {
    struct NoRefs : FieldContext {
        GameObject* object(const std::string& id) override { throw FieldError("no object " + id); }
        Component* component(const std::string&) override { return nullptr; }
    } ctx;
    test::Harness h;
    auto* light = h.engine().createObject("o")->addComponent<Light2D>();
    const FieldInfo* field = Registry::instance().byName("Light2D")->field("lightType");
    struct Case {
        Value given;
        const char* error;  // nullptr: taken
        LightType read;
    };
    // Names must match in case, so "point" is refused. Numbers must be whole and belong to an
    // enumerator, so 2 and 0.5 fail with the same message. The read column counts only where error
    // is null.
    const Case cases[] = {
        {Value("Point"), nullptr, LightType::Point},
        {Value(0), nullptr, LightType::Global},
        {Value("point"), "expected one of \"Global\", \"Point\", got \"point\"", LightType::Global},
        {Value(2), "expected one of \"Global\", \"Point\" (or its number), got a number", LightType::Global},
        {Value(0.5), "expected one of \"Global\", \"Point\" (or its number), got a number",
         LightType::Global},
    };
    for (const Case& c : cases) {
        // Reset so that a Point left by one case cannot pass for the result of the next.
        light->lightType = LightType::Global;
        if (!c.error) {
            field->read(*light, c.given, ctx);
            EXPECT_EQ(light->lightType, c.read);
            continue;
        }
        try {
            field->read(*light, c.given, ctx);
            // Reached only when a bad value was taken without an exception.
            ADD_FAILURE() << c.error;
        } catch (const FieldError& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
    light->lightType = LightType::Point;
    EXPECT_EQ(field->get(*light).asString(), "Point");
}
