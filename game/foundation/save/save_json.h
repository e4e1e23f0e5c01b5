// Save records as JSON: every field in file order; a list as {"items": [...], "capacity": N, "version": N},
// a null list and an absent string as null; a float in the shortest text that reads back as the same float
// (infinities and NaN as the strings the runtime prints for them). The save-file tool shows records this way,
// and the trace reports the fields a save changed in it.
#pragma once

#include <nlohmann/json.hpp>

#include "game/foundation/save/save_records.h"

// One record (NoteItem, PlayData, SettingData or AchievementData).
template <class R>
nlohmann::ordered_json SaveRecordJson(const R& record);

// The fields whose values differ between two records of one type, with their values in `after`.
template <class R>
nlohmann::ordered_json ChangedSaveFields(const R& before, const R& after);
