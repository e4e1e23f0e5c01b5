// Scene holders of text tables.
#pragma once

#include <memory>
#include <string>

#include "engine/core/registry.h"
#include "game/foundation/text/singleton.h"
#include "game/foundation/text/text_tables.h"

// A table field in a scene file is the table's resource path (a CSV under data/resources/).
template <>
struct engine::FieldTraits<std::shared_ptr<GoogleSheetExample>> {
    static constexpr const char* kind = "table";
    static void read(std::shared_ptr<GoogleSheetExample>& out, const Value& v, FieldContext& ctx);
};

// Keeps the interface table for the scene (the interface proofreading scene reads it).
class GoogleSheetData_UI : public Singleton<GoogleSheetData_UI> {
  public:
    // The interface table, loaded from "Story Script/UI" when first read.
    std::shared_ptr<const ::UI> UI();
    static void reflect(engine::TypeBuilder<GoogleSheetData_UI>&) {}

  private:
    std::shared_ptr<const ::UI> _UI;
};

class GoogleSheetDataBridge_Example : public Singleton<GoogleSheetDataBridge_Example> {
  public:
    std::shared_ptr<GoogleSheetExample> googleSheetExample;
    static void reflect(engine::TypeBuilder<GoogleSheetDataBridge_Example>& t);
};
