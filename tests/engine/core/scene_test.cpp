// Scene files, templates, the build list, loading modes, scene-lifetime statics and bad input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/files/files.h"
#include "engine/resources/resources.h"
#include "engine/testing/harness.h"
#include "recorder.h"
#include "support/folders.h"

using namespace engine;

namespace {

// Runs scene loading through the harness, partly on scenes from the build list and partly on JSON
// texts written to a scratch folder. A load asked of scenes() takes effect when h.frame() runs,
// while h.loadScene and h.loadSceneFile return their result directly. The tests then look at which
// objects exist, which scene is active, what the Recorder journal holds and what was logged. This
// counter starts at 7 and shows when values tied to a scene's lifetime are reset.
SceneStatic<int> sceneCounter{7};

struct SceneTest : ::testing::Test {
    // The journal is static and may still hold entries from earlier tests in the same process.
    SceneTest() { Recorder::journal().clear(); }
    test::Harness h;
    std::filesystem::path scratch = support::scratchFolder();

    // Writes a scene file into a scratch folder and returns its path.
    std::filesystem::path write(const std::string& name, const std::string& text) {
        auto file = scratch / (name + ".json");
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before a test loads it.
        std::ofstream(file) << text;
        return file;
    }
};

}  // namespace

TEST_F(SceneTest, BuildListMapsIndexAndName) {
    auto& scenes = h.engine().scenes();
    EXPECT_EQ(scenes.sceneCount(), 3);
    EXPECT_EQ(scenes.nameOf(1), "Second");
    EXPECT_EQ(scenes.indexOf("Broken"), 2);
    // An unknown name gives -1, and an index outside the list gives an empty name, so neither
    // lookup throws.
    EXPECT_EQ(scenes.indexOf("Missing"), -1);
    EXPECT_EQ(scenes.nameOf(9), "");
}

TEST_F(SceneTest, LoadsObjectsFieldsReferencesAndTemplates) {
    ASSERT_TRUE(h.loadScene("First"));
    EXPECT_EQ(h.activeScene()->name(), "First");
    EXPECT_EQ(h.activeScene()->buildIndex(), 0);

    GameObject* a = h.find("A");
    GameObject* b = h.find("B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->tag, "Player");
    EXPECT_EQ(a->layer, 8);
    EXPECT_EQ(a->transform().position(), Vec3(1, 2, 0));
    auto* rb = b->getComponent<Recorder>();
    // B refers to A twice, as an object and as a component; the second reference has to end at A's
    // Recorder.
    EXPECT_EQ(rb->friendObject.get(), a);
    EXPECT_EQ(rb->friendRecorder.get(), a->getComponent<Recorder>());

    GameObject* c = h.find("B/C");
    ASSERT_NE(c, nullptr);
    EXPECT_NEAR(c->transform().position().x, 0, 1e-5);  // B is turned 90 degrees
    EXPECT_NEAR(c->transform().position().y, 1, 1e-5);

    GameObject* widget = h.find("Widget One");
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->transform().position(), Vec3(5, 5, 0));
    GameObject* knob = h.find("Widget One/Knob");
    ASSERT_NE(knob, nullptr);
    // The template's own label is "knob", as the journal in the next test shows; the scene
    // replaces it for this instance.
    EXPECT_EQ(knob->getComponent<Recorder>()->label, "knob override");
    EXPECT_EQ(knob->getComponent<Recorder>()->friendObject.get(), widget)
        << "template ids resolve inside the instance";
}

TEST_F(SceneTest, InstantiatesATemplateAtAPositionUnderAParent) {
    ASSERT_TRUE(h.loadScene("Second"));
    GameObject* parent = h.find("Only");
    // The position and angle are world values even though a parent is given; instantiateUnder,
    // tested at the end, keeps the template's local placement instead.
    GameObject* w = h.engine().instantiate("Widget", {2, 3, 0}, 45, &parent->transform());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->transform().parent(), &parent->transform());
    EXPECT_NEAR(w->transform().position().x, 2, 1e-5);
    EXPECT_NEAR(w->transform().rotation(), 45, 1e-4);
    EXPECT_EQ(Recorder::journal().back(), "knob:enable") << "wakes inside the call";
    // An unknown template gives nullptr and a logged error, so a caller has to check the result.
    EXPECT_EQ(h.engine().instantiate("Nope"), nullptr);
    EXPECT_TRUE(h.log().contains(LogLevel::Error, "Nope"));
}

TEST_F(SceneTest, RequestedLoadReplacesAtTheEndOfTheFrameAndResetsStatics) {
    ASSERT_TRUE(h.loadScene("First"));
    // A value other than the initial 7, so that a reset can be told from a static left alone.
    sceneCounter = 42;
    Handle<GameObject> a = h.find("A");
    h.engine().scenes().loadScene(1);
    // The request alone changes nothing: the old objects live on and the static keeps its value
    // until the frame runs.
    EXPECT_EQ(static_cast<int>(sceneCounter), 42);
    EXPECT_TRUE(a);
    h.frame();
    // A handle is used for this check because a plain pointer to the destroyed object could not be
    // tested.
    EXPECT_FALSE(a);
    EXPECT_EQ(h.activeScene()->name(), "Second");
    EXPECT_EQ(static_cast<int>(sceneCounter), 7);
    EXPECT_NE(h.find("Only"), nullptr);
}

TEST_F(SceneTest, AdditiveLoadAndUnloadKeepTheActiveScene) {
    ASSERT_TRUE(h.loadScene("Second"));
    sceneCounter = 3;
    h.engine().scenes().loadScene("First", LoadMode::Additive);
    h.frame();
    // First's objects join those of Second, but the active scene does not change.
    EXPECT_EQ(h.activeScene()->name(), "Second");
    EXPECT_NE(h.find("A"), nullptr);
    EXPECT_NE(h.find("Only"), nullptr);
    EXPECT_EQ(static_cast<int>(sceneCounter), 3) << "an additive load keeps statics";
    // Unloading takes away First's objects alone; those of the active scene stay.
    h.engine().scenes().unloadScene("First");
    h.frame();
    EXPECT_EQ(h.find("A"), nullptr);
    EXPECT_NE(h.find("Only"), nullptr);
}

TEST_F(SceneTest, AsynchronousLoadHoldsAtNinetyPercentUntilReleased) {
    ASSERT_TRUE(h.loadScene("First"));
    auto op = h.engine().scenes().loadSceneAsync("Second");
    // Set before a frame runs, so the load cannot finish ahead of the checks.
    op->allowSceneActivation = false;
    EXPECT_EQ(op->progress, 0);
    h.frames(5);
    // The held load stays at 0.9 over these frames with the old scene active. The last tenth is
    // the activation, which takes one frame once released.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(h.activeScene()->name(), "First");
    op->allowSceneActivation = true;
    h.frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(h.activeScene()->name(), "Second");
}

TEST_F(SceneTest, DestructionRequestedInAFrameRunsBeforeThatFramesSceneLoad) {
    ASSERT_TRUE(h.loadScene("First"));
    GameObject* kept = h.engine().createObject("Kept");
    // Takes the object out of First, so its destroy entry must come from the request below and not
    // from First being replaced.
    h.engine().dontDestroyOnLoad(kept);
    kept->addComponent<Recorder>()->label = "kept";
    // Drops the entries written so far, so that the search below finds only what the next frame
    // writes.
    Recorder::journal().clear();
    h.engine().destroy(kept);
    h.engine().scenes().loadScene("Second");
    h.frame();
    const auto& journal = Recorder::journal();
    auto at = [&](const std::string& entry) { return std::find(journal.begin(), journal.end(), entry); };
    // Both entries must be there before their order is compared: a missing one would be end(), and
    // the comparison could pass by chance.
    ASSERT_NE(at("kept:destroy"), journal.end());
    ASSERT_NE(at("second:awake"), journal.end());
    EXPECT_LT(at("kept:destroy"), at("second:awake"));
}

TEST_F(SceneTest, KeptObjectSurvivesALoad) {
    ASSERT_TRUE(h.loadScene("First"));
    GameObject* a = h.find("A");
    h.engine().dontDestroyOnLoad(a);
    h.engine().scenes().loadScene("Second");
    h.frame();
    // The pointer is the same, so the object was carried over and not built anew; B stayed in
    // First and went with it.
    EXPECT_EQ(h.find("A"), a);
    EXPECT_EQ(h.find("B"), nullptr);
}

TEST_F(SceneTest, BadInputNamesTheFileAndPlaceAndKeepsTheCurrentScene) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> expected;  // fragments of the logged error
    };
    // Each text breaks one rule, and expected lists pieces of the message such as the file, the
    // place in the object tree and the reason. The stray comma is on the third line of its text,
    // hence "syntax.json:3:".
    const Case cases[] = {
        {"syntax",
         "{\n  \"objects\": [\n    { \"name\": \"X\", }\n  ]\n}",
         {"syntax.json:3:", "parse error"}},
        {"unknown_type",
         R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})",
         {"unknown_type.json", "objects[0] \"X\" > components[0]", "unknown component type \"Nope\""}},
        {"unknown_field",
         R"({"objects": [{"name": "X", "components": [{"type": "Recorder", "fields": {"nope": 1}}]}]})",
         {"field \"nope\"", "Recorder has no such field"}},
        {"bad_value",
         R"({"objects": [{"name": "X", "components": [{"type": "Recorder", "fields": {"number": "two"}}]}]})",
         {"field \"number\"", "expected a number, got a string"}},
        {"missing_ref",
         R"({"objects": [{"name": "X", "components": [{"type": "Recorder", "fields": {"friend": {"$ref": "ghost"}}}]}]})",
         {"field \"friend\"", "no object with id \"ghost\""}},
        {"duplicate_id", R"({"objects": [{"id": "x"}, {"id": "x"}]})", {"id \"x\" is used twice"}},
        {"unknown_key", R"({"objects": [{"nam": "X"}]})", {"objects[0]", "unknown key \"nam\""}},
        {"bad_tag", R"({"objects": [{"name": "X", "tag": "Nobody"}]})", {"tag \"Nobody\" is not defined"}},
        {"missing_template", R"({"objects": [{"template": "Ghost"}]})", {"template \"Ghost\" not found"}},
        {"not_object", R"([1, 2])", {"not_object.json", "a scene file holds an object"}},
    };
    // Gives each failing load a running scene that it must leave untouched.
    ASSERT_TRUE(h.loadScene("Second"));
    for (const auto& c : cases) {
        // A capture of its own per case, so that a fragment cannot be matched by an earlier case's
        // error.
        LogCapture capture;
        EXPECT_FALSE(h.loadSceneFile(write(c.name, c.text))) << c.name;
        for (const auto& fragment : c.expected)
            EXPECT_TRUE(capture.contains(LogLevel::Error, fragment)) << c.name << ": " << fragment;
        EXPECT_EQ(h.activeScene()->name(), "Second") << c.name;
        EXPECT_NE(h.find("Only"), nullptr) << c.name;
    }
}

TEST_F(SceneTest, AFailedRequestLeavesTheCurrentSceneRunning) {
    ASSERT_TRUE(h.loadScene("Second"));
    // Removes the awake entries of Second, so that one found below would have to come from Broken.
    Recorder::journal().clear();
    h.engine().scenes().loadScene("Broken");
    h.frame();
    EXPECT_EQ(h.activeScene()->name(), "Second");
    EXPECT_TRUE(h.log().contains(LogLevel::Error, "Scene \"Broken\" was not loaded"));
    // nothing of the broken scene ever woke
    for (auto& line : Recorder::journal()) EXPECT_FALSE(line.ends_with("awake")) << line;
    // The build list ends at index 2, so 17 has no scene.
    h.engine().scenes().loadScene(17);
    h.frame();
    EXPECT_TRUE(h.log().contains(LogLevel::Error, "build index 17"));
}

// What failed is kept in one line that names the file and the place, for the app to show, until a scene
// loads again.
TEST_F(SceneTest, TheLastFailedLoadSaysWhatAndWhere) {
    auto& scenes = h.engine().scenes();
    EXPECT_EQ(scenes.loadFailure(), "");
    const std::string broken =
        (std::filesystem::path(TESSALOOM_TESTS_DIR) / "engine/data/scenes/Broken.json").string();
    // The requests are stored as functions so that each runs inside the loop, after the previous
    // failure has been checked, and its message replaces the earlier one.
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { scenes.loadScene("Broken"); }, "Scene \"Broken\" could not be loaded: " + broken + ":1:47: "},
        {[&] { scenes.loadScene("Nowhere"); }, "Scene \"Nowhere\" could not be loaded: no file "},
        {[&] { scenes.loadScene(17); }, "Scene with build index 17 could not be loaded: the build list has"},
    };
    for (const auto& [request, message] : cases) {
        request();
        h.frame();
        // With a start of 0, rfind can match only at the beginning, so this is a prefix test; what
        // follows the prefix is left open.
        EXPECT_EQ(scenes.loadFailure().rfind(message, 0), 0u) << scenes.loadFailure();
    }
    ASSERT_TRUE(h.loadScene("Second"));
    // The successful load has cleared the text, so an empty string means the latest load did not
    // fail.
    EXPECT_EQ(scenes.loadFailure(), "");
}

TEST_F(SceneTest, ResourcesAreCachedAndReleasedWhenUnused) {
    auto& res = h.engine().resources();
    auto text = res.load<TextAsset>("greeting");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "hello\n");
    EXPECT_EQ(res.load<TextAsset>("greeting"), text);
    // text still holds the asset, so nothing is released. After the reset only the cache has it,
    // and the next call releases that one.
    EXPECT_EQ(res.unloadUnused(), 0u);
    text.reset();
    EXPECT_EQ(res.unloadUnused(), 1u);
    // The returned smart pointer ends with this statement, so kept is a bare pointer that stays
    // valid only because the cache holds the asset for the run.
    const TextAsset* kept = res.load<TextAsset>("greeting", Resources::Keep::ForRun).get();
    EXPECT_EQ(res.unloadUnused(), 0u) << "kept for the run though nothing else holds it";
    EXPECT_EQ(res.load<TextAsset>("greeting").get(), kept);
    EXPECT_EQ(res.load<TextAsset>("absent"), nullptr);
    EXPECT_TRUE(h.log().contains(LogLevel::Error, "Resource not found: absent"));
}

TEST_F(SceneTest, InstantiatesUnderAParentWithTheTemplatesOwnPlacement) {
    ASSERT_TRUE(h.loadScene("Second"));
    GameObject* parent = h.find("Only");
    // Moved off the origin so that the local (0, 0, 0) and the world (10, 0, 0) checked below
    // differ.
    parent->transform().setPosition({10, 0, 0});
    GameObject* w = h.engine().instantiateUnder("Widget", &parent->transform());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->transform().localPosition(), Vec3(0, 0, 0));
    EXPECT_EQ(w->transform().position(), Vec3(10, 0, 0));
    EXPECT_EQ(w->transform().find("Knob")->localPosition(), Vec3(0, 1, 0));
}
