// The dialogue box and its helpers: SayDialog (name and story texts, a character image slot, a fade), the
// Writer that types the text out, the DialogInput that advances it, the Character record with its portraits
// and the MenuDialog with its option buttons.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/registry.h"
#include "engine/input/input.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine {

// Who speaks: the name shown in the box and the portraits, in the order the game indexes them.
class Character : public Component {
  public:
    std::string nameText;
    std::vector<SpriteRef> portraits;

    static void reflect(TypeBuilder<Character>& t);
};

// Types a text into a Text, writingSpeed characters a second (0: all at once). The typing sound (a short
// click) plays from its start in each frame that types a character other than a space, so the clicks follow
// the writing speed; text shown at once (speed 0, or the rest when the player hurries it) makes no click.
class Writer : public Component {
  public:
    float writingSpeed = 40;
    Handle<AudioSource> typingSound;

    void write(Text* target, std::string text);
    bool isWriting() const { return writing_; }
    // Shows the rest of the text at once.
    void finish();

    void update() override;
    static void reflect(TypeBuilder<Writer>& t);

  private:
    void show(size_t characters);

    Handle<Text> target_;
    std::vector<size_t> ends_;  // byte offset after each character of text_
    std::string text_;
    double shown_ = 0;
    size_t shownCount_ = 0;  // characters on show
    bool writing_ = false;
};

// The dialogue box. Hidden (through the CanvasGroup on its object) until a line shows; fades out over
// fadeDuration seconds of game time when the flowchart is done with it.
class SayDialog : public Component {
  public:
    Handle<Text> nameText;
    Handle<Text> storyText;
    // Where the portrait shows; code may point it at another image, or clear it for lines without one.
    Handle<Image> characterImage;
    float fadeDuration = 0.25f;

    // Shows a line: the character's name, the portrait in the character image (its object is activated, or
    // deactivated when there is no portrait), and the text through the Writer.
    void say(const std::string& text, const Character* character, SpriteRef portrait, bool waitForInput);
    // Written out and, when the line waits for input, advanced.
    bool lineDone() const;
    // The player's advance: finishes the writing first, then ends the line.
    void nextLine();
    void fadeOut();
    bool visible() const;
    // The frame the current line began in: the press that started it is no press on it.
    long long lineFrame() const { return lineFrame_; }

    void update() override;
    static void reflect(TypeBuilder<SayDialog>& t);

  private:
    CanvasGroup& group();
    Writer* writer() const { return getComponent<Writer>(); }

    bool waitForInput_ = false;
    bool advanced_ = false;
    bool fading_ = false;
    float fadeLeft_ = 0;
    long long lineFrame_ = -1;
};

// Advances the say dialog on its object: a left click or touch, "Submit", or a key of its own. Code can
// always advance through nextLine(), also while the component is disabled.
class DialogInput : public Component {
  public:
    bool clickToAdvance = true;
    bool submitToAdvance = true;
    KeyCode advanceKey = KeyCode::None;

    void nextLine();

    void update() override;
    static void reflect(TypeBuilder<DialogInput>& t);
};

// Offers choices on its buttons; each button's label is the Text below it. Buttons without an option hide.
// The pointer chooses by pressing a button. With `keyboard` set (the desktop's controls) the menu also
// chooses by keys: the first option is selected when the menu shows, and the marker sits on the selected
// one; Left or A and Right or D move the selection, and Submit, Return or Z chooses it (a press in the frame
// the menu showed is the press that came before it, and chooses nothing).
class MenuDialog : public Component {
  public:
    std::vector<Handle<Button>> buttons;
    bool keyboard = false;
    Handle<RectTransform> marker;  // shown on the selected option while keys choose

    void show(const std::vector<std::string>& labels);
    void hide();
    bool showing() const { return showing_; }
    // The chosen option, or -1 while none is chosen.
    int choice() const { return choice_; }
    // The option keys would choose, or -1 while keys do not choose.
    int selected() const { return showing_ && keyboard ? selected_ : -1; }

    void update() override;
    static void reflect(TypeBuilder<MenuDialog>& t);

  private:
    void listen();
    void select(int option);

    std::vector<Handle<Button>> listening_;
    int choice_ = -1;
    int options_ = 0;
    int selected_ = 0;
    long long shownFrame_ = -1;
    bool showing_ = false;
};

}  // namespace engine
