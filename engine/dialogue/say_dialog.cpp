// The dialogue box, its writer and input, the character record and the menu of choices.
#include "engine/dialogue/say_dialog.h"

#include <algorithm>

#include "engine/runtime/engine.h"
#include "engine/ui/event_system.h"

namespace engine {

// Lines reach the player through SayDialog::say, which makes the box visible and hands the text to
// a Writer on the same object; the Writer's update then reveals it by elapsed time. DialogInput
// turns presses into nextLine, and lineDone is what a caller polls to learn that the line is over.
// MenuDialog works apart from these: show puts labels on its buttons, and a click or key stores
// choice_ and hides the menu. Lines and menus both remember the frame they began in, so that an
// earlier press is not taken as an answer.
void Character::reflect(TypeBuilder<Character>& t) {
    t.field("nameText", &Character::nameText);
    t.field("portraits", &Character::portraits);
}

// ---- Writer -----------------------------------------------------------------------------------------------

void Writer::write(Text* target, std::string text) {
    target_ = target;
    text_ = std::move(text);
    // Each entry is the offset just past one character: a byte ends a character when the next one
    // is not a UTF-8 continuation byte (10xxxxxx). "aé" has three bytes and gives 1 and 3.
    ends_.clear();
    // Characters, not bytes, so a Chinese line types out as evenly as a Latin one.
    for (size_t i = 0; i < text_.size(); ++i)
        if (i + 1 == text_.size() || (static_cast<unsigned char>(text_[i + 1]) & 0xC0) != 0x80)
            ends_.push_back(i + 1);
    shown_ = 0;
    // Must be set before finish(), which returns at once when nothing is being written. An empty
    // text at a positive speed counts as writing until the next update, where 0 of 0 characters
    // ends it.
    writing_ = true;
    if (writingSpeed <= 0)
        finish();
    else
        show(0);
}

void Writer::finish() {
    if (!writing_) return;
    writing_ = false;
    show(ends_.size());
}

// Zero is handled apart because ends_[characters - 1] would index before the start. The count is
// kept even without a target, so the writing still comes to its end.
void Writer::show(size_t characters) {
    shownCount_ = characters;
    if (!target_) return;
    target_->setText(characters == 0 ? std::string() : text_.substr(0, ends_[characters - 1]));
}

void Writer::update() {
    if (!writing_) return;
    // Fractions add up across frames: at 40 characters a second and 1/60 s a frame, shown_ goes
    // 0.67, 1.33, 2.0, so the first character appears in the second frame.
    shown_ += Engine::current().time().deltaTime() * writingSpeed;
    const size_t count = std::min(static_cast<size_t>(shown_), ends_.size());
    // Looks for a non-blank byte among the newly shown ones. Going from 2 to 3 characters of "Hi
    // you", the search starts at 2 and finds the "y" at 3, which is not below the end 3, so the
    // space makes no click.
    if (count > shownCount_ && typingSound) {
        const size_t from = shownCount_ == 0 ? 0 : ends_[shownCount_ - 1];
        if (text_.find_first_not_of(" \t\n\u00a0", from) < ends_[count - 1]) typingSound->play();
    }
    if (count == ends_.size())
        finish();
    else
        show(count);
}

void Writer::reflect(TypeBuilder<Writer>& t) {
    t.field("writingSpeed", &Writer::writingSpeed);
    t.field("typingSound", &Writer::typingSound);
}

// ---- SayDialog --------------------------------------------------------------------------------------------

CanvasGroup& SayDialog::group() {
    // A group added here starts transparent and lets the pointer through, so a box without one
    // begins hidden.
    if (auto* g = getComponent<CanvasGroup>()) return *g;
    auto* g = gameObject().addComponent<CanvasGroup>();
    g->alpha = 0;
    g->blocksRaycasts = false;
    return *g;
}

void SayDialog::say(const std::string& text, const Character* character, SpriteRef portrait,
                    bool waitForInput) {
    CanvasGroup& g = group();
    g.alpha = 1;
    g.blocksRaycasts = true;
    // A fade still running from the line before would otherwise carry on in update and hide the
    // new line.
    fading_ = false;
    waitForInput_ = waitForInput;
    // Clears an advance left from the previous line, or made while none was waiting; lineDone
    // would otherwise report this line as done once written.
    advanced_ = false;
    lineFrame_ = Engine::current().time().frameCount;
    if (nameText) nameText->setText(character ? character->nameText : std::string());
    if (characterImage) {
        characterImage->sprite = portrait;
        characterImage->gameObject().setActive(portrait != nullptr);
    }
    // Without a Writer the text is there at once, and lineDone depends on the input alone.
    if (Writer* w = writer()) {
        w->write(storyText.get(), text);
    } else if (storyText) {
        storyText->setText(text);
    }
}

bool SayDialog::lineDone() const {
    Writer* w = writer();
    if (w && w->isWriting()) return false;
    return !waitForInput_ || advanced_;
}

void SayDialog::nextLine() {
    Writer* w = writer();
    if (w && w->isWriting())
        w->finish();
    else
        advanced_ = true;
}

// Finishing the writer first means the whole text is what fades. With no duration, update runs
// right here and hides the box before it can divide by fadeDuration.
void SayDialog::fadeOut() {
    if (group().alpha <= 0) return;
    if (Writer* w = writer()) w->finish();
    fading_ = true;
    fadeLeft_ = fadeDuration;
    if (fadeDuration <= 0) update();
}

// Asks for the component directly, since group() would add one. A box that is fading still counts
// as visible.
bool SayDialog::visible() const {
    auto* g = getComponent<CanvasGroup>();
    return g && g->alpha > 0;
}

void SayDialog::update() {
    if (!fading_) return;
    fadeLeft_ -= Engine::current().time().deltaTime();
    CanvasGroup& g = group();
    if (fadeLeft_ <= 0) {
        fading_ = false;
        g.alpha = 0;
        g.blocksRaycasts = false;
    } else {
        // The minimum keeps alpha from rising when a fade is restarted halfway. With 0.1 of 0.25 s
        // left the ratio is 0.4, but a box already at 0.3 stays at 0.3.
        g.alpha = std::min(g.alpha, fadeLeft_ / fadeDuration);
    }
}

void SayDialog::reflect(TypeBuilder<SayDialog>& t) {
    t.field("nameText", &SayDialog::nameText);
    t.field("storyText", &SayDialog::storyText);
    t.field("characterImage", &SayDialog::characterImage);
    t.field("fadeDuration", &SayDialog::fadeDuration);
}

// ---- DialogInput ------------------------------------------------------------------------------------------

void DialogInput::nextLine() {
    if (auto* d = getComponent<SayDialog>()) d->nextLine();
}

void DialogInput::update() {
    // A press in the frame a line began is the press that began it (a tap on an examined object).
    auto* dialog = getComponent<SayDialog>();
    if (dialog && dialog->lineFrame() == Engine::current().time().frameCount) return;
    // One condition for all sources, so a click and a key in the same frame advance once, not
    // twice.
    if ((clickToAdvance && Input::getMouseButtonDown(0)) ||
        (submitToAdvance && Input::getButtonDown("Submit")) ||
        (advanceKey != KeyCode::None && Input::getKeyDown(advanceKey)))
        nextLine();
}

void DialogInput::reflect(TypeBuilder<DialogInput>& t) {
    t.field("clickToAdvance", &DialogInput::clickToAdvance);
    t.field("submitToAdvance", &DialogInput::submitToAdvance);
    t.field("advanceKey", &DialogInput::advanceKey);
    t.method("NextLine", &DialogInput::nextLine);
}

// ---- MenuDialog -------------------------------------------------------------------------------------------

void MenuDialog::listen() {
    // Runs at every show, so listening_ keeps a button from getting a second listener. The
    // listener holds the index the button had when first seen, so the order of buttons must not
    // change afterwards. It keeps a Handle to the menu, not a bare pointer, as it may be called
    // after the menu is gone.
    for (size_t i = 0; i < buttons.size(); ++i) {
        Button* b = buttons[i].get();
        if (!b || std::find(listening_.begin(), listening_.end(), buttons[i]) != listening_.end()) continue;
        listening_.push_back(b);
        Handle<MenuDialog> self(this);
        b->onClick.addListener([self, i] {
            if (self && self->showing_) {
                self->choice_ = static_cast<int>(i);
                self->hide();
            }
        });
    }
}

void MenuDialog::show(const std::vector<std::string>& labels) {
    listen();
    choice_ = -1;
    showing_ = true;
    // Labels beyond the buttons are dropped: three labels on two buttons give two options.
    options_ = static_cast<int>(std::min(labels.size(), buttons.size()));
    shownFrame_ = Engine::current().time().frameCount;
    for (size_t i = 0; i < buttons.size(); ++i) {
        Button* b = buttons[i].get();
        if (!b) continue;
        b->gameObject().setActive(i < labels.size());
        if (i < labels.size())
            if (auto* label = b->gameObject().getComponentInChildren<Text>(true)) label->setText(labels[i]);
    }
    select(0);
    // Keys choose now: an option the pointer left selected must not take a Submit as well.
    if (EventSystem* events = EventSystem::current(); keyboard && events)
        for (auto& b : buttons)
            if (b && events->currentSelectedGameObject() == &b->gameObject())
                events->setSelectedGameObject(nullptr);
}

// Leaves choice_ alone, so the caller can still read the answer after the menu has closed.
void MenuDialog::hide() {
    showing_ = false;
    for (auto& b : buttons)
        if (b) b->gameObject().setActive(false);
    if (marker) marker->gameObject().setActive(false);
}

void MenuDialog::select(int option) {
    // The selection stops at the ends and does not wrap: with two options, moving right from 1
    // stays at 1. The inner max keeps the clamp's bounds in order when there are no options.
    selected_ = std::clamp(option, 0, std::max(0, options_ - 1));
    if (!marker) return;
    Button* b = selected_ < static_cast<int>(buttons.size()) ? buttons[selected_].get() : nullptr;
    marker->gameObject().setActive(keyboard && b);
    if (keyboard && b) marker->setScreenPosition(RectTransform::of(b->gameObject()).screenPosition());
}

void MenuDialog::update() {
    if (!showing_ || !keyboard || options_ == 0) return;
    if (Engine::current().time().frameCount == shownFrame_) return;
    if (Input::getKeyDown(KeyCode::LeftArrow) || Input::getKeyDown(KeyCode::A)) {
        select(selected_ - 1);
    } else if (Input::getKeyDown(KeyCode::RightArrow) || Input::getKeyDown(KeyCode::D)) {
        select(selected_ + 1);
    } else if (Input::getButtonDown("Submit") || Input::getKeyDown(KeyCode::Return) ||
               Input::getKeyDown(KeyCode::Z)) {
        // Goes through the button because choice_ gets its option only in the listener that
        // listen() added.
        if (Button* b = buttons[selected_].get()) b->click();
    }
}

void MenuDialog::reflect(TypeBuilder<MenuDialog>& t) {
    t.field("buttons", &MenuDialog::buttons);
    t.field("keyboard", &MenuDialog::keyboard);
    t.field("marker", &MenuDialog::marker);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT_AS(engine::Character, "Character")
ENGINE_REGISTER_COMPONENT_AS(engine::Writer, "Writer")
ENGINE_REGISTER_COMPONENT_AS(engine::SayDialog, "SayDialog")
ENGINE_REGISTER_COMPONENT_AS(engine::DialogInput, "DialogInput")
ENGINE_REGISTER_COMPONENT_AS(engine::MenuDialog, "MenuDialog")
