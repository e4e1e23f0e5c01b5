// The CSV reader.
#include "engine/resources/csv.h"

#include <algorithm>

namespace engine {

namespace {

// True when the text is well-formed UTF-8: no stray continuation byte, no truncated or overlong sequence,
// no surrogate and nothing above U+10FFFF.
bool validUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (extra < 0 || s.size() - i <= static_cast<size_t>(extra)) return false;
        char32_t c = extra == 0 ? b : extra == 1 ? b & 0x1F : extra == 2 ? b & 0x0F : b & 0x07;
        for (int k = 1; k <= extra; ++k) {
            unsigned char n = static_cast<unsigned char>(s[i + k]);
            if ((n >> 6) != 2) return false;
            c = (c << 6) | (n & 0x3F);
        }
        static constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        if (c < smallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// Splits the text into records (each a list of cells with the line it starts on). A record that breaks
// the format is dropped and described in `bad`, and reading goes on at the next line.
struct Records {
    std::vector<std::vector<std::string>> cells;
    std::vector<int> lines;
    std::vector<CsvTable::BadRow> bad;
};

Records splitRecords(std::string_view text) {
    Records out;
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
            out.cells.push_back(std::move(record));
            out.lines.push_back(recordLine);
        }
        record.clear();
    };
    // Drops the record being read and goes on after the end of the line `from` lies on.
    auto dropRecord = [&](size_t from, int fromLine, std::string what) {
        out.bad.push_back({recordLine, std::move(what)});
        size_t end = text.find('\n', from);
        i = end == std::string_view::npos ? text.size() : end + 1;
        line = fromLine + 1;
        recordLine = line;
        record.clear();
        cell.clear();
        cellStarted = false;
    };
    while (i < text.size()) {
        char c = text[i];
        if (c == '"' && !cellStarted) {
            const size_t quoteAt = i;
            const int quoteLine = line;
            ++i;
            bool closed = false;
            while (i < text.size()) {
                char q = text[i];
                if (q == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        cell += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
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
            // An unclosed quote swallows the rest of the file: take it back to the quote's own line.
            if (!closed) {
                dropRecord(quoteAt, quoteLine, "a quoted cell is never closed");
                continue;
            }
            cellStarted = true;
            if (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r')
                dropRecord(i, line, "text after the closing quote of a cell");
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
        if (c == '"') {
            dropRecord(i, line, "a quote inside an unquoted cell");
            continue;
        }
        cell += c;
        cellStarted = true;
        ++i;
    }
    if (cellStarted || !record.empty()) endRecord();
    return out;
}

// What is wrong with a header row ("" when nothing is): a column that is not UTF-8, has no name, or
// repeats another.
std::string headerFault(const std::vector<std::string>& header) {
    for (size_t h = 0; h < header.size(); ++h) {
        if (!validUtf8(header[h])) return "header column " + std::to_string(h + 1) + " is not valid UTF-8";
        if (header[h].empty()) return "header column " + std::to_string(h + 1) + " has no name";
        for (size_t k = 0; k < h; ++k)
            if (header[k] == header[h]) return "header column \"" + header[h] + "\" appears twice";
    }
    return {};
}

// Takes the records after the header as rows; one of another width, or with a cell that is not UTF-8,
// is listed as bad instead.
void takeRows(Records& records, CsvTable& table) {
    for (size_t r = 1; r < records.cells.size(); ++r) {
        auto& cells = records.cells[r];
        const int line = records.lines[r];
        if (cells.size() != table.header.size()) {
            table.badRows.push_back({line, "the row has " + std::to_string(cells.size()) +
                                               " cells, the header " + std::to_string(table.header.size())});
            continue;
        }
        size_t broken = 0;
        while (broken < cells.size() && validUtf8(cells[broken])) ++broken;
        if (broken < cells.size()) {
            table.badRows.push_back({line, "column \"" + table.header[broken] + "\" is not valid UTF-8"});
            continue;
        }
        table.rows.push_back(std::move(cells));
        table.rowLines.push_back(line);
    }
}

}  // namespace

int CsvTable::column(std::string_view name) const {
    for (size_t i = 0; i < header.size(); ++i)
        if (header[i] == name) return static_cast<int>(i);
    return -1;
}

std::optional<CsvTable> parseCsv(std::string_view text, std::string_view source, std::string& error) {
    auto place = [&](int line, const std::string& what) {
        return std::string(source) + ":" + std::to_string(line) + ": " + what;
    };
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // byte-order mark

    Records records = splitRecords(text);
    CsvTable table;
    // A broken record before the header row leaves no header to read the rest by.
    if (!records.bad.empty() && (records.cells.empty() || records.bad[0].line < records.lines[0])) {
        error = place(records.bad[0].line, records.bad[0].what);
        return std::nullopt;
    }
    table.badRows = std::move(records.bad);
    if (records.cells.empty()) {
        error = place(1, "no header row");
        return std::nullopt;
    }
    table.header = std::move(records.cells[0]);
    if (std::string fault = headerFault(table.header); !fault.empty()) {
        error = place(records.lines[0], fault);
        return std::nullopt;
    }
    takeRows(records, table);
    // Broken records were found while splitting, the others after: list them all by line.
    std::stable_sort(table.badRows.begin(), table.badRows.end(),
                     [](const auto& a, const auto& b) { return a.line < b.line; });
    return table;
}

}  // namespace engine
