// The back-story reader, a panel of the main menu: five picture frames on a strip that turns as an endless
// carousel over the twenty back stories of the game's characters, moved by dragging or by the arrow keys and
// centred on the current frame, and a reading page that shows the current story and scrolls. StorySelect runs
// the panel, StoryFrame is one frame, MenuRoller scrolls the reading page. Positions are in world units (see
// ui_world.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/registry.h"
#include "engine/ui/events.h"

namespace engine {
class Animator;
class CanvasGroup;
class RectTransform;
class Slider;
class Text;
}  // namespace engine

class BehindTheStory;
class MenuButton;
class MenuRoller;
class StoryFrame;

class StorySelect : public engine::Component,
                    public engine::PointerDownHandler,
                    public engine::PointerUpHandler {
  public:
    static constexpr int kStories = 20;
    static constexpr int kFrames = 5;
    // A frame nearer the centre than this becomes the current one when the pointer is released.
    static constexpr float kReleaseReach = 5.2f;
    // A keyboard move counts as done once the current frame is this near the centre.
    static constexpr float kKeyboardSettled = 7;

    engine::Handle<MenuButton> menuButton;
    engine::Handle<engine::Slider> slider;
    engine::Handle<engine::RectTransform> frameParent;  // the strip
    std::vector<engine::Handle<StoryFrame>> frames;
    engine::Handle<StoryFrame> currentFrame;
    int currentFrameCount = 0;
    bool isCurrentFrameChange = false;
    bool isMouseClicking = false;
    engine::Handle<engine::CanvasGroup> storyRead;
    engine::Handle<MenuRoller> menuRoller;
    engine::Handle<engine::Text> contentText;
    float distance_ = 0;
    std::vector<std::string> storyNames = DefaultStoryNames();
    std::vector<float> framesPositionCache = std::vector<float>(kFrames, 0);
    bool keybordChanging = false;
    engine::Handle<engine::CanvasGroup> canvasGroup;

    // The twenty keys of the back-story table, in the reader's order.
    static std::vector<std::string> DefaultStoryNames();
    // How far out (world x) a frame wraps to the other end of the strip, on a screen of this aspect ratio
    // (width / height).
    static float Boundary(float aspect);

    std::shared_ptr<const BehindTheStory> storyContent();
    std::string GetFrameTitle(const std::string& key);
    std::string GetFrameContent(const std::string& key);

    bool CheckFrame(StoryFrame* frame);
    void ChangeCurrentFrame(int step);
    void ChangeCurrentFrame(StoryFrame* frame);
    void UpdateFrameContent(StoryFrame* frame, int direction);
    void ResetFramePosition();
    // Shows a frame's story: its picture (the animator state named by its number + 1) and its title.
    void setFrameLook(StoryFrame& frame);

    // Pointer bindings of the panel's background, and of the reading page.
    void MouseDown();
    void MouseUp();
    void FramesBackMouseDownEvent();
    void FramesBackMouseUpEvent();
    void ShowStoryRead();
    void ExitStoryRead();
    // A developer's shortcut to the chapter-2 closing scene; nothing outside developer mode.
    void Develop_ToLv3();

    void onPointerDown(engine::PointerEventData& data) override;
    void onPointerUp(engine::PointerEventData& data) override;
    void start() override;
    void update() override;
    static void reflect(engine::TypeBuilder<StorySelect>& t);

  private:
    engine::Routine StoryReading();
    engine::Routine StoryClosing();
    void centreCurrentFrame();
    std::shared_ptr<const BehindTheStory> _storyContent;
    long long shownSince_ = -1;  // the frame the panel was first seen shown, -1 while hidden
};

class StoryFrame : public engine::Component,
                   public engine::PointerDownHandler,
                   public engine::PointerUpHandler {
  public:
    // Frames shrink away from the centre: 0.9 there, 0.1 smaller every 8.7 units.
    static float ScaleAt(float worldX);

    engine::Handle<StorySelect> storySelect;
    bool isMouseClicking = false;
    engine::Vec3 startPosition, startMousePosition, currentMousePosition;
    engine::Handle<engine::RectTransform> rectTransform;  // the strip's
    float boundary = 0;
    int number = 0;  // the story index shown
    engine::Handle<engine::Text> text;
    engine::Handle<engine::Animator> animator;
    std::string nameCache;
    int numberCache = 0;
    engine::Handle<engine::CanvasGroup> canvasGroup;  // the reading page

    float worldX() const;
    void UpdateContent();
    void ResetContent();
    void MouseDown();
    void MouseUp();
    void BackMouseUp();

    void onPointerDown(engine::PointerEventData& data) override;
    void onPointerUp(engine::PointerEventData& data) override;
    void start() override;
    void update() override;
    static void reflect(engine::TypeBuilder<StoryFrame>& t);

  private:
    // The release's horizontal direction: -1 left, +1 right, 0 for a tap or a mostly vertical movement.
    int releaseDirection() const;
};

class MenuRoller : public engine::Component,
                   public engine::PointerDownHandler,
                   public engine::PointerUpHandler {
  public:
    bool isMouseClicking = false;
    engine::Vec3 startPosition, startMousePosition, currentMousePosition;
    engine::Handle<engine::RectTransform> rectTransform;
    float Min = 0, Max = 0;                 // world y of the content at the top and at the end of the text
    engine::Handle<engine::Slider> slider;  // 0 at the top

    void ResetRange();
    void ResetPosition();
    void OnsliderValueChange(float value);
    void MouseDown();
    void MouseUp();

    void onPointerDown(engine::PointerEventData& data) override;
    void onPointerUp(engine::PointerEventData& data) override;
    void start() override;
    void update() override;
    static void reflect(engine::TypeBuilder<MenuRoller>& t);

  private:
    engine::Routine SetUp();
    void setY(float y);
};
