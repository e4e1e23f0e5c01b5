// GameMain: the scene's dialogue hub. So far it offers the plain text lookups that labels and scene scripts
// use; the dialogue itself is built on top of it.
#pragma once

#include <string>

#include "engine/core/registry.h"

class GameMain : public engine::Component {
public:
    // The scene's hub, or nullptr when the scene has none.
    static GameMain* instance();

    // The story-dialogue text of a key in the current language, unparsed ("###" when missing).
    std::string GetObjDialog(const std::string& dialogName);
    // The journal table's obtained-object text, entry text and entry title of a key.
    std::string ObjGetDialogSet(const std::string& objGet);
    std::string NoteText(const std::string& levelGet);
    std::string NoteTitleTanslation(const std::string& levelGet);

    static void reflect(engine::TypeBuilder<GameMain>& t);
};
