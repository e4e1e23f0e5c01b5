// Animation benchmark: one frame of 200 animators, each driving transform, field and colour curves on its
// object and a child, checking a transition and firing clip events.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/files/files.h"
#include "engine/testing/harness.h"

namespace {

// Times the animator system by itself: 200 animators loop one clip that moves their object, its
// Body child and the fields of a component. The names given in reflect let the clip text reach
// those fields and call Step, whose running total shows how many clip events fired. A helper
// writes the clips and the controller to a temporary data folder and points the engine at it,
// which has to happen after the harness starts and before a controller is set.
struct BenchTarget : engine::Component {
    float level = 0;
    engine::Color tint;
    int steps = 0;
    void Step(int n) { steps += n; }
    static void reflect(engine::TypeBuilder<BenchTarget>& t) {
        t.field("level", &BenchTarget::level).field("tint", &BenchTarget::tint);
        t.method("Step", &BenchTarget::Step);
    }
};

// A data folder of its own in the temporary directory, used while the benchmark runs.
class BenchData {
  public:
    // The process id in the folder name keeps benchmarks that run at the same time out of each
    // other's files.
    BenchData()
        : root_(std::filesystem::temp_directory_path() /
                ("tessaloom-bench-anim-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(root_ / "anim" / "Bench");
        std::string events;
        // The events lie at 0, 0.04 and so on up to 0.96 s, two steps of 0.02 s apart, so an
        // animator passes one about every second step: about 100 a step for all 200.
        for (int i = 0; i < 25; ++i)
            events += (i ? ",\n" : "") + std::string("{\"time\": ") + std::to_string(i * 0.04) +
                      ", \"method\": \"Step\", \"int\": 1}";
        write("Bench/Walk.clip.json", R"({"length": 1, "loop": true, "curves": [
            {"property": "localPosition.x", "keys": [[0, 0], [0.5, 1], [1, 0]]},
            {"property": "localPosition.y", "keys": [[0, 0], [0.25, 0.2], [0.5, 0], [0.75, 0.2], [1, 0]]},
            {"property": "rotation", "keys": [[0, -5], [0.5, 5], [1, -5]]},
            {"property": "scale.x", "keys": [[0, 1], [0.5, 1.1], [1, 1]]},
            {"property": "BenchTarget.level", "keys": [[0, 0], [1, 1]]},
            {"property": "BenchTarget.tint.a", "keys": [[0, 1], [0.5, 0.5], [1, 1]]},
            {"path": "Body", "property": "localPosition.y", "keys": [[0, 0], [0.5, 0.1, "step"], [1, 0]]}
          ], "events": [)" + events + "]}");
        write("Bench/Idle.clip.json", R"({"length": 1, "loop": true})");
        // Speed stays at its default of 1, above the threshold of 0.1, so the condition can be
        // tested without Walk giving way to Idle.
        write("Bench/Walker.controller.json", R"({
          "parameters": [{"name": "Speed", "type": "float", "default": 1}],
          "layers": [{"name": "Base Layer", "defaultState": "Walk", "states": [
            {"name": "Walk", "clip": "Bench/Walk", "transitions": [
              {"to": "Idle", "conditions": [{"parameter": "Speed", "mode": "less", "threshold": 0.1}]}]},
            {"name": "Idle", "clip": "Bench/Idle"}
          ]}]})");
        engine::files::setDataPath(root_);
    }
    ~BenchData() {
        // The old path comes back before the folder goes, and the error code keeps a failed
        // removal from throwing out of the destructor.
        engine::files::setDataPath(previous_);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

  private:
    void write(const std::string& path, const std::string& text) {
        std::ofstream(root_ / "anim" / path) << text;
    }

    std::filesystem::path root_;
    // Initialised before the constructor's body changes the path, so it holds the one to restore.
    std::filesystem::path previous_ = engine::files::dataPath();
};

}  // namespace

ENGINE_REGISTER_COMPONENT(BenchTarget)

static void BM_Animators200(benchmark::State& state) {
    engine::log::setConsoleLevel(engine::LogLevel::Error);
    engine::test::Harness h;
    BenchData data;  // after the engine, which reads the game's build list when it starts
    for (int i = 0; i < 200; ++i) {
        engine::GameObject* o = h.engine().createObject("Walker " + std::to_string(i));
        h.engine().createObject("Body", &o->transform());
        o->addComponent<BenchTarget>();
        auto* a = o->addComponent<engine::Animator>();
        a->setController("Bench/Walker");
        a->play("Walk", 0, i / 200.0f);  // spread out, so some animators pass an event every frame
    }
    // One whole frame runs first, so its start-up work stays out of the timing.
    h.frame();
    auto* system = h.engine().system<engine::AnimatorSystem>();
    for (auto _ : state) system->animate(0.02f);
    if (h.log().count(engine::LogLevel::Error) > 0)
        state.SkipWithError("the benchmark's animation data did not load");
    int steps = 0;
    for (auto* t : h.engine().findObjectsOfType<BenchTarget>()) steps += t->steps;
    // Divides the total by the iterations: 100,000 steps over 1,000 iterations show as 100.
    state.counters["events/frame"] = benchmark::Counter(steps, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Animators200)->Unit(benchmark::kMicrosecond);
