/*
 * Stores the counters in vectors indexed by enum value and turns the lifetime ones into text and
 * back. Changes go through Set, which ignores an equal value and otherwise stores it, marks the
 * object dirty and calls that counter's handlers. Parse alone writes the values directly. The
 * temporary counters have their own values and handlers and are left out of Clear, Copy and the
 * text.
 */
#include "foundation/Statistics.h"

#include "engine/Log.h"
#include "foundation/Errors.h"
#include "foundation/Globals.h"

#include <stdexcept>

// The enum values serve as vector indices, so they must run from 0 without gaps; a new member
// needs the matching count raised too.
static_assert(engine::EnumCount<Stat>() == Statistics::StatCount);
static_assert(engine::EnumCount<TempStat>() == Statistics::TempStatCount);

namespace {
// Calls a copy of the list, so a handler may add or remove handlers.
template <class List, class S> void callHandlers(const List& list, S stat, int value) {
    // A handler removed during the round is still called in it, and one added waits for the next
    // change.
    auto copy = list;
    for (auto& h : copy) {
        try {
            h.fn(stat, value);
        } catch (const std::exception& e) {
            // A failing handler is logged and the ones after it still run.
            engine::Log::Error(std::string("Statistics handler failed: ") + e.what());
        }
    }
}
} // namespace

Statistics::Statistics() : _values(StatCount, 0), _tempStatValues(TempStatCount, 0) {}

Statistics::StatRef Statistics::operator[](std::string_view name) {
    Stat stat{};
    if (!engine::TryParseEnum(name, stat, true))
        throw std::invalid_argument("Requested value '" + std::string(name) + "' was not found.");
    return StatRef(*this, stat);
}

int Statistics::Get(Stat stat) const {
    // A value outside the enum's range raises std::out_of_range.
    return _values.at(static_cast<size_t>(stat));
}

void Statistics::Set(Stat stat, int value) {
    int& slot = _values.at(static_cast<size_t>(stat));
    // This also ends the recursion when a handler writes the same value back.
    if (slot == value) return;
    slot = value;
    dirty = true;
    // The new value is stored before the handlers run, so one that reads the counter sees it.
    if (!_statChangedHandlers.empty()) callHandlers(_statChangedHandlers[static_cast<size_t>(stat)], stat, value);
}

int Statistics::Get(TempStat stat) const {
    return _tempStatValues.at(static_cast<size_t>(stat));
}

void Statistics::Set(TempStat stat, int value) {
    int& slot = _tempStatValues.at(static_cast<size_t>(stat));
    if (slot == value) return;
    slot = value;
    dirty = true;
    if (!_tempStatChangedHandlers.empty())
        callHandlers(_tempStatChangedHandlers[static_cast<size_t>(stat)], stat, value);
}

Statistics::HandlerId Statistics::AddStatChangedHandler(Stat stat, StatChangedDelegate handler) {
    // The lists are made with the first handler; until then Set skips the calls altogether.
    if (_statChangedHandlers.empty()) _statChangedHandlers.resize(StatCount);
    // Ids start at 1 and are shared by both kinds of handler, so 0 never names one.
    const HandlerId id = ++nextHandlerId_;
    _statChangedHandlers.at(static_cast<size_t>(stat)).push_back({id, std::move(handler)});
    return id;
}

void Statistics::RemoveStatChangedHandler(Stat stat, HandlerId handler) {
    if (_statChangedHandlers.empty()) return;
    std::erase_if(_statChangedHandlers.at(static_cast<size_t>(stat)), [&](auto& h) { return h.id == handler; });
}

bool Statistics::AnyListenerForStat(Stat stat) const {
    return !_statChangedHandlers.empty() && !_statChangedHandlers.at(static_cast<size_t>(stat)).empty();
}

Statistics::HandlerId Statistics::AddTempStatChangedHandler(TempStat stat, TempStatChangedDelegate handler) {
    if (_tempStatChangedHandlers.empty()) _tempStatChangedHandlers.resize(TempStatCount);
    const HandlerId id = ++nextHandlerId_;
    _tempStatChangedHandlers.at(static_cast<size_t>(stat)).push_back({id, std::move(handler)});
    return id;
}

void Statistics::RemoveTempStatChangedHandler(TempStat stat, HandlerId handler) {
    if (_tempStatChangedHandlers.empty()) return;
    std::erase_if(_tempStatChangedHandlers.at(static_cast<size_t>(stat)), [&](auto& h) { return h.id == handler; });
}

void Statistics::Clear() {
    // Handlers are called for each counter that was not already 0.
    for (Stat s : engine::EnumValues<Stat>())
        Set(s, 0);
}

void Statistics::Copy(const Statistics& src) {
    for (Stat s : engine::EnumValues<Stat>())
        Set(s, src.Get(s));
}

std::string Statistics::ToString() const {
    std::string out;
    AppendTo(out);
    return out;
}

void Statistics::AppendTo(std::string& out) const {
    const size_t start = out.size();
    for (Stat s : engine::EnumValues<Stat>()) {
        const int v = Get(s);
        if (v == 0) continue;
        // Comparing with start keeps a separator from following text that was already in out. With
        // out "x", Diamond 3 and GoldSkull 2 the result is "xDiamond=3;GoldSkull=2".
        if (out.size() > start) out += ';';
        out += engine::EnumToString(s);
        out += '=';
        Globals::appendInt(out, v);
    }
}

Statistics Statistics::Parse(std::string_view text) {
    Statistics result;
    if (text.empty()) return result;
    for (std::string_view item : Globals::Split(text, ';')) {
        const size_t eq = item.find('=');
        if (eq == std::string_view::npos)
            throw FormatError("Statistics item without '=': \"" + std::string(item) + "\"");
        const std::string_view name = item.substr(0, eq);
        const std::string_view valueText = item.substr(eq + 1);
        Stat stat{};
        if (!engine::TryParseEnum(name, stat, true)) {
            engine::Log::Warning("Unknown int stat \"" + std::string(name) +
                                 "\"encountered while reading statistics: ");
            // The name is checked before the value, so "Foo=abc;Diamond=3" still gives Diamond 3,
            // while "Diamond=abc" raises.
            continue;
        }
        const auto value = Globals::TryParseInt(valueText);
        if (!value) throw FormatError("Statistics value is not an integer: \"" + std::string(item) + "\"");
        // Writing past Set keeps dirty false. If a name comes twice, the later value wins.
        result._values[static_cast<size_t>(stat)] = *value;
    }
    return result;
}
