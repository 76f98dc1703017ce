/*
 * Converts a pending reward to and from a line of eleven comma-separated fields whose positions
 * are fixed. AppendTo writes them and PopulateFromString reads them back by index, so a change to
 * the order or number of fields must be made in both.
 */
#include "progression/CelebrationReward.h"

#include "foundation/Globals.h"

#include <charconv>

namespace {
// Succeeds only if the whole text is a number that fits 64 bits: "12x" stops before the end and is
// refused, and so is an empty text.
bool parseInt64(std::string_view text, int64_t& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end && !text.empty();
}
} // namespace

void CelebrationReward::ResetToDefaultValues() {
    *this = CelebrationReward();
}

std::string CelebrationReward::ToString() const {
    std::string out;
    AppendTo(out);
    return out;
}

void CelebrationReward::AppendTo(std::string& out) const {
    auto add = [&out](std::string_view v) {
        out += v;
        out += ',';
    };
    auto addInt = [&out](int64_t v) {
        Globals::appendInt(out, v);
        out += ',';
    };
    add(engine::EnumToString(CelebrationRewardOrigin));
    add(engine::EnumToString(rewardType));
    addInt(amount);
    // Written without escaping, so the name must not hold a comma, which would shift every later
    // field on reading.
    add(characterType);
    addInt(characterThemeIndex);
    add(engine::EnumToString(helmType));
    // A fixed word holds the seventh position; the reader skips parts[6], but the fields after it
    // depend on its being there.
    add("helmPower");
    add(engine::EnumToString(powerupType));
    addInt(Uid);
    addInt(rank);
    addInt(score);
}

bool CelebrationReward::PopulateFromString(std::string_view text) {
    ResetToDefaultValues();
    const std::vector<std::string_view> parts = Globals::Split(text, ',');
    // Too few fields counts as success with default values, not as a parse failure.
    if (parts.size() < 11) return true;
    auto asInt = [](std::string_view s, int& out) {
        auto v = Globals::TryParseInt(s);
        if (v) out = *v;
        return v.has_value();
    };
    // The && chain reads from left to right and stops at the first field that fails, so later
    // fields keep their defaults. The comma expression around characterType assigns the text and
    // yields true, because any text is accepted there.
    return engine::TryParseEnum(parts[0], CelebrationRewardOrigin) && engine::TryParseEnum(parts[1], rewardType) &&
           asInt(parts[2], amount) && (characterType = std::string(parts[3]), true) &&
           asInt(parts[4], characterThemeIndex) && engine::TryParseEnum(parts[5], helmType) &&
           engine::TryParseEnum(parts[7], powerupType) && parseInt64(parts[8], Uid) && asInt(parts[9], rank) &&
           asInt(parts[10], score);
}
