// CSV tables (RFC 4180: comma-separated, cells in double quotes may hold commas, line breaks and doubled
// quotes; UTF-8 text), read with a header row. Errors name the file and the line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct CsvTable {
    // A row that breaks the format (a stray or unclosed quote, the wrong number of cells, text that is not
    // UTF-8): it is left out, and reading goes on at the next line.
    struct BadRow {
        int line;
        std::string what;
    };

    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;  // each as long as the header
    std::vector<int> rowLines;                   // the line each row starts on
    std::vector<BadRow> badRows;                 // by line
    int column(std::string_view name) const;     // -1 when the header has no such column
};

// Parses CSV text; `source` names it in errors. Bad rows are kept out of `rows` and listed in `badRows`.
// When there is no usable header (none, an empty or repeated name, a broken record before it) returns
// nullopt and sets `error` to "<source>:<line>: <what>".
std::optional<CsvTable> parseCsv(std::string_view text, std::string_view source, std::string& error);

}  // namespace engine
