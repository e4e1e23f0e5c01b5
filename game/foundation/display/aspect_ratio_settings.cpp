// The camera's size and viewport by aspect-ratio label.
#include "game/foundation/display/aspect_ratio_settings.h"

#include "game/foundation/display/screen_shape.h"
#include "game/foundation/save/data_manager.h"

// Fits the sibling camera to the screen once, on waking: the screen's shape becomes a label, the
// label picks an orthographic size from one of two tables, and then, if enabled, a viewport.
// Labels must match exactly, and a shape not listed leaves the camera's size and viewport as they
// were.
engine::Camera* AspectRatioSettings::cam() {
    return _cam.get();
}

void AspectRatioSettings::awake() {
    engine::Camera* camera = cam();
    if (!camera) return;
    const std::string label = screen_shape::label();
    // IsPc is read from the progress record, so the choice of table follows what that record holds
    // at this moment.
    const OrthographicSizeSetting& sizes =
        DataManager::playData.IsPc ? orthographicSizeSetting_Pc : orthographicSizeSetting;
    float size = 0;
    if (label == "16 : 9")
        size = sizes._16_9;
    else if (label == "16 : 10")
        size = sizes._16_10;
    else if (label == "3 : 2")
        size = sizes._3_2;
    else if (label == "4 : 3")
        size = sizes._4_3;
    else if (label == "5 : 4")
        size = sizes._5_4;
    else if (label == "19.5 : 9")
        size = sizes._19_9;
    // Zero covers both an unlisted label and a table entry left at 0; either way the camera keeps
    // its size.
    if (size != 0) camera->orthographicSize = size;
    // Taken after the change, so it holds the size now in effect and not the one the camera had
    // before.
    oriOrthographicSize = camera->orthographicSize;

    // 16 : 9 is the shape the game is laid out for: its camera keeps the scene's viewport.
    if (!setViewport) return;
    // Stays null for 16 : 9 and for unlisted labels, which leaves the camera's rect untouched
    // below.
    const ViewportRect* viewport = nullptr;
    if (label == "16 : 10")
        viewport = &viewportSetting._16_10;
    else if (label == "3 : 2")
        viewport = &viewportSetting._3_2;
    else if (label == "4 : 3")
        viewport = &viewportSetting._4_3;
    else if (label == "5 : 4")
        viewport = &viewportSetting._5_4;
    else if (label == "19.5 : 9")
        viewport = &viewportSetting._19_9;
    if (viewport) camera->rect = {viewport->x, viewport->y, viewport->width, viewport->height};
}

void AspectRatioSettings::reflect(engine::TypeBuilder<AspectRatioSettings>& t) {
    t.field("orthographicSizeSetting_Pc", &AspectRatioSettings::orthographicSizeSetting_Pc)
        .field("orthographicSizeSetting", &AspectRatioSettings::orthographicSizeSetting)
        .field("setViewport", &AspectRatioSettings::setViewport)
        .field("viewportSetting", &AspectRatioSettings::viewportSetting);
}

ENGINE_REGISTER_COMPONENT(AspectRatioSettings)
