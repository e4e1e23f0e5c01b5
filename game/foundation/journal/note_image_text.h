// NoteImageText: the journal's 8 pages of 3 entries, turning from entry to entry (with the second text pages
// some languages need), collecting entries and the collect-all achievement.
#pragma once

#include <string>
#include <vector>

#include "engine/core/registry.h"
#include "engine/ui/canvas.h"

class NoteImage;
class NoteDia;
class NoteButton;

// The per-language second-page tables are lists of flags in the scene files.
template <>
struct engine::FieldTraits<std::vector<bool>> {
    static constexpr const char* kind = "list";
    static void read(std::vector<bool>& out, const Value& v, FieldContext& ctx);
};

class NoteImageText : public engine::Component {
  public:
    static constexpr int kEntries = 24;
    static constexpr int kPages = 8;
    // The journal table's keys of the entries, in entry order.
    static const std::vector<std::string> kEntryKeys;

    std::vector<engine::Handle<engine::CanvasGroup>> imagePage;
    std::vector<engine::Handle<NoteImage>> noteImage = std::vector<engine::Handle<NoteImage>>(kEntries);
    std::vector<bool> haveTwoPage_English, haveTwoPage_Jp, haveTwoPage_Korean, haveTwoPage_French;
    bool isSecondPage = false;
    engine::Handle<engine::CanvasGroup> DownButton, UpButton;
    int nowPage = 1;
    int detalPage = 0;
    engine::Handle<NoteDia> ND;

    NoteImageText();

    // The scene's pages, or nullptr in a scene without a journal.
    static engine::Handle<NoteImageText> instance();
    NoteButton* noteButton();

    // Collects every entry with this key, saves, and checks for the collect-all achievement.
    void GetObject(const std::string& ObjName);
    // Collects without saving or checking, for the proofreading scene.
    void GetObject_Test(const std::string& ObjName);
    void CheckNoteCollections();
    void imageChange(int page, int dPage);
    void NoteButtonClickFix();
    void detalUp();
    void detalDown();
    void fixPage();
    void TwoPage_TurnToNextPage(const std::vector<bool>& haveTwoPage);
    void TwoPage_TurnToPreviousPage(const std::vector<bool>& haveTwoPage);

    void start() override;
    static void reflect(engine::TypeBuilder<NoteImageText>& t);

  private:
    void collect(const std::string& key, bool save);
    // The second-page flags of the current language, or nullptr for the Chinese languages.
    const std::vector<bool>* twoPageFlags() const;
    void showArrow(engine::CanvasGroup* arrow, bool shown);
    void checkNewEntry();
};
