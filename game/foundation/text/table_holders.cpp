// Table holders.
#include "game/foundation/text/table_holders.h"

#include "engine/core/log.h"
#include "engine/files/files.h"
#include "engine/resources/resources.h"

// Turns a table's resource path in a scene file into a parsed table and hands out the interface
// table on demand. A null value empties the field, while a missing or unreadable file throws a
// FieldError naming it.
void engine::FieldTraits<std::shared_ptr<GoogleSheetExample>>::read(std::shared_ptr<GoogleSheetExample>& out,
                                                                    const Value& v, FieldContext&) {
    if (v.isNull()) {
        out.reset();
        return;
    }
    if (!v.isString()) detail::badField("a table's resource path", v);
    auto file = Resources::findFile(v.asString(), {".csv"});
    if (!file) throw FieldError("no table \"" + v.asString() + "\"");
    auto text = files::readFile(*file);
    if (!text) throw FieldError("table \"" + file->string() + "\" cannot be read");
    out = parseTextTable<GoogleSheetExample>(*text, file->string());
}

// textTable never gives null, so even an unreadable table is fetched once here and then kept as an
// empty one.
std::shared_ptr<const ::UI> GoogleSheetData_UI::UI() {
    if (!_UI) _UI = textTable<::UI>();
    return _UI;
}

void GoogleSheetDataBridge_Example::reflect(engine::TypeBuilder<GoogleSheetDataBridge_Example>& t) {
    t.field("googleSheetExample", &GoogleSheetDataBridge_Example::googleSheetExample);
}

ENGINE_REGISTER_COMPONENT(GoogleSheetData_UI)
ENGINE_REGISTER_COMPONENT(GoogleSheetDataBridge_Example)
