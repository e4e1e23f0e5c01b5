// ObjGetDia: the popup that announces an object the player has picked up, with the object's "obtained"
// text from the journal table. Its first child carries the popup's animator and that child's first child
// the popup's text.
#pragma once

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/registry.h"
#include "engine/ui/text.h"

class ObjGetDia : public engine::Component {
  public:
    std::string ObjDiaLV;  // the key of the last popup shown through toDo
    std::string ObjDia;    // the text of the last popup
    engine::Handle<engine::Animator> get_Anim;

    // The scene's popup, or nullptr (and logged) in a scene without one.
    static engine::Handle<ObjGetDia> instance();

    // Shows the popup for a key at once and remembers the key.
    void toDo(std::string LV);
    void GetObjDialog(std::string objName);
    // Sets the popup text's font and size for the current language.
    void LanguageSetting();

    void start() override;
    static void reflect(engine::TypeBuilder<ObjGetDia>& t);

  private:
    engine::Text* popupText() const;
};
