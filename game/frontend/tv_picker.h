// The television picker: a channel button chooses among the chapter-1 levels and the power button goes there.
// The picker is its own scene, "Menu(TV)". A level's television prop (Note) lays it over the running level
// with game time stopped; the power button then takes it away again and lets time run. Everything the picker
// waits for runs on real time, so it works while game time stands still.
#pragma once

#include <string>
#include <vector>

#include "engine/core/registry.h"
#include "engine/ui/events.h"

namespace engine {
class Animator;
class AudioSource;
class Image;
class Text;
}  // namespace engine

class CHButton;

// The prop in a level that opens the picker over it.
class Note : public engine::Component {
  public:
    static constexpr const char* kPickerScene = "Menu(TV)";

    void ClickDown();
    void onMouseDown() override { ClickDown(); }
    static void reflect(engine::TypeBuilder<Note>& t);
};

// The power button, and a drawer picture that opens and shuts.
class TVLight : public engine::Component, public engine::PointerDownHandler {
  public:
    engine::Handle<engine::Image> Drawer;
    engine::Handle<CHButton> CH_Button;

    // The level each channel leads to; "" for a channel without one.
    static std::string SceneOfChannel(int channel);

    void ClickDown();
    void DrawerClick();
    void onPointerDown(engine::PointerEventData& data) override;
    static void reflect(engine::TypeBuilder<TVLight>& t);
};

// The channel button: one lit and one unlit bulb per channel and a number picture per channel.
class CHButton : public engine::Component,
                 public engine::PointerDownHandler,
                 public engine::PointerUpHandler {
  public:
    static constexpr float kNumberShown = 4;  // seconds

    std::vector<engine::Handle<engine::Image>> CH_Bulbs;  // 2j lit, 2j + 1 unlit, for channel j
    std::vector<engine::Handle<engine::Image>> Numbers;
    engine::Handle<engine::Image> image;
    float timer = 0;
    int BulbsNumber = 0;
    int Level = 0;  // the highest channel offered
    bool isAlpha = true;
    bool CanNotChanging = false;

    void ClickDown();
    void ClickUp();
    void onPointerDown(engine::PointerEventData& data) override;
    void onPointerUp(engine::PointerEventData& data) override;
    void start() override;
    void update() override;
    static void reflect(engine::TypeBuilder<CHButton>& t);

  private:
    // With one channel only, the button shakes its numbers and flashes a bulb instead of changing.
    engine::Routine CanNotChange();
    void moveNumbers(engine::Vec2 by);
    void show(int bulb, bool shown);
    engine::Sibling<engine::AudioSource> _audio{this};
};

// The channel label and the screen's short jolt when the channel changes.
class ChannelLight : public engine::Component {
  public:
    engine::Handle<engine::Image> Screen;
    engine::Handle<engine::Text> CHText;
    engine::Handle<engine::Animator> ani;
    int nowCH = 0;
    bool Acting = false;

    void textChange();
    void changeCH() { textChange(); }
    void backCH() {}
    void sameLight() {}

    void start() override;
    static void reflect(engine::TypeBuilder<ChannelLight>& t);

  private:
    engine::Routine Act(double startedAt);
};
