// The journal controller: opening and closing, keys, icon fades, new-entry marks and the way back to the
// menu.
#include "game/foundation/journal/note_button.h"

#include <algorithm>

#include "engine/core/trace.h"
#include "engine/input/input.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/scene_instance.h"
#include "engine/scene/scene.h"
#include "engine/ui/events.h"
#include "game/foundation/boot/fade.h"
#include "game/foundation/journal/journal_hooks.h"
#include "game/foundation/journal/note_dia.h"
#include "game/foundation/journal/note_image_text.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/story/dialogue_hooks.h"
#include "game/foundation/story/game_main.h"

using engine::Input;
using engine::KeyCode;

namespace {
// Runs the journal as an exchange with its animator: Click fires the "Pressed" trigger, the clips
// answer with Opened or Closed, and those settle the state. That state is kept twice. The isOpen
// member turns true at the press, the animator's "isOpen" bool only when Opened arrives, so code
// that needs a finished opening reads the bool. Page changes go through ND and single entries
// through NIT. update() turns keys into these same calls, and hands them all to the back-to-menu
// warning while it is up.
const engine::TraceEvent kBookOpened{"book", {"open"}};

bool keyDown(KeyCode a, KeyCode b) {
    return Input::getKeyDown(a) || Input::getKeyDown(b);
}

// Transparency alone does not stop a group from catching clicks, so raycasts are switched together
// with alpha. A null group is ignored, which lets callers pass a component lookup straight in.
void setGroup(engine::CanvasGroup* group, bool shown) {
    if (!group) return;
    group->alpha = shown ? 1.0f : 0.0f;
    group->blocksRaycasts = shown;
}
}  // namespace

engine::Handle<NoteButton> NoteButton::current() {
    static engine::SceneInstance<NoteButton> lookup;
    return lookup.get();
}

engine::Animator* NoteButton::anim() {
    return _anim.get();
}

engine::AudioSource* NoteButton::audioSource() {
    return _audioSource.get();
}

engine::Canvas* NoteButton::selfCanvas() {
    // The canvas is searched for only while the handle is empty: through the object's own image if
    // it has one, otherwise up through its parents.
    if (!_selfCanvas) {
        auto* image = getComponent<engine::Image>();
        _selfCanvas = image ? image->canvas() : gameObject().getComponentInParent<engine::Canvas>();
    }
    return _selfCanvas.get();
}

bool NoteButton::openable() {
    // Any one of the three holds is enough to refuse. Only Click asks, and only for a shut book.
    if (GameMain* hub = GameMain::instance(); hub && hub->charting) return false;
    if (JournalHooks::battling && JournalHooks::battling()) return false;
    if (JournalHooks::playerLocked && JournalHooks::playerLocked()) return false;
    return true;
}

void NoteButton::setIcon(bool shown) {
    if (smallNote) setGroup(smallNote->getComponent<engine::CanvasGroup>(), shown);
}

void NoteButton::awake() {
    // The hub closes an open journal before every dialogue; it cannot name the journal itself.
    DialogueHooks::closeJournal = [] {
        // The journal is looked up when the hook is called, not captured here, so the hook serves
        // whichever scene is current and does nothing in a scene without a journal.
        if (NoteButton* journal = NoteButton::current()) journal->DiaNoteClose(false);
    };
}

void NoteButton::start() {
    for (int i = 0; i < 2; ++i)
        if (detalButtons[i]) detalButtonImages[i] = detalButtons[i]->getComponent<engine::Image>();
    if (smallNote && smallNote->color.a != 0 && anim()) anim()->play("smallNoteFadeIn");
    bool pc = DataManager::playData.IsPc;
    // Without a keyboard the icon is the way in, so it is made visible and clickable, and the ESC
    // hint is made transparent.
    if (!pc && !inMenu) {
        setIcon(true);
        if (smallNote)
            if (auto* button = smallNote->getComponent<engine::Button>()) button->setEnabled(true);
        if (ESC) ESC->color = engine::Color(0, 0, 0, 0);
        if (ESCText) ESCText->color = engine::Color(0, 0, 0, 0);
    }
    // On the desktop the journal opens by its keys and the icon is hidden, except in the scene of the
    // journal tutorial: there the journal opens only by a click on the icon until it has been opened once.
    engine::Scene* scene = gameObject().scene();
    const bool tutorial = scene && scene->name() == "1-1(Tree)";
    if (pc && smallNote && !tutorial) smallNote->gameObject().setActive(false);
    if (tutorial) {
        if (anim()) anim()->setEnabled(false);
        if (smallNote) smallNote->transform().setLocalScale({0, 0, 0});
    }
    currentButton = YNButton[1];
}

// The index must be 0 or 1, the two slots of YNButton. The marker is placed by screen position, so
// it need not share a parent with the button.
void NoteButton::selectWarningButton(int index) {
    currentButton = YNButton[index];
    if (warningImage && currentButton)
        warningImage->setScreenPosition(
            engine::RectTransform::of(currentButton->gameObject()).screenPosition());
}

void NoteButton::update() {
    engine::Animator* a = anim();
    if (!a) return;
    // The warning takes all keys while it is up; the return at the end of this block keeps A and D
    // from also turning entries in the book behind it.
    if (warningOpen) {
        if (keyDown(KeyCode::A, KeyCode::LeftArrow)) {
            selectWarningButton(0);
        } else if (keyDown(KeyCode::D, KeyCode::RightArrow)) {
            selectWarningButton(1);
        } else if (Input::getButtonDown("Cancel")) {
            // Cancel works in two steps. The warning opens on button 1, so a first press only
            // moves the choice to button 0, and a second press there clicks it.
            if (currentButton != YNButton[0])
                selectWarningButton(0);
            else if (YNButton[0])
                YNButton[0]->onClick.invoke(*YNButton[0]);
        } else if (Input::getKeyDown(KeyCode::Z) || Input::getButtonDown("Submit")) {
            if (currentButton) currentButton->onClick.invoke(*currentButton);
        }
        return;
    }
    // While firstTypeOver is set and the book is shut, no key gets past this line. Click clears
    // the bool, so that first press has to come from a call outside update(), such as the icon's.
    if (a->getBool("firstTypeOver") && !a->getBool("isOpen")) return;
    if (keyDown(KeyCode::Escape, KeyCode::Backspace)) {
        // Escape opens a shut book, but on an open one it raises the warning instead of closing
        // it. The member is tested, so a book still opening already counts as open.
        if (isOpen) {
            ShowWarning();
            return;
        }
        if (!inMenu) {
            Click();
            return;
        }
    }
    // isClose is false only between Opened and the next press, so X closes a fully open book and
    // is ignored while an opening or closing animation runs.
    if (Input::getKeyDown(KeyCode::X) && !isClose) {
        Click();
        return;
    }
    if (Input::getKeyDown(KeyCode::Q) && a->getBool("isOpen")) {
        if (button_BackToMenu) {
            // The key goes through the button's own submit, so whatever is bound to the button
            // runs as if it had been chosen.
            engine::PointerEventData fresh;
            button_BackToMenu->onSubmit(fresh);
        }
        return;
    }
    if (!a->getBool("isOpen") || !NIT || !ND) return;
    // The arrow's alpha doubles as permission to turn: a hidden or half-faded arrow blocks its key
    // as well.
    if (keyDown(KeyCode::A, KeyCode::LeftArrow) && detalButtons[0] && detalButtons[0]->alpha == 1) {
        NIT->detalUp();
        startRoutine(detalButtonClick(0));
    } else if (keyDown(KeyCode::D, KeyCode::RightArrow) && detalButtons[1] && detalButtons[1]->alpha == 1) {
        NIT->detalDown();
        startRoutine(detalButtonClick(1));
    } else if (keyDown(KeyCode::W, KeyCode::UpArrow)) {
        // On page 1 this gives 0, which is clamped back to 1. The page is then chosen again, which
        // still returns to its first entry.
        ND->NoteButton(std::clamp(ND->clickButtonPage - 1, 1, 8));
    } else if (keyDown(KeyCode::S, KeyCode::DownArrow)) {
        ND->NoteButton(std::clamp(ND->clickButtonPage + 1, 1, 8));
    }
}

void NoteButton::Click() {
    engine::Animator* a = anim();
    if (!a || !NIT || !ND) return;
    // A lock keeps a shut book shut; an open one (opened by the tutorial while the player is held) closes.
    if (!a->getBool("firstTypeOver") && !a->getBool("isOpen") && !openable()) return;
    setIcon(true);
    // Both flags are set for a closing press too. isOpen stays true until Closed runs, and isClose
    // keeps X from pressing again midway.
    isOpen = true;
    isClose = true;
    a->setTrigger("Pressed");
    a->setBool("firstTypeOver", false);
    ND->ResetPageButton();
    if (a->getBool("isOpen")) return;  // the press closes the book
    auto& unviewed = DataManager::playData.newObjList;
    if (unviewed.Count() == 0) {
        NIT->imageChange(1, 0);
        ND->NoteButton(1);
    } else {
        // Entries are numbered from 0, three to a page, and the last in the list is shown: n = 7
        // gives page 7 / 3 + 1 = 3 and entry 7 % 3 = 1. The tab must be chosen first, because
        // ND->NoteButton itself shows entry 0 of the page and would overwrite the entry picked
        // below.
        int n = unviewed[unviewed.Count() - 1];
        ND->NoteButton(n / 3 + 1);
        NIT->imageChange(n / 3 + 1, n % 3);
        NIT->NoteButtonClickFix();
    }
}

void NoteButton::Opened() {
    engine::Animator* a = anim();
    isOpen = true;
    isClose = false;
    kBookOpened.emit(true);
    if (a) a->setBool("isOpen", true);
    if (backButton) backButton->raycastTarget = true;
    if (ND) ND->ResetPageButton();
    if (NIT) NIT->isSecondPage = false;
    auto& unviewed = DataManager::playData.newObjList;
    if (unviewed.Count() > 0 && a && !a->getBool("firstTypeOver")) {
        a->play("noteBringBring");
        // Takes off the entry that Click has just shown, so each opening uses up one. With [2, 7]
        // this opening removes 7 and the next one starts at 2. The list is saved at once, and
        // "HaveNewObj" drops to 0 when it runs empty.
        unviewed.Remove(unviewed[unviewed.Count() - 1]);
        DataManager::SaveData();
        if (unviewed.Count() == 0) ChangeAnimFloat(0);
    }
}

// Called by the closing clip and also directly by DiaNoteClose, so it may run twice for one
// closing and has to stay harmless when repeated.
void NoteButton::Closed() {
    isOpen = false;
    isClose = true;
    kBookOpened.emit(false);
    if (anim()) anim()->setBool("isOpen", false);
    if (backButton) backButton->raycastTarget = false;
    if (ND) {
        ND->NoteButton(1);
        ND->ResetPageButton();
    }
}

void NoteButton::DiaNoteClose(bool fadeOut) {
    engine::Animator* a = anim();
    if (!a) return;
    if (fadeOut) {
        // Set before the book closes, so the animator already knows that the icon is to fade
        // afterwards. A shut book has no closing to wait for, and its icon fades right away.
        a->setBool("fadeOutAfterClosing", true);
        if (!isOpen) {
            a->play("smallNoteFadeOut");
            return;
        }
    } else if (!isOpen) {
        return;
    }
    // Settles the members at once, so the rest of the code sees a shut book while the closing
    // animation is still to play.
    Closed();
    // Back in the open state's terms, so that the animator plays its closing from there.
    a->setTrigger("Pressed");
    a->setBool("isOpen", true);
}

void NoteButton::DiaNoteFadeIn() {
    isOpen = false;
    if (engine::Animator* a = anim()) {
        a->play("smallNoteFadeIn");
        a->setBool("isOpen", false);
        // Undoes what DiaNoteClose(true) or FadeOutAfterClosing set; otherwise it would still be
        // there at the next ordinary closing.
        a->setBool("fadeOutAfterClosing", false);
    }
    if (ND) ND->ResetPageButton();
}

void NoteButton::FadeOutAfterClosing() {
    if (anim()) anim()->setBool("fadeOutAfterClosing", true);
}

void NoteButton::AnimEvent_FirstTpyeEndEvent() {
    if (NIT) NIT->imageChange(1, 0);
    setIcon(true);
}

void NoteButton::PlayAudio(std::string audioName) {
    // The name comes from the caller, and any other name plays nothing.
    if (audioName == "Note Open Sound" && audioSource()) audioSource()->playOneShot(noteOpenSound);
}

void NoteButton::ChangeAnimFloat(float value_) {
    if (anim()) anim()->setFloat("HaveNewObj", value_);
}

void NoteButton::BackToMenu() {
    ShowWarning();
}

void NoteButton::ShowWarning() {
    selectWarningButton(1);
    setGroup(backWarning, true);
    warningOpen = true;
}

void NoteButton::CloseWarning() {
    setGroup(backWarning, false);
    warningOpen = false;
}

void NoteButton::BackToMenuSelect(int back) {
    if (back) startRoutine(backRoutine());
    CloseWarning();
}

engine::Routine NoteButton::backRoutine() {
    DataManager::playData.sceneToHere = false;
    DataManager::SaveData();
    // Click is a toggle, so with the book open this press shuts it. The wait below ends when
    // Closed clears the animator's bool, or at once if there is no animator, and only then does
    // the screen fade.
    Click();
    co_await engine::physicsStepsWhile([this] { return anim() && anim()->getBool("isOpen"); });
    if (Fade* fade = Fade::instance()) fade->FadeOutToSelectLevel(0.25f, 2);
}

void NoteButton::CloseSmallNote_InMenu() {
    if (DataManager::playData.IsPc) setIcon(false);
}

engine::Routine NoteButton::detalButtonClick(int i) {
    if (i < 0 || i > 1 || !detalButtonImages[i]) co_return;
    detalButtonImages[i]->color = engine::Color(1, 221 / 255.0f, 171 / 255.0f, 1);
    co_await engine::seconds(0.2);
    // Tested again because the image may have been destroyed during the wait.
    if (detalButtonImages[i]) detalButtonImages[i]->color = engine::Color::white();
}

void NoteButton::reflect(engine::TypeBuilder<NoteButton>& t) {
    t.field("inMenu", &NoteButton::inMenu);
    t.field("NIT", &NoteButton::NIT);
    t.field("ND", &NoteButton::ND);
    t.field("smallNote", &NoteButton::smallNote);
    t.field("backButton", &NoteButton::backButton);
    t.field("ESC", &NoteButton::ESC);
    t.field("ESCText", &NoteButton::ESCText);
    t.field("noteOpenSound", &NoteButton::noteOpenSound);
    t.field("detalButtons", &NoteButton::detalButtons);
    t.field("backWarning", &NoteButton::backWarning);
    t.field("warningImage", &NoteButton::warningImage);
    t.field("YNButton", &NoteButton::YNButton);
    t.field("button_BackToMenu", &NoteButton::button_BackToMenu);
    // Clips and scene bindings find the methods below by these strings, so a name must stay
    // spelled exactly as they use it.
    t.method("Click", &NoteButton::Click);
    t.method("Opened", &NoteButton::Opened);
    t.method("Closed", &NoteButton::Closed);
    t.method("AnimEvent_FirstTpyeEndEvent", &NoteButton::AnimEvent_FirstTpyeEndEvent);
    t.method("PlayAudio", &NoteButton::PlayAudio);
    t.method("ChangeAnimFloat", &NoteButton::ChangeAnimFloat);
    t.method("DiaNoteFadeIn", &NoteButton::DiaNoteFadeIn);
    t.method("FadeOutAfterClosing", &NoteButton::FadeOutAfterClosing);
    t.method("BackToMenu", &NoteButton::BackToMenu);
    t.method("ShowWarning", &NoteButton::ShowWarning);
    t.method("CloseWarning", &NoteButton::CloseWarning);
    t.method("BackToMenuSelect", &NoteButton::BackToMenuSelect);
    t.method("CloseSmallNote_InMenu", &NoteButton::CloseSmallNote_InMenu);
    t.method("detalButtonClick", &NoteButton::detalButtonClick);
}

ENGINE_REGISTER_COMPONENT(NoteButton)
