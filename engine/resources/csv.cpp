// The CSV reader.
#include "engine/resources/csv.h"

namespace engine {

int CsvTable::column(std::string_view name) const {
    for (size_t i = 0; i < header.size(); ++i)
        if (header[i] == name) return static_cast<int>(i);
    return -1;
}

std::optional<CsvTable> parseCsv(std::string_view text, std::string_view source, std::string& error) {
    auto fail = [&](int line, const std::string& what) -> std::optional<CsvTable> {
        error = std::string(source) + ":" + std::to_string(line) + ": " + what;
        return std::nullopt;
    };
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // byte-order mark

    std::vector<std::vector<std::string>> records;
    std::vector<int> recordLines;
    std::vector<std::string> record;
    std::string cell;
    int line = 1, recordLine = 1;
    size_t i = 0;
    bool cellStarted = false;
    auto endCell = [&] {
        record.push_back(std::move(cell));
        cell.clear();
        cellStarted = false;
    };
    auto endRecord = [&] {
        endCell();
        bool blank = record.size() == 1 && record[0].empty();
        if (!blank) {
            records.push_back(std::move(record));
            recordLines.push_back(recordLine);
        }
        record.clear();
    };
    while (i < text.size()) {
        char c = text[i];
        if (c == '"' && !cellStarted) {
            int quoteLine = line;
            ++i;
            for (;;) {
                if (i >= text.size()) return fail(quoteLine, "a quoted cell is never closed");
                char q = text[i];
                if (q == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        cell += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (q == '\n') ++line;
                if (q == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                    ++i;
                    continue;  // keep "\n" only
                }
                cell += q;
                ++i;
            }
            cellStarted = true;
            if (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r')
                return fail(line, "text after the closing quote of a cell");
            continue;
        }
        if (c == ',') {
            endCell();
            ++i;
            continue;
        }
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            ++i;
            endRecord();
            ++line;
            recordLine = line;
            continue;
        }
        if (c == '"') return fail(line, "a quote inside an unquoted cell");
        cell += c;
        cellStarted = true;
        ++i;
    }
    if (cellStarted || !record.empty()) endRecord();

    if (records.empty()) return fail(1, "no header row");
    CsvTable table;
    table.header = std::move(records[0]);
    for (size_t h = 0; h < table.header.size(); ++h) {
        if (table.header[h].empty())
            return fail(recordLines[0], "header column " + std::to_string(h + 1) + " has no name");
        for (size_t k = 0; k < h; ++k)
            if (table.header[k] == table.header[h])
                return fail(recordLines[0], "header column \"" + table.header[h] + "\" appears twice");
    }
    for (size_t r = 1; r < records.size(); ++r) {
        if (records[r].size() != table.header.size())
            return fail(recordLines[r], "the row has " + std::to_string(records[r].size()) +
                                            " cells, the header " + std::to_string(table.header.size()));
        table.rows.push_back(std::move(records[r]));
        table.rowLines.push_back(recordLines[r]);
    }
    return table;
}

}  // namespace engine
