// MovieDia: the subtitles of one cutscene clip. A subtitle cell is cut into segments at every "(x)" (as
// dialogue cells are); each segment is "(x)", the line, and four characters giving the line's display time
// in seconds ("2.50"). The lines are shown one after another on the interface text of this object, timed
// in physics steps, so they hold while the game is paused.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/registry.h"
#include "game/foundation/language/language.h"
#include "game/foundation/text/text_tables.h"

namespace engine {
class Text;
}

class MovieDia : public engine::Component {
  public:
    std::vector<float> timeFloat;           // display time of each line, seconds
    std::vector<std::string> videoText;     // the lines
    std::vector<std::string> videoTextFst;  // the segments of the current cell
    std::string videoName;                  // the subtitle key of the current clip
    int NowD = 0;                           // the line shown
    float NowTime = 0;                      // seconds that line has been shown
    bool timeOn = false;                    // the subtitles are running

    const ::VideoText& VideoText();
    engine::Text* textSelf() const;
    Language language() const { return LanguageManager::language(); }
    // Holds once the subtitles are running.
    const std::function<bool()>& WaitUntil_ShowingText();

    // Clears the text, applies the language and parses the current language's cell of videoName.
    void Init();
    void ResetParameters();
    void LanguageSelect(Language call);
    void Filter(const std::string& str);
    void FilterStr(const std::string& row);
    void TimeMath();
    bool StartShowingText() const { return timeOn; }

    void awake() override;
    void fixedUpdate() override { TimeMath(); }
    static void reflect(engine::TypeBuilder<MovieDia>& t);

  private:
    void show(const std::string& line) const;

    std::shared_ptr<const ::VideoText> _videoText;
    std::function<bool()> _WaitUntil_ShowingText;
};
