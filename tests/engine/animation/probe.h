// A component for the animation tests: fields for curves to drive and named methods for clip events, each
// call noted with the frame it came in.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/registry.h"
#include "engine/runtime/engine.h"

struct AnimProbe : engine::Component {
    float level = 0;
    int count = 0;
    bool flag = false;
    std::string picture;
    engine::Color tint;

    std::vector<std::string> marks;  // "<text>@<frame>"
    int tally = 0;
    float amount = 0;
    engine::Handle<engine::GameObject> aimed;
    int pokes = 0;

    void Mark(const std::string& text) {
        marks.push_back(text + "@" + std::to_string(engine::Engine::current().time().frameCount));
    }
    void Tally(int n) { tally += n; }
    void Amount(float v) { amount = v; }
    void Aim(engine::GameObject* o) { aimed = o; }
    void Poke() { ++pokes; }

    // How many marks carry this text.
    int marked(std::string_view text) const {
        return static_cast<int>(std::count_if(marks.begin(), marks.end(), [&](const std::string& m) {
            return m.substr(0, m.find('@')) == text;
        }));
    }
    // The marks without their frames, in order.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const std::string& m : marks) out.push_back(m.substr(0, m.find('@')));
        return out;
    }
    // The frame of the first mark with this text, or -1.
    long long frameOf(std::string_view text) const {
        for (const std::string& m : marks)
            if (m.substr(0, m.find('@')) == text) return std::stoll(m.substr(m.find('@') + 1));
        return -1;
    }

    static void reflect(engine::TypeBuilder<AnimProbe>& t) {
        t.field("level", &AnimProbe::level)
            .field("count", &AnimProbe::count)
            .field("flag", &AnimProbe::flag)
            .field("picture", &AnimProbe::picture)
            .field("tint", &AnimProbe::tint);
        t.method("Mark", &AnimProbe::Mark)
            .method("Tally", &AnimProbe::Tally)
            .method("Amount", &AnimProbe::Amount)
            .method("Aim", &AnimProbe::Aim)
            .method("Poke", &AnimProbe::Poke);
    }
};
