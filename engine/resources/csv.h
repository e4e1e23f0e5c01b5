// CSV tables (RFC 4180: comma-separated, cells in double quotes may hold commas, line breaks and doubled
// quotes), read with a header row. Errors name the file and the line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct CsvTable {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;  // each as long as the header
    std::vector<int> rowLines;                   // the line each row starts on
    int column(std::string_view name) const;     // -1 when the header has no such column
};

// Parses CSV text; `source` names it in errors. On error returns nullopt and sets `error` to
// "<source>:<line>: <what>".
std::optional<CsvTable> parseCsv(std::string_view text, std::string_view source, std::string& error);

}  // namespace engine
