/*
 * Converts frame-stamped input events to text and back. Writing produces the word form, one event
 * per line. Reading takes that form, a JSON object per line or one JSON array, and sends both JSON
 * shapes through the same object reader. Each parser fills a local value and hands it over only
 * after the last check, which keeps the caller's output untouched on failure. The one table of
 * event names serves both directions, so a written name reads back as the same type.
 */
#include "engine/headless/InputScript.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

using Type = InputEvent::Type;

struct KindName {
    Type type;
    const char* name;
};
// A new event type needs a row here and a place in isPointer or isKey; without the latter, the
// readers and the writer treat it as text.
constexpr KindName kinds[] = {
    {Type::PointerDown, "down"}, {Type::PointerMove, "move"}, {Type::PointerUp, "up"}, {Type::PointerCancel, "cancel"},
    {Type::KeyDown, "keydown"},  {Type::KeyUp, "keyup"},      {Type::Text, "text"}};

const char* kindName(Type t) {
    for (auto& k : kinds)
        if (k.type == t) return k.name;
    // Stands for a type with no row in the table. parseKind does not know this word, so such a
    // line is refused when read.
    return "?";
}

// Names match exactly, case included; out is left alone when none does.
bool parseKind(std::string_view s, Type& out) {
    for (auto& k : kinds)
        if (s == k.name) {
            out = k.type;
            return true;
        }
    return false;
}

bool isPointer(Type t) {
    return t == Type::PointerDown || t == Type::PointerMove || t == Type::PointerUp || t == Type::PointerCancel;
}
bool isKey(Type t) {
    return t == Type::KeyDown || t == Type::KeyUp;
}

std::string formatFloat(float v) {
    char buf[32];
    // Nine significant digits tell any two floats apart: 0.1f is written as 0.100000001, which
    // parses to the same float, where "0.1" style rounding could merge neighbours.
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

// Carriage returns count as blanks so that lines with Windows endings parse; newlines do not.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Splits off the next blank-separated word.
std::string_view nextWord(std::string_view& s) {
    // From "12 down 0" this returns "12" and leaves " down 0", whose leading blank goes at the
    // next call. With nothing left the word is empty, which parseNumber and parseKind both refuse,
    // so missing fields need no check of their own.
    s = trim(s);
    size_t end = s.find_first_of(" \t");
    std::string_view w = s.substr(0, end);
    s = end == std::string_view::npos ? std::string_view() : s.substr(end);
    return w;
}

template <class N> bool parseNumber(std::string_view w, N& out) {
    if (w.empty()) return false;
    // std::from_chars accepts a minus sign but no plus.
    if (w.front() == '+') w.remove_prefix(1);
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
    // The number must fill the word: "12a" stops at the a and fails, and a value too large for N
    // fails through ec.
    return ec == std::errc() && p == w.data() + w.size();
}

// Needed because std::from_chars reads "inf" and "nan" as valid floats.
bool finite(float v) {
    return std::isfinite(v);
}

bool fromJson(const nlohmann::json& j, ScriptedEvent& out, std::string& error) {
    if (!j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    ScriptedEvent e;
    auto frame = j.find("frame");
    // The test is on the JSON type, not the value: 12 passes, while 12.0 is stored as a float and
    // refused.
    if (frame == j.end() || !frame->is_number_integer() || frame->get<int64_t>() < 0) {
        error = "\"frame\" must be a whole number, 0 or more";
        return false;
    }
    e.frame = frame->get<int64_t>();
    auto type = j.find("type");
    if (type == j.end() || !type->is_string() || !parseKind(type->get_ref<const std::string&>(), e.event.type)) {
        error = "\"type\" must be one of down, move, up, cancel, keydown, keyup, text";
        return false;
    }
    const Type t = e.event.type;
    if (isPointer(t)) {
        auto id = j.find("id");
        auto x = j.find("x");
        auto y = j.find("y");
        if (id == j.end() || !id->is_number_integer() || x == j.end() || !x->is_number() || y == j.end() ||
            !y->is_number()) {
            error = "a pointer event needs \"id\" (whole number), \"x\" and \"y\"";
            return false;
        }
        // Read as 64 bits first, so that an id too large for an int is reported instead of being
        // cut down to some other finger's id.
        const int64_t pid = id->get<int64_t>();
        if (pid < INT32_MIN || pid > INT32_MAX) {
            error = "\"id\" out of range";
            return false;
        }
        e.event.pointerId = static_cast<int>(pid);
        e.event.position = Vector2(x->get<float>(), y->get<float>());
        if (!finite(e.event.position.x) || !finite(e.event.position.y)) {
            error = "position out of range";
            return false;
        }
    } else if (isKey(t)) {
        auto key = j.find("key");
        // None has an entry in the key name table, so its name has to be ruled out separately; it
        // means no key.
        if (key == j.end() || !key->is_string() || !TryParseEnum(key->get_ref<const std::string&>(), e.event.key) ||
            e.event.key == KeyCode::None || e.event.key == KeyCode::Count) {
            error = "\"key\" must name a key";
            return false;
        }
    } else {
        auto text = j.find("text");
        if (text == j.end() || !text->is_string()) {
            error = "a text event needs \"text\"";
            return false;
        }
        e.event.text = text->get<std::string>();
    }
    out = std::move(e);
    return true;
}

} // namespace

std::string FormatInputEvent(const ScriptedEvent& e) {
    std::string s = std::to_string(e.frame) + " " + kindName(e.event.type);
    const Type t = e.event.type;
    if (isPointer(t)) {
        s += " " + std::to_string(e.event.pointerId) + " " + formatFloat(e.event.position.x) + " " +
             formatFloat(e.event.position.y);
    } else if (isKey(t)) {
        s += " ";
        s += EnumToString(e.event.key);
    } else {
        // JSON quoting keeps the event on one line, since a newline in the text becomes \n. The
        // replace handler puts U+FFFD in place of invalid UTF-8, where the default handler would
        // throw.
        s += " " + nlohmann::json(e.event.text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    return s;
}

std::string FormatInputScript(const std::vector<ScriptedEvent>& events) {
    std::string s;
    for (const auto& e : events)
        s += FormatInputEvent(e) + "\n";
    return s;
}

bool ParseInputEvent(std::string_view line, ScriptedEvent& out, std::string& error) {
    line = trim(line);
    if (!line.empty() && line.front() == '{') {
        // The false turns exceptions off; bad input comes back as a discarded value instead.
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded()) {
            error = "malformed JSON";
            return false;
        }
        return fromJson(j, out, error);
    }
    ScriptedEvent e;
    std::string_view rest = line;
    // Each nextWord call shortens rest, so the fields must be read in the order they stand on the
    // line.
    if (!parseNumber(nextWord(rest), e.frame) || e.frame < 0) {
        error = "expected a frame number, 0 or more";
        return false;
    }
    std::string_view kind = nextWord(rest);
    if (!parseKind(kind, e.event.type)) {
        error = "unknown event \"" + std::string(kind) + "\"";
        return false;
    }
    const Type t = e.event.type;
    if (isPointer(t)) {
        float x = 0, y = 0;
        if (!parseNumber(nextWord(rest), e.event.pointerId) || !parseNumber(nextWord(rest), x) ||
            !parseNumber(nextWord(rest), y) || !finite(x) || !finite(y)) {
            error = "expected <pointerId> <x> <y>";
            return false;
        }
        e.event.position = Vector2(x, y);
    } else if (isKey(t)) {
        std::string_view name = nextWord(rest);
        if (!TryParseEnum(name, e.event.key) || e.event.key == KeyCode::None || e.event.key == KeyCode::Count) {
            error = "unknown key \"" + std::string(name) + "\"";
            return false;
        }
    } else {
        // Typed text may contain blanks, so the whole remainder is parsed as one JSON value
        // instead of a word. Anything after the closing quote makes that parse fail, which is why
        // rest can simply be emptied before the check for leftovers.
        rest = trim(rest);
        nlohmann::json j = nlohmann::json::parse(rest, nullptr, false);
        if (j.is_discarded() || !j.is_string()) {
            error = "expected a quoted text";
            return false;
        }
        e.event.text = j.get<std::string>();
        rest = {};
    }
    // Catches extra fields: "5 up 0 10 20 30" fails with the 30 named.
    if (!trim(rest).empty()) {
        error = "unexpected \"" + std::string(trim(rest)) + "\" at the end";
        return false;
    }
    out = std::move(e);
    return true;
}

bool ParseInputScript(std::string_view text, std::vector<ScriptedEvent>& out, std::string& error) {
    // Collects here first, so one bad entry late in the input discards the earlier ones too.
    std::vector<ScriptedEvent> parsed;
    // whole only serves to find the first meaningful character and to parse an array; the line
    // branch below walks the untouched text, so its line numbers still count leading blank lines.
    std::string_view whole = trim(text);
    while (!whole.empty() && (whole.front() == '\n' || whole.front() == ' ' || whole.front() == '\t'))
        whole.remove_prefix(1);
    if (!whole.empty() && whole.front() == '[') {
        nlohmann::json j = nlohmann::json::parse(whole, nullptr, false);
        if (j.is_discarded() || !j.is_array()) {
            error = "malformed JSON array";
            return false;
        }
        for (size_t i = 0; i < j.size(); ++i) {
            ScriptedEvent e;
            if (!fromJson(j[i], e, error)) {
                // Entries are counted from 1 in messages, like lines.
                error = "entry " + std::to_string(i + 1) + ": " + error;
                return false;
            }
            parsed.push_back(std::move(e));
        }
    } else {
        size_t lineNo = 0;
        while (!text.empty()) {
            ++lineNo;
            size_t nl = text.find('\n');
            std::string_view line = trim(text.substr(0, nl));
            // A last line without a newline empties text and ends the loop.
            text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
            if (line.empty() || line.front() == '#') continue;
            ScriptedEvent e;
            if (!ParseInputEvent(line, e, error)) {
                error = "line " + std::to_string(lineNo) + ": " + error;
                return false;
            }
            parsed.push_back(std::move(e));
        }
    }
    out.insert(out.end(), std::make_move_iterator(parsed.begin()), std::make_move_iterator(parsed.end()));
    return true;
}

} // namespace engine
