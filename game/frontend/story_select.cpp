// The back-story reader: carousel, frames and the reading page's scroller.
#include "game/frontend/story_select.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/foundation/text/text_tables.h"
#include "game/frontend/developer_mode.h"
#include "game/frontend/menu_button.h"
#include "game/frontend/ui_world.h"

using engine::Input;
using engine::KeyCode;

namespace {

// Pointer pixels per world unit of a drag.
constexpr float kDragPixels = 50;
// The developer's shortcut: the chapter-2 closing scene.
constexpr int kDeveloperJump = 24;

// A window of height 0 counts as square, which avoids dividing by zero.
float aspect() {
    const int h = engine::Screen::height();
    return h > 0 ? static_cast<float>(engine::Screen::width()) / static_cast<float>(h) : 1;
}

engine::Vec3 pointer() {
    const engine::Vec2 p = Input::mousePosition();
    return {p.x, p.y, 0};
}

// Changes only the world x; y and z are read back and written unchanged.
void setWorldX(engine::RectTransform& rect, float x) {
    engine::Vec3 p = WorldPosition(rect);
    p.x = x;
    SetWorldPosition(rect, p);
}

// True from the first trace of a fade, while fullyShown waits for an alpha of exactly 1. The
// carousel therefore already runs while its panel fades in, and stops only once the reading page
// is completely open.
bool visible(const engine::CanvasGroup* group) {
    return group && group->alpha != 0;
}

bool fullyShown(const engine::CanvasGroup* group) {
    return group && group->alpha == 1;
}

// A missing key reads "###"; each one is reported once a run.
std::string reported(const std::string& key, std::string text) {
    // The set lives as long as the program, and insert reports true only for a key it did not hold
    // yet, so looking up the same title again stays quiet.
    static std::set<std::string> told;
    if (text == "###" && told.insert(key).second)
        engine::log::warning("The back-story table has no story \"{0}\"", key);
    return text;
}

}  // namespace

// ---- StorySelect
// --------------------------------------------------------------------------------------------

std::vector<std::string> StorySelect::DefaultStoryNames() {
    return {"胖胖公子的故事", "過早埋葬的愛情", "老師的自白",
            "兔子王國",       "三人的審判",     "嘿！你身上好像有藤蔓？",
            "蜘蛛姬物語",     "偉大的夢想",     "最安全之處",
            "強強的軟弱",     "爺爺的兔兒神",   "不一樣的友情",
            "家族的重量",     "悲慘的開始",     "難堪的真相",
            "記者的故事",     "主任都是為你好", "父親的自白",
            "鄰居的自白",     "Olvesh的禮物"};
}

// Half the width the strip may use, in world units, growing slightly with the aspect ratio: 16:9
// gives 1.111 + 22.219, about 23.33.
float StorySelect::Boundary(float a) {
    return a * 0.625f + 22.21875f;
}

// Fetched on first use and then kept. Frames may ask for titles from their own start, so this must
// not depend on StorySelect::start having run.
std::shared_ptr<const BehindTheStory> StorySelect::storyContent() {
    if (!_storyContent) _storyContent = textTable<BehindTheStory>();
    return _storyContent;
}

std::string StorySelect::GetFrameTitle(const std::string& key) {
    return reported(key, storyContent()->GetDataTitle(key));
}

std::string StorySelect::GetFrameContent(const std::string& key) {
    return reported(key, storyContent()->GetDataContent(key));
}

// Records the frames in child order with their resting positions, which ResetFramePosition
// restores. Index 2 is the middle of five frames. For the wrap distance, five frames from -16 to
// 16 span four gaps, so one whole turn is 32 * 5 / 4 = 40.
void StorySelect::start() {
    frames.clear();
    if (frameParent)
        for (engine::Transform* child : frameParent->transform().children())
            if (auto* frame = child->gameObject().getComponent<StoryFrame>()) frames.emplace_back(frame);
    framesPositionCache.assign(frames.size(), 0);
    for (size_t i = 0; i < frames.size(); ++i) framesPositionCache[i] = frames[i]->worldX();
    if (frames.size() > 2) currentFrame = frames[2];
    if (slider) slider->maxValue = kStories - 1;
    // A frame that leaves one end comes back at the other: one turn of the strip, five frame spacings.
    distance_ = frames.size() > 1
                    ? (framesPositionCache.back() - framesPositionCache.front()) *
                          static_cast<float>(frames.size()) / static_cast<float>(frames.size() - 1)
                    : 0;
    canvasGroup = getComponent<engine::CanvasGroup>();
}

void StorySelect::update() {
    const long long frame = engine::Engine::current().time().frameCount;
    // Hiding the panel clears the mark, so each opening records its own first frame and ignores
    // the keys of that frame.
    if (!visible(canvasGroup)) {
        shownSince_ = -1;
        return;
    }
    if (shownSince_ < 0) shownSince_ = frame;
    // The open reading page stops the strip and these keys; Escape is then handled by
    // StoryFrame::update.
    if (fullyShown(storyRead)) return;
    // A drag owns the strip's position, so centring pauses and a keyboard step still in progress
    // is dropped.
    if (isMouseClicking)
        keybordChanging = false;
    else
        centreCurrentFrame();
    if (slider) slider->setValue(static_cast<float>(currentFrameCount));
    // The key that opened the panel does not also act in it.
    if (frame == shownSince_) return;
    // keybordChanging holds back further arrow steps and Space until centreCurrentFrame finds the
    // frame close enough to the middle. Escape is not held back.
    if (!keybordChanging && Input::getKeyDown(KeyCode::RightArrow)) {
        ChangeCurrentFrame(+1);
        keybordChanging = true;
    } else if (!keybordChanging && Input::getKeyDown(KeyCode::LeftArrow)) {
        ChangeCurrentFrame(-1);
        keybordChanging = true;
    } else if (!keybordChanging && Input::getKeyDown(KeyCode::Space)) {
        startRoutine(StoryReading());
    } else if (Input::getKeyDown(KeyCode::Escape)) {
        if (menuButton) menuButton->ButtonEvent_ExitStory();
    }
}

// Moves the strip a tenth of the way that puts the current frame in the centre; the last hundredth snaps.
void StorySelect::centreCurrentFrame() {
    if (!currentFrame || !frameParent) return;
    // World x 0 is the centre, so cx is the frame's offset, and the strip moves the opposite way.
    // With cx at 5 the strip moves by -0.5 and leaves 4.5 for the next update.
    const float cx = currentFrame->worldX();
    const float strip = WorldPosition(*frameParent).x;
    if (cx != 0) {
        if (std::abs(cx) <= 0.01f && !keybordChanging)
            setWorldX(*frameParent, strip - cx);
        else
            setWorldX(*frameParent, strip - std::copysign(std::abs(cx) * 0.1f, cx));
    }
    // Tests the offset measured before this update's move, so the flag can clear one update after
    // the frame comes within reach.
    if (std::abs(cx) < kKeyboardSettled) keybordChanging = false;
}

// Steps through the frames in their starting order, which stays right after wrapping because a
// full turn keeps the cyclic order. The double modulo handles negative results: with five frames,
// index 0 and step -1 give 4. An unknown current frame counts as index 0.
void StorySelect::ChangeCurrentFrame(int step) {
    const int count = static_cast<int>(frames.size());
    if (count == 0) return;
    auto at = std::find(frames.begin(), frames.end(), currentFrame);
    int index = at == frames.end() ? 0 : static_cast<int>(at - frames.begin());
    index = ((index + step) % count + count) % count;
    ChangeCurrentFrame(frames[index]);
}

// The frame and its story number change together; the slider and the reading page use the number,
// centring uses the frame.
void StorySelect::ChangeCurrentFrame(StoryFrame* frame) {
    if (!frame) return;
    currentFrame = frame;
    currentFrameCount = frame->number;
}

// Returns true only if the frame was already current. Otherwise it selects the frame and returns
// false, so a click on a side frame brings it to the centre and a click on the current one can
// open its story.
bool StorySelect::CheckFrame(StoryFrame* frame) {
    if (frame == currentFrame.get()) return true;
    ChangeCurrentFrame(frame);
    isCurrentFrameChange = true;
    return false;
}

// Numbers count from 0 but are shown from 1: number 0 plays the animation state "1" and its title
// starts with "1. ". The modulo lets the names repeat if there are fewer names than numbers.
void StorySelect::setFrameLook(StoryFrame& frame) {
    if (frame.animator) frame.animator->play(std::to_string(frame.number + 1));
    if (frame.text)
        frame.text->setText(std::to_string(frame.number + 1) + ". " +
                            GetFrameTitle(storyNames[static_cast<size_t>(frame.number) % storyNames.size()]));
}

// Recycles a frame that has left one end. Direction +1 means it left on the left and returns on
// the right, -1 the reverse. It takes the number after (or before) its new neighbour's, wrapping
// between kStories - 1 and 0, so a few frames can show the whole list.
void StorySelect::UpdateFrameContent(StoryFrame* frame, int direction) {
    if (!frame || !frameParent) return;
    auto& rect = engine::RectTransform::of(frame->gameObject());
    setWorldX(rect, frame->worldX() + static_cast<float>(direction) * distance_);
    engine::Transform& strip = frameParent->transform();
    // Gives child 4 for +1 and child 0 for -1, which assumes five frames whose sibling order still
    // runs from left to right. The moved frame has not been reordered yet at this point.
    const int neighbour = direction * 2 + 2;  // the far end the frame now stands beside
    if (neighbour >= 0 && neighbour < strip.childCount())
        if (auto* next = strip.child(neighbour)->gameObject().getComponent<StoryFrame>()) {
            int number = next->number + direction;
            if (number > kStories - 1) number = 0;
            if (number < 0) number = kStories - 1;
            frame->number = number;
        }
    // The strip's children follow the frames from left to right; nothing moves.
    std::vector<engine::Transform*> order = strip.children();
    // Restores the order that the neighbour lookup above depends on. It sorts a copy, so changing
    // sibling indices does not disturb the loop; children without a StoryFrame count as x 999 and
    // go last.
    std::stable_sort(order.begin(), order.end(), [](engine::Transform* a, engine::Transform* b) {
        auto* fa = a->gameObject().getComponent<StoryFrame>();
        auto* fb = b->gameObject().getComponent<StoryFrame>();
        return (fa ? fa->worldX() : 999) < (fb ? fb->worldX() : 999);
    });
    for (int i = 0; i < static_cast<int>(order.size()); ++i) order[i]->setSiblingIndex(i);
    setFrameLook(*frame);
}

// The strip must return to 0 before the frames are placed: they are its children, and moving it
// afterwards would shift the world positions just restored.
void StorySelect::ResetFramePosition() {
    if (frameParent) setWorldX(*frameParent, 0);
    for (size_t i = 0; i < frames.size(); ++i) {
        if (!frames[i]) continue;
        frames[i]->transform().setSiblingIndex(static_cast<int>(i));
        setWorldX(engine::RectTransform::of(frames[i]->gameObject()), framesPositionCache[i]);
        frames[i]->ResetContent();
    }
    currentFrameCount = 0;
    if (frames.size() > 2) currentFrame = frames[2];
    if (slider) slider->setValue(0);
}

void StorySelect::MouseDown() {
    isCurrentFrameChange = false;
    isMouseClicking = true;
}

// Picks the frame that stands near the centre on release. isCurrentFrameChange then tells
// BackMouseUp that the drag has already chosen a frame, even if it is the same one as before. If
// several are within reach, the last in the list wins.
void StorySelect::MouseUp() {
    isMouseClicking = false;
    for (auto& frame : frames)
        if (frame && std::abs(frame->worldX()) <= kReleaseReach) {
            ChangeCurrentFrame(frame);
            isCurrentFrameChange = true;
        }
}

// A press on the background is passed to the current frame, since the frames hold the drag's start
// point and move the strip.
void StorySelect::FramesBackMouseDownEvent() {
    if (currentFrame) currentFrame->MouseDown();
}

void StorySelect::FramesBackMouseUpEvent() {
    if (currentFrame) currentFrame->BackMouseUp();
}

void StorySelect::onPointerDown(engine::PointerEventData& data) {
    if (data.button == 0 && visible(canvasGroup)) FramesBackMouseDownEvent();
}

void StorySelect::onPointerUp(engine::PointerEventData& data) {
    if (data.button == 0 && visible(canvasGroup)) FramesBackMouseUpEvent();
}

void StorySelect::ShowStoryRead() {
    startRoutine(StoryReading());
}

void StorySelect::ExitStoryRead() {
    startRoutine(StoryClosing());
}

// The text is set before the range is measured, because ResetRange takes the height from it; the
// other order would keep the previous story's range. The scroller is returned to the top first, as
// its position also enters that calculation.
engine::Routine StorySelect::StoryReading() {
    MenuButton::SetCanvasGroupActive(storyRead, true);
    if (contentText)
        contentText->setText(
            GetFrameContent(storyNames[static_cast<size_t>(currentFrameCount) % storyNames.size()]));
    if (menuRoller) menuRoller->ResetPosition();
    co_await engine::nextPhysicsStep();
    co_await engine::nextPhysicsStep();
    if (menuRoller) menuRoller->ResetRange();
}

engine::Routine StorySelect::StoryClosing() {
    // Waiting a step keeps the page shown for the rest of the current update, so the Escape that
    // closes it does not also reach StorySelect::update and close the whole panel.
    co_await engine::nextPhysicsStep();
    MenuButton::SetCanvasGroupActive(storyRead, false);
}

void StorySelect::Develop_ToLv3() {
    // Does nothing unless developer mode is on, although the method can be bound like the others.
    if (DeveloperMode::enabled()) engine::Engine::current().scenes().loadScene(kDeveloperJump);
}

void StorySelect::reflect(engine::TypeBuilder<StorySelect>& t) {
    using S = StorySelect;
    t.field("menuButton", &S::menuButton)
        .field("slider", &S::slider)
        .field("frameParent", &S::frameParent)
        .field("storyRead", &S::storyRead)
        .field("menuRoller", &S::menuRoller)
        .field("contentText", &S::contentText)
        .field("storyNames", &S::storyNames)
        .names(engine::NameKind::Key, BehindTheStory::kPath);
    t.method("ResetFramePosition", &S::ResetFramePosition)
        .method("MouseDown", &S::MouseDown)
        .method("MouseUp", &S::MouseUp)
        .method("FramesBackMouseDownEvent", &S::FramesBackMouseDownEvent)
        .method("FramesBackMouseUpEvent", &S::FramesBackMouseUpEvent)
        .method("ShowStoryRead", &S::ShowStoryRead)
        .method("ExitStoryRead", &S::ExitStoryRead)
        .method("Develop_ToLv3", &S::Develop_ToLv3);
}

// ---- StoryFrame
// ---------------------------------------------------------------------------------------------

float StoryFrame::ScaleAt(float x) {
    // The scale is 0.9 in the centre and shrinks evenly to both sides: at x = 8.7 or -8.7 it is
    // 0.8.
    return std::abs(x) / -87.0f + 0.9f;
}

float StoryFrame::worldX() const {
    return WorldPosition(engine::RectTransform::of(gameObject())).x;
}

void StoryFrame::start() {
    engine::Transform* strip = transform().parent();
    if (strip) {
        // This is the strip's rectangle, not the frame's own: dragging one frame moves them all.
        rectTransform = &engine::RectTransform::of(strip->gameObject());
        if (strip->parent()) storySelect = strip->parent()->gameObject().getComponent<StorySelect>();
    }
    boundary = StorySelect::Boundary(aspect());
    text = gameObject().getComponentInChildren<engine::Text>(true);
    animator = gameObject().getComponentInChildren<engine::Animator>(true);
    // Here canvasGroup is the reading page, whereas StorySelect's field of the same name is the
    // carousel panel.
    if (storySelect) canvasGroup = storySelect->storyRead;
    UpdateContent();
    // Cached after UpdateContent has written the title, so that ResetContent can restore the
    // starting text together with its number.
    nameCache = text ? text->text() : std::string();
    numberCache = number;
}

void StoryFrame::UpdateContent() {
    if (storySelect) storySelect->setFrameLook(*this);
}

void StoryFrame::ResetContent() {
    if (text) text->setText(nameCache);
    number = numberCache;
    if (animator) animator->play(std::to_string(number + 1));
}

void StoryFrame::update() {
    const float s = ScaleAt(worldX());
    transform().setLocalScale({s, s, 1});
    if (isMouseClicking && rectTransform) {
        currentMousePosition = pointer();
        // The strip follows the pointer from where the press found it: 100 pixels to the right
        // move it 2 world units. Height and depth stay as they were.
        SetWorldPosition(*rectTransform,
                         {startPosition.x + (currentMousePosition.x - startMousePosition.x) / kDragPixels,
                          startPosition.y, startPosition.z});
    }
    if (storySelect) {
        // The position is read again for the second test. distance_ must stay below twice the
        // boundary, or a frame sent to one side would at once be sent back: with 23.33 and a
        // distance of 40, a frame at -23.4 lands at 16.6.
        if (worldX() <= -boundary) storySelect->UpdateFrameContent(this, +1);
        if (worldX() >= boundary) storySelect->UpdateFrameContent(this, -1);
    }
    // What follows runs only while the reading page is visible and no keyboard step is in
    // progress.
    if (!storySelect || storySelect->keybordChanging || !visible(canvasGroup)) return;
    if (!Input::getMouseButton(0) && std::abs(worldX()) <= 1) storySelect->CheckFrame(this);
    if (Input::getKeyDown(KeyCode::Escape)) storySelect->ExitStoryRead();
}

void StoryFrame::MouseDown() {
    isMouseClicking = true;
    if (storySelect) {
        // The frame's own flag drives the drag; the selector's copy stops the centring, which
        // would otherwise pull against it.
        storySelect->isMouseClicking = true;
        storySelect->isCurrentFrameChange = false;
    }
    startMousePosition = currentMousePosition = pointer();
    if (rectTransform) startPosition = WorldPosition(*rectTransform);
}

// Rounds the horizontal share of the drag to -1, 0 or 1. A move of (30, 40) has a share of 0.6 and
// counts as right; (10, 40) has about 0.24 and counts as none. Length does not matter, and no
// movement gives 0.
int StoryFrame::releaseDirection() const {
    const engine::Vec3 d = currentMousePosition - startMousePosition;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    return length > 0 ? static_cast<int>(std::nearbyint(d.x / length)) : 0;
}

void StoryFrame::BackMouseUp() {
    isMouseClicking = false;
    if (!storySelect) return;
    // Must come before the test of isCurrentFrameChange, which it may set.
    storySelect->MouseUp();
    const int d = releaseDirection();
    if (storySelect->isCurrentFrameChange) return;
    // Dragging left brings up the next frame and dragging right the previous one, but only if no
    // frame ended near the centre.
    if (d == -1) storySelect->ChangeCurrentFrame(+1);
    if (d == +1) storySelect->ChangeCurrentFrame(-1);
}

// Released on the frame itself: the drag is settled first, and then a release without sideways
// direction opens the story if this frame is the current one.
void StoryFrame::MouseUp() {
    BackMouseUp();
    if (storySelect && releaseDirection() == 0 && storySelect->CheckFrame(this)) storySelect->ShowStoryRead();
}

void StoryFrame::onPointerDown(engine::PointerEventData& data) {
    if (data.button == 0) MouseDown();
}

void StoryFrame::onPointerUp(engine::PointerEventData& data) {
    if (data.button == 0) MouseUp();
}

void StoryFrame::reflect(engine::TypeBuilder<StoryFrame>& t) {
    t.field("number", &StoryFrame::number);
    t.method("MouseDown", &StoryFrame::MouseDown)
        .method("MouseUp", &StoryFrame::MouseUp)
        .method("BackMouseUp", &StoryFrame::BackMouseUp)
        .method("UpdateContent", &StoryFrame::UpdateContent)
        .method("ResetContent", &StoryFrame::ResetContent);
}

// ---- MenuRoller
// ---------------------------------------------------------------------------------------------

void MenuRoller::start() {
    rectTransform = &engine::RectTransform::of(gameObject());
    // The starting height becomes the lower end of the scroll range, so it must be read before
    // anything scrolls the content.
    Min = WorldPosition(*rectTransform).y;
    startRoutine(SetUp());
}

engine::Routine MenuRoller::SetUp() {
    co_await engine::nextPhysicsStep();
    co_await engine::nextPhysicsStep();
    ResetRange();
    if (rectTransform) startPosition = WorldPosition(*rectTransform);
}

void MenuRoller::ResetRange() {
    if (!rectTransform) return;
    // The content is as tall as its text; the scroll range is what stands out of the page.
    if (auto* body = getComponent<engine::Text>()) {
        const engine::RectFrame frame = rectTransform->frame();
        const float scale = frame.canvasScale > 0 ? frame.canvasScale : 1;
        // The layout height is divided by the canvas scale to give canvas units: 600 at a scale of
        // 1.5 becomes 400.
        rectTransform->sizeDelta.y = body->layout().height / scale;
    }
    // Read again because the new sizeDelta can change the frame's size.
    const engine::RectFrame frame = rectTransform->frame();
    engine::Camera* camera = engine::Camera::main();
    const float worldPerUnit =
        camera && camera->pixelsPerUnit() > 0 ? frame.canvasScale / camera->pixelsPerUnit() : 1;
    // With an anchored y of 300, a height of 1000, scale 1 and 50 pixels per unit, the range is
    // |600 - 1000| / 50 = 8 world units. The absolute value keeps Max from falling below Min,
    // which std::clamp in update requires. The result varies with the current scroll position.
    Max = Min + std::abs(2 * rectTransform->anchoredPosition.y - frame.size.y) * worldPerUnit;
}

// Sets only the slider; the content moves when OnsliderValueChange receives the new value.
void MenuRoller::ResetPosition() {
    if (slider) slider->setValue(0);
}

void MenuRoller::setY(float y) {
    if (!rectTransform) return;
    engine::Vec3 p = WorldPosition(*rectTransform);
    p.y = y;
    SetWorldPosition(*rectTransform, p);
}

// Maps 0 to Min and 1 to Max: between 2 and 10, a value of 0.25 gives 4.
void MenuRoller::OnsliderValueChange(float value) {
    setY(Min + value * (Max - Min));
}

void MenuRoller::update() {
    // The arrow keys work only without a drag and go through the slider, which keeps its handle
    // and the content together.
    if (!isMouseClicking) {
        if (slider && Input::getKey(KeyCode::UpArrow)) slider->setValue(slider->value() - 0.01f);
        if (slider && Input::getKey(KeyCode::DownArrow)) slider->setValue(slider->value() + 0.01f);
        return;
    }
    currentMousePosition = pointer();
    const float y =
        std::clamp((currentMousePosition.y - startMousePosition.y) / kDragPixels + startPosition.y, Min, Max);
    SetWorldPosition(*rectTransform, {startPosition.x, y, startPosition.z});
    // The content is already in place, so the slider is updated without its event, which would set
    // the position a second time. The test avoids dividing by zero when there is nothing to
    // scroll.
    if (slider && Max > Min) slider->setValueWithoutNotify((y - Min) / (Max - Min));
}

void MenuRoller::MouseDown() {
    isMouseClicking = true;
    startMousePosition = currentMousePosition = pointer();
    // The drag is measured from this position, so the content does not jump to the pointer when
    // pressed.
    if (rectTransform) startPosition = WorldPosition(*rectTransform);
}

void MenuRoller::MouseUp() {
    isMouseClicking = false;
}

void MenuRoller::onPointerDown(engine::PointerEventData& data) {
    if (data.button == 0) MouseDown();
}

void MenuRoller::onPointerUp(engine::PointerEventData& data) {
    if (data.button == 0) MouseUp();
}

void MenuRoller::reflect(engine::TypeBuilder<MenuRoller>& t) {
    t.field("slider", &MenuRoller::slider);
    t.method("ResetRange", &MenuRoller::ResetRange)
        .method("ResetPosition", &MenuRoller::ResetPosition)
        .method("OnsliderValueChange", &MenuRoller::OnsliderValueChange)
        .method("MouseDown", &MenuRoller::MouseDown)
        .method("MouseUp", &MenuRoller::MouseUp);
}

ENGINE_REGISTER_COMPONENT(StorySelect)
ENGINE_REGISTER_COMPONENT(StoryFrame)
ENGINE_REGISTER_COMPONENT(MenuRoller)
