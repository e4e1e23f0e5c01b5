// The data-file reader: a JSON parser (with comments) that keeps each value's line and column.
#include "engine/resources/data_file.h"

#include <charconv>
#include <cmath>

#include "engine/core/trace.h"
#include "engine/core/utf8.h"
#include "engine/files/files.h"

namespace engine {

namespace {

// Reads JSON text into a tree of DataNode values by recursive descent, then hands those values out
// by kind for loaders. Reading starts in parseData, which stores the file name and runs a
// DataParser over the text; each value copies the parser's position before it is read, so a later
// mismatch of kind is reported at the value itself. Nodes hold only a pointer to the file name, so
// they must not outlive the DataDocument that owns it. Syntax and content faults both leave as a
// DataError, whose text is built here.
std::string errorText(const std::string& file, int line, int column, const std::string& place,
                      const std::string& message) {
    std::string out = file;
    if (line > 0) {
        out += ':';
        out += std::to_string(line);
        out += ':';
        out += std::to_string(column);
    }
    out += ": ";
    if (!place.empty()) out += place + ": ";
    return out + message;
}

}  // namespace

DataError::DataError(std::string file, int line, int column, std::string place, std::string message)
    : std::runtime_error(errorText(file, line, column, place, message)),
      file_(std::move(file)),
      line_(line),
      column_(column),
      place_(std::move(place)),
      message_(std::move(message)) {}

// ---- Parsing ----------------------------------------------------------------------------------------------

class DataParser {
  public:
    DataParser(std::string_view text, const std::string* file) : text_(text), file_(file) {}

    // A document is exactly one value with space or comments around it. Empty text gets as far as
    // value(), which fails there.
    DataNode document() {
        skipSpace();
        DataNode root = value(0);
        skipSpace();
        if (pos_ < text_.size()) fail("unexpected text after the value");
        return root;
    }

  private:
    // The fault is placed at the cursor, so most checks run before the cursor moves past the
    // offending character.
    [[noreturn]] void fail(const std::string& what) const {
        throw DataError(*file_, line_, column_, "parse error", what);
    }

    bool atEnd() const { return pos_ >= text_.size(); }
    // The '\0' at the end matches no character the grammar looks for, so callers can compare
    // without a bounds check. They ask atEnd() only where the message should differ.
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }
    // The cursor moves only through here, which keeps line and column in step with it. Columns
    // count bytes, so a two-byte UTF-8 character moves the column by 2. The caller makes sure that
    // text is left.
    void advance() {
        if (text_[pos_++] == '\n') {
            ++line_;
            column_ = 1;
        } else {
            ++column_;
        }
    }

    void skipSpace() {
        while (!atEnd()) {
            char c = text_[pos_];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                advance();
            } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
                while (!atEnd() && text_[pos_] != '\n') advance();
            } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '*') {
                advance();
                advance();
                while (!atEnd() && !(text_[pos_] == '*' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/'))
                    advance();
                if (atEnd()) fail("a comment is never closed");
                advance();
                advance();
            } else {
                return;
            }
        }
    }

    void expect(char c, const char* what) {
        if (peek() != c)
            fail(atEnd() ? std::string("unexpected end of the text, expected ") + what
                         : std::string("expected ") + what);
        advance();
    }

    // Reads the value that starts at the cursor; callers skip space first, so the recorded place
    // is its first character. The root has depth 0 and each array or object adds 1; the limit
    // bounds the recursion, and with it the stack.
    DataNode value(int depth) {
        if (depth > 256) fail("values nest too deeply");
        DataNode node;
        node.file_ = file_;
        node.line_ = line_;
        node.column_ = column_;
        switch (peek()) {
            case '{':
                node.data_ = object(depth);
                break;
            case '[':
                node.data_ = array(depth);
                break;
            case '"':
                node.data_ = string();
                break;
            case 't':
                word("true");
                node.data_ = true;
                break;
            case 'f':
                word("false");
                node.data_ = false;
                break;
            case 'n':
                // Nothing is assigned here: a new node already holds nullptr, the variant's first
                // alternative.
                word("null");
                break;
            default:
                if (peek() == '-' || (peek() >= '0' && peek() <= '9')) {
                    node.data_ = number(node.whole_);
                    break;
                }
                fail(atEnd() ? "unexpected end of the text, expected a value" : "expected a value");
        }
        return node;
    }

    // Near the end of the text substr gives a shorter piece, so "tru" simply compares unequal.
    // What follows the word isn't looked at: in "truex" the "x" is left for the caller to reject.
    void word(std::string_view w) {
        if (text_.substr(pos_, w.size()) != w) fail("expected a value");
        for (size_t i = 0; i < w.size(); ++i) advance();
    }

    // Walks the digits, point and exponent first and converts the whole span afterwards. `whole`
    // tells how the number was written, not its value: -5 sets it, while 1.0 and 1e3 clear it.
    double number(bool& whole) {
        const size_t start = pos_;
        whole = true;
        if (peek() == '-') advance();
        if (!(peek() >= '0' && peek() <= '9')) fail("expected a digit");
        while (peek() >= '0' && peek() <= '9') advance();
        if (peek() == '.') {
            whole = false;
            advance();
            if (!(peek() >= '0' && peek() <= '9')) fail("expected a digit after the point");
            while (peek() >= '0' && peek() <= '9') advance();
        }
        if (peek() == 'e' || peek() == 'E') {
            whole = false;
            advance();
            if (peek() == '+' || peek() == '-') advance();
            if (!(peek() >= '0' && peek() <= '9')) fail("expected a digit in the exponent");
            while (peek() >= '0' && peek() <= '9') advance();
        }
        double d = 0;
        // from_chars takes a pair of pointers, so the view needs no terminator, and it ignores the
        // locale, so the point is always '.'. A number such as 1e999 comes back with an error code
        // and fails below.
        auto [end, ec] = std::from_chars(text_.data() + start, text_.data() + pos_, d);
        if (ec != std::errc() || !std::isfinite(d)) fail("the number is out of range");
        return d;
    }

    // Each digit shifts the code up by 4 bits: "00e9" goes 0, 0, 14, 14 * 16 + 9 = 233. At the end
    // of the text peek() gives '\0', which fails as a digit.
    unsigned hex4() {
        unsigned code = 0;
        for (int i = 0; i < 4; ++i) {
            char c = peek();
            int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
            if (digit < 0) fail("expected four hexadecimal digits after \\u");
            code = code * 16 + static_cast<unsigned>(digit);
            advance();
        }
        return code;
    }

    std::string string() {
        advance();  // the opening quote
        std::string out;
        for (;;) {
            if (atEnd()) fail("a string is never closed");
            char c = peek();
            if (c == '"') {
                advance();
                return out;
            }
            // Plain char may be signed; without the cast the bytes of a multi-byte UTF-8 character
            // would be negative and be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20) fail("a control character inside a string");
            if (c != '\\') {
                out += c;
                advance();
                continue;
            }
            advance();
            char e = peek();
            if (atEnd()) fail("a string is never closed");
            advance();
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    out += e;
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    unsigned code = hex4();
                    if (code >= 0xD800 && code < 0xDC00) {
                        if (peek() != '\\') fail("a lone surrogate in \\u");
                        advance();
                        if (peek() != 'u') fail("a lone surrogate in \\u");
                        advance();
                        unsigned low = hex4();
                        if (low < 0xDC00 || low >= 0xE000) fail("a lone surrogate in \\u");
                        // Each half carries 10 bits: D83D and DE00 give 0x10000 + (0x3D << 10) +
                        // 0x200 = 0x1F600.
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    }
                    appendUtf8(out, code);
                    break;
                }
                default:
                    fail("an unknown escape in a string");
            }
        }
    }

    // An empty array is settled before the loop, because after '[' or a comma the loop demands a
    // value. So "[1,]" fails with "expected a value".
    DataNode::Items array(int depth) {
        advance();
        DataNode::Items items;
        skipSpace();
        if (peek() == ']') {
            advance();
            return items;
        }
        for (;;) {
            skipSpace();
            items.push_back(value(depth + 1));
            skipSpace();
            if (peek() == ',') {
                advance();
                continue;
            }
            expect(']', "',' or ']'");
            return items;
        }
    }

    // Members stay in the order of the text, and a repeated key is kept as a further member. As in
    // an array, a comma must be followed by another entry.
    DataNode::Members object(int depth) {
        advance();
        DataNode::Members members;
        skipSpace();
        if (peek() == '}') {
            advance();
            return members;
        }
        for (;;) {
            skipSpace();
            if (peek() != '"')
                fail(atEnd() ? "unexpected end of the text, expected a key" : "expected a key");
            std::string key = string();
            skipSpace();
            expect(':', "':'");
            skipSpace();
            // std::move(key) is only a cast; the key is taken when the pair is built, after
            // value() has returned.
            members.emplace_back(std::move(key), value(depth + 1));
            skipSpace();
            if (peek() == ',') {
                advance();
                continue;
            }
            expect('}', "',' or '}'");
            return members;
        }
    }

    std::string_view text_;
    const std::string* file_;
    size_t pos_ = 0;
    int line_ = 1, column_ = 1;
};

DataDocument parseData(std::string_view text, std::string file) {
    DataDocument doc;
    // The name gets its own heap allocation before parsing, so the address copied into the nodes
    // stays good when the document is moved.
    doc.file = std::make_unique<std::string>(std::move(file));
    doc.root = DataParser(text, doc.file.get()).document();
    return doc;
}

DataDocument readData(const std::filesystem::path& path, std::string shown) {
    if (shown.empty()) shown = path.string();
    auto text = files::readFile(path);
    if (!text) throw DataError(shown, 0, 0, "", "the file cannot be read");
    return parseData(*text, std::move(shown));
}

// ---- Reading values ---------------------------------------------------------------------------------------

const char* DataNode::kindName() const {
    // Indexed by the variant's alternative, so this list, the variant and Kind must keep the same
    // order.
    static const char* names[] = {"null", "a boolean", "a number", "a string", "an array", "an object"};
    return names[data_.index()];
}

DataError DataNode::error(std::string_view place, std::string message) const {
    // A node made outside the parser has no file pointer, and its error then carries an empty file
    // name.
    return DataError(file_ ? *file_ : std::string(), line_, column_, std::string(place), std::move(message));
}

void DataNode::fail(std::string_view place, std::string message) const {
    throw error(place, std::move(message));
}

bool DataNode::boolean(std::string_view place) const {
    if (!isBool()) fail(place, std::string("expected true or false, got ") + kindName());
    return std::get<bool>(data_);
}

double DataNode::number(std::string_view place) const {
    if (!isNumber()) fail(place, std::string("expected a number, got ") + kindName());
    return std::get<double>(data_);
}

// Judges the value, not the spelling: 3.0 passes, 2.5 fails. The range test keeps the cast to int
// defined and is symmetric, so -2147483648 is refused too. A refused number is shown by its value,
// other values by their kind.
int DataNode::whole(std::string_view place) const {
    const double d = isNumber() ? std::get<double>(data_) : 0;
    if (!isNumber() || d != std::floor(d) || std::fabs(d) > 2147483647.0)
        fail(place, std::string("expected a whole number, got ") + (isNumber() ? dump() : kindName()));
    return static_cast<int>(d);
}

const std::string& DataNode::text(std::string_view place) const {
    if (!isString()) fail(place, std::string("expected a string, got ") + kindName());
    return std::get<std::string>(data_);
}

const DataNode::Items& DataNode::items(std::string_view place) const {
    if (!isArray()) fail(place, std::string("expected an array, got ") + kindName());
    return std::get<Items>(data_);
}

const DataNode::Members& DataNode::members(std::string_view place) const {
    if (!isObject()) fail(place, std::string("expected an object, got ") + kindName());
    return std::get<Members>(data_);
}

// Searches in text order, so the first of two members with the same key wins. The pointer leads
// into this node and lasts no longer than its member list.
const DataNode* DataNode::find(std::string_view key) const {
    if (!isObject()) return nullptr;
    for (auto& [k, v] : std::get<Members>(data_))
        if (k == key) return &v;
    return nullptr;
}

// A missing key has no position of its own, so the error points at the object that lacks it.
const DataNode& DataNode::at(std::string_view key, std::string_view place) const {
    if (!isObject()) fail(place, std::string("expected an object, got ") + kindName());
    const DataNode* v = find(key);
    if (!v) fail(place, "missing \"" + std::string(key) + "\"");
    return *v;
}

// Only absence gives "": a member that is present but null fails like any other non-string, at the
// member's own line.
std::string DataNode::optionalText(std::string_view key, std::string_view place) const {
    const DataNode* v = find(key);
    if (!v) return {};
    if (!v->isString()) v->fail(place, "\"" + std::string(key) + "\" must be a string");
    return v->text(place);
}

// members() already refuses anything but an object. An unknown key is reported at the position of
// its value, since keys carry no position.
void DataNode::expectOnly(std::initializer_list<std::string_view> keys, std::string_view place) const {
    for (auto& [k, v] : members(place)) {
        bool known = false;
        for (std::string_view key : keys) known |= k == key;
        if (!known) v.fail(place, "unknown key \"" + k + "\"");
    }
}

// Copies the tree recursively, keeping the order of elements and members; line, column and the
// whole-number mark are lost.
Value DataNode::toValue() const {
    switch (kind()) {
        case Kind::Null:
            return Value();
        case Kind::Bool:
            return Value(std::get<bool>(data_));
        case Kind::Number:
            return Value(std::get<double>(data_));
        case Kind::String:
            return Value(std::get<std::string>(data_));
        case Kind::Array: {
            Value::Array a;
            a.reserve(std::get<Items>(data_).size());
            for (auto& e : std::get<Items>(data_)) a.push_back(e.toValue());
            return Value(std::move(a));
        }
        case Kind::Object: {
            Value::Members m;
            m.reserve(std::get<Members>(data_).size());
            for (auto& [k, v] : std::get<Members>(data_)) m.emplace_back(k, v.toValue());
            return Value(std::move(m));
        }
    }
    return Value();
}

std::string DataNode::dump() const {
    std::string out;
    switch (kind()) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return std::get<bool>(data_) ? "true" : "false";
        case Kind::Number:
            return jsonNumber(std::get<double>(data_));
        case Kind::String:
            trace::appendJsonString(out, std::get<std::string>(data_));
            return out;
        case Kind::Array:
            out = "[";
            for (auto& e : std::get<Items>(data_)) {
                // Longer than the opening bracket means an element has been written, so the first
                // one gets no comma.
                if (out.size() > 1) out += ',';
                out += e.dump();
            }
            return out + "]";
        case Kind::Object:
            out = "{";
            for (auto& [k, v] : std::get<Members>(data_)) {
                if (out.size() > 1) out += ",";
                trace::appendJsonString(out, k);
                out += ':';
                out += v.dump();
            }
            return out + "}";
    }
    return out;
}

std::string jsonNumber(double number) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, end);
}

std::string memberPlace(std::string_view place, std::string_view key) {
    return place.empty() || place == "(top)" ? std::string(key) : std::string(place) + "." + std::string(key);
}

// The top adds no prefix, so element 2 of a top-level array is "[2]".
std::string elementPlace(std::string_view place, size_t index) {
    return std::string(place == "(top)" ? "" : place) + "[" + std::to_string(index) + "]";
}

}  // namespace engine
