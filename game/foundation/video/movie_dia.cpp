// The cutscene subtitles: parsing the cells and timing the lines.
#include "game/foundation/video/movie_dia.h"

#include <charconv>

#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "engine/text/font.h"
#include "engine/ui/text.h"

// Turns one table cell into subtitle lines and shows each for its own time. Init fetches the cell
// for videoName, Filter cuts it into segments, and FilterStr turns each into a line and its
// seconds, kept at the same index of videoText and timeFloat. TimeMath then walks through them
// with NowD as the current line and NowTime as its age. Before a second Init, call
// ResetParameters: Filter empties the lines but not the times or the position.
const ::VideoText& MovieDia::VideoText() {
    if (!_videoText) _videoText = textTable<::VideoText>();
    return *_videoText;
}

engine::Text* MovieDia::textSelf() const {
    return getComponent<engine::Text>();
}

// Built once and then reused. It holds a handle instead of a bare pointer, so a waiter that
// outlives the component gets false.
const std::function<bool()>& MovieDia::WaitUntil_ShowingText() {
    if (!_WaitUntil_ShowingText)
        _WaitUntil_ShowingText = [self = engine::Handle<MovieDia>(this)] { return self && self->timeOn; };
    return _WaitUntil_ShowingText;
}

void MovieDia::show(const std::string& line) const {
    if (engine::Text* text = textSelf()) text->setText(line);
}

void MovieDia::awake() {
    LanguageSelect(language());
}

void MovieDia::Init() {
    show("");
    LanguageSelect(language());
    Filter(VideoText().GetDataContent(videoName));
}

// Leaves the shown text and the parsed lines alone; Init replaces those.
void MovieDia::ResetParameters() {
    timeFloat.clear();
    timeOn = false;
    NowD = 0;
    NowTime = 0;
}

void MovieDia::LanguageSelect(Language call) {
    engine::Text* text = textSelf();
    if (!text) return;
    switch (call) {
        case Language::English:
        case Language::French:
            text->font = engine::Font::get("Font/Baskervald-Std/BaskervaldADFStd");
            text->fontSize = 80;
            break;
        case Language::Korean:
            text->font = engine::Font::get("Arial.ttf");
            text->fontSize = 90;
            break;
        // These languages change only the size and keep whatever font the text already has.
        case Language::TranditionalChinese:
        case Language::SimplifiedChinese:
        case Language::Japanese:
            text->fontSize = 90;
            break;
    }
    text->markDirty();
}

void MovieDia::Filter(const std::string& str) {
    videoText.clear();
    videoTextFst.clear();
    // Every segment keeps its own leading "(x)"; text before the first one is a segment of its own.
    size_t begin = 0;
    for (size_t from = 0;;) {
        const size_t p = str.find("(x)", from);
        if (p == std::string::npos) {
            videoTextFst.push_back(str.substr(begin));
            break;
        }
        // A cell that opens with the marker has nothing before it, so no empty segment is stored.
        // "(x)Hi2.50(x)Yo1.00" gives "(x)Hi2.50" here at p = 9, and the rest once no marker is
        // left.
        if (p > 0) videoTextFst.push_back(str.substr(begin, p - begin));
        begin = p;
        // Steps past the marker just found, while begin still points at it so that the segment
        // keeps it.
        from = p + 1;
    }
    for (const std::string& segment : videoTextFst) FilterStr(segment);
    // A cell that gave no line (a missing key, a malformed cell) still lets the clip play, without subtitles.
    timeOn = true;
}

void MovieDia::FilterStr(const std::string& row) {
    const size_t n = row.size();
    float seconds = 0;
    const char* last = row.data() + n;
    // Three characters of marker and four of seconds are the least a segment can have; the line
    // between them may be empty.
    bool good = n >= 7;
    if (good) {
        auto [end, error] = std::from_chars(last - 4, last, seconds, std::chars_format::fixed);
        // All four characters must belong to the number, so "2.5s" is refused although it starts
        // with one.
        good = error == std::errc() && end == last;
    }
    if (!good) {
        engine::log::error(
            "Video Text \"{0}\": the segment \"{1}\" does not follow the subtitle format (\"(x)\", the line, "
            "then four characters of seconds such as \"2.50\"); it is left out",
            videoName, row);
        return;
    }
    // For "(x)Hi2.50", n is 9, so two characters from index 3 give "Hi".
    videoText.push_back(row.substr(3, n - 7));
    timeFloat.push_back(seconds);
    // With NowD at 0 this puts the first line up during parsing, before TimeMath has run.
    if (NowD < static_cast<int>(videoText.size())) show(videoText[NowD]);
    timeOn = true;
}

// Counts one fixed step per call. A line gives way only once its time is exceeded: at steps of
// 0.25 s, a 0.5 s line changes on the third call. The overshoot is dropped, and after the last
// line the text is emptied and further calls do nothing.
void MovieDia::TimeMath() {
    if (!timeOn || NowD >= static_cast<int>(videoText.size())) return;
    NowTime += engine::Engine::current().time().fixedDeltaTime();
    if (NowTime <= timeFloat[NowD]) return;
    show(NowD + 1 < static_cast<int>(videoText.size()) ? videoText[NowD + 1] : std::string());
    NowD += 1;
    NowTime = 0;
}

void MovieDia::reflect(engine::TypeBuilder<MovieDia>& t) {
    t.field("timeFloat", &MovieDia::timeFloat)
        .field("videoText", &MovieDia::videoText)
        .field("videoTextFst", &MovieDia::videoTextFst)
        .field("videoName", &MovieDia::videoName)
        .names(engine::NameKind::Key, VideoText::kPath)
        .field("NowD", &MovieDia::NowD)
        .field("NowTime", &MovieDia::NowTime)
        .field("timeOn", &MovieDia::timeOn);
    t.method("Init", &MovieDia::Init).method("ResetParameters", &MovieDia::ResetParameters);
}
ENGINE_REGISTER_COMPONENT(MovieDia)
