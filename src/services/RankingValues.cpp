/*
 * Holds the local player's ranking values and passes their changes on. A changed text or score
 * goes through OnValueChange, which saves it, raises the event and then, for name, country,
 * picture and scores, tells ServerManager. A weekly reset to 0 is the exception, being saved
 * without an announcement. Ranks are announced in the same way but not stored. GetStringValue,
 * GetScore, GetRankID and GetJsonData make a request on the value's rule and at once mark it as
 * having its first value.
 */
#include "services/RankingValues.h"

#include "engine/Preferences.h"
#include "foundation/PlayerInfo.h"
#include "services/ImageManager.h"
#include "services/ServeTimeUpdate.h"
#include "services/ServerManager.h"

#include <nlohmann/json.hpp>

#include <exception>

namespace Network {

namespace {
// The holders announce through the manager too; a manager that cannot be made must not stop the value.
template <class F> void withManager(F&& f) {
    // Exceptions derived from std::exception end here, whether Instance() or the callback threw
    // them; by then the caller has already saved its value and raised its event.
    try {
        f(ServerManager::Instance());
    } catch (const std::exception&) {
    }
}

// With no ServeTimeUpdate instance the tag comes from its static calculation, so the weekly score
// can still be compared with a week.
std::string currentWeekTag() {
    ServeTimeUpdate* server = ServeTimeUpdate::Instance();
    return server ? server->RankWeekString() : ServeTimeUpdate::CalcWeekTagNow();
}
} // namespace

// ---- Text values ----

StringKeyValue::StringKeyValue(std::string key, std::string playerPrefsKey, std::string defaultValue, bool hasInitValue)
    : _key(std::move(key)), _playerPrefsKey(std::move(playerPrefsKey)) {
    // A stored text wins over the default. An empty preference key skips the store here and in
    // OnValueChange, which leaves the value in memory only.
    _value = _playerPrefsKey.empty() ? defaultValue : engine::Preferences::GetString(_playerPrefsKey, defaultValue);
    _rule.SetHasGotInitValue(hasInitValue);
}

std::string StringKeyValue::Value() {
    return _value;
}

void StringKeyValue::SetValue(const std::string& value) {
    // The equality test prevents needless saves and lets a listener set the same text again
    // without looping.
    if (value == _value) return;
    _value = value;
    OnValueChange();
}

void StringKeyValue::OnValueChange() {
    if (!_playerPrefsKey.empty()) {
        engine::Preferences::SetString(_playerPrefsKey, _value);
        engine::Preferences::Save();
    }
    // Raised after the save, so a listener that reads the preference finds the new text.
    onValueChange.Raise();
}

void StringKeyValue::GetStringValue() {
    _rule.Request();
    _rule.SetHasGotInitValue(true);
}

void StringKeyValue::UploadKeyValue_Strict(const std::string& value) {
    // A PlayerLevel starts without its first value, so a strict upload of "7" is dropped until
    // GetStringValue, Synchronise or a forced upload has set the flag.
    if (!_rule.hasGotInitValue() || value.empty() || value == _value) return;
    SetValue(value);
}

void StringKeyValue::UploadKeyValue_Force(const std::string& value) {
    if (value.empty()) return;
    _rule.SetHasGotInitValue(true);
    SetValue(value);
}

// Unlike the two uploads, this accepts an empty text, so it can clear the value.
void StringKeyValue::Synchronise(const std::string& value) {
    _rule.SetHasGotInitValue(true);
    SetValue(value);
}

PlayerName::PlayerName(const std::string& userId)
    : StringKeyValue("playerName", "Network_PlayerName_" + userId, "player", true) {}

PlayerName::PlayerName(const std::string& userId, const std::string& value) : PlayerName(userId) {
    // Inside this constructor the virtual call resolves to PlayerName::OnValueChange, so a name
    // that differs from the loaded one is saved and reported to the manager during construction.
    // An empty name keeps the loaded one.
    UploadKeyValue_Force(value);
}

void PlayerName::OnValueChange() {
    StringKeyValue::OnValueChange();
    withManager([](ServerManager& m) { m.OnPlayerNameChange(); });
}

CountryCode::CountryCode(const std::string& userId)
    : StringKeyValue("countryCode", "Network_CountryCode_" + userId, "US", true) {}

std::string CountryCode::Value() {
    // The request hands nothing back here; the caller gets whatever _value holds afterwards, which
    // may still be "NotSet".
    if (_value == "NotSet") GetStringValue();
    return _value;
}

void CountryCode::OnValueChange() {
    StringKeyValue::OnValueChange();
    withManager([](ServerManager& m) { m.OnCountryCodeChange(); });
}

PlayerLevel::PlayerLevel(const std::string& userId)
    : StringKeyValue("playerLevel", "Network_PlayerLevel_" + userId, "", false) {}

PictureUrl::PictureUrl(const std::string& userId)
    : StringKeyValue("pictureUrl", "Network_PictureUrl_" + userId, "", true) {}

PictureUrl::PictureUrl(const std::string& userId, const std::string& value) : PictureUrl(userId) {
    UploadKeyValue_Force(value);
}

std::shared_ptr<engine::Texture2D> PictureUrl::Image() {
    return ImageManager::Instance().GetTexture(Value());
}

void PictureUrl::OnValueChange() {
    StringKeyValue::OnValueChange();
    withManager([](ServerManager& m) { m.OnPictureURLChange(); });
}

FacebookID::FacebookID(const std::string&) : StringKeyValue("facebookID", "", "", false) {}

// ---- Scores ----

void ScoreValue::Synchronise(int newScore) {
    // The flag is set even when the incoming score loses. With 500 held, 300 changes nothing more,
    // while 700 is saved and announced.
    _rule.SetHasGotInitValue(true);
    if (newScore > _score) {
        _score = newScore;
        OnValueChange();
    }
}

// Takes any different value, so unlike Synchronise and UploadScore it can also lower the score.
void ScoreValue::SetScore(int value) {
    if (value == _score) return;
    _score = value;
    OnValueChange();
}

void ScoreValue::OnValueChange() {
    engine::Preferences::SetInt(ScoreKey(), _score);
    engine::Preferences::Save();
    onValueChange.Raise();
    withManager([](ServerManager& m) { m.OnScoreChange(); });
}

// Both preference keys are built from _suffix and _key, so these must be set before LoadLocalScore
// runs.
Score::Score(const std::string& userId, const std::string& suffix) : _suffix(suffix), _key(userId) {
    LoadLocalScore();
    _rule.SetHasGotInitValue(true);
}

void Score::StartWeek(const std::string& week) {
    _score = 0;
    _rankKey = week;
    engine::Preferences::SetString(RankKeyKey(), _rankKey);
    engine::Preferences::SetInt(ScoreKey(), 0);
    engine::Preferences::Save();
}

void Score::LoadLocalScore() {
    const std::string week = currentWeekTag();
    if (engine::Preferences::GetString(RankKeyKey()) != week) {
        StartWeek(week);
    } else {
        _rankKey = week;
        _score = engine::Preferences::GetInt(ScoreKey(), 0);
    }
}

void Score::GetScore() {
    LoadLocalScore();
    _rule.Request();
    _rule.SetHasGotInitValue(true);
}

void Score::UploadScore(int newScore) {
    const std::string week = currentWeekTag();
    // The week is checked before the comparison. If last week's best was 500 and 300 arrives in a
    // new week, the best drops to 0 first and 300 is kept; in the other order it would lose to
    // 500.
    if (week != _rankKey) StartWeek(week);
    if (newScore > _score) {
        _score = newScore;
        OnValueChange();
        _rule.SetHasGotInitValue(true);
    }
}

ScoreFixed::ScoreFixed(const std::string& userId, const std::string& rankKey) : _rankKey(rankKey), _key(userId) {
    _score = engine::Preferences::GetInt(ScoreKey(), 0);
}

void ScoreFixed::GetScore() {
    // The held score is the default, so a missing preference leaves it as it is instead of turning
    // it into 0.
    _score = engine::Preferences::GetInt(ScoreKey(), _score);
    _rule.Request();
    _rule.SetHasGotInitValue(true);
}

void ScoreFixed::UploadScore(int newScore) {
    if (newScore <= _score) return;
    _score = newScore;
    OnValueChange();
    _rule.SetHasGotInitValue(true);
}

// ---- Ranks ----

void RankValue::SetRankID(int value) {
    // A rank may move either way, so only equality is tested: from -1, a first 12 is announced and
    // a second 12 is not.
    if (value == _rankId) return;
    _rankId = value;
    onValueChange.Raise();
    withManager([](ServerManager& m) { m.OnRankIDChange(); });
}

void RankValue::GetRankID() {
    _rule.Request();
    _rule.SetHasGotInitValue(true);
}

void RankValue::Synchronise(int rankId) {
    _rule.SetHasGotInitValue(true);
    SetRankID(rankId);
}

void RankIDInFriends::Synchronise(int rankId) {
    // Friends' ranks have no rule and do not notify the manager; only listeners of the event hear
    // of the change.
    if (rankId == _rankId) return;
    _rankId = rankId;
    onValueChange.Raise();
}

// ---- JSON values ----

void KeyJsonValue::GetJsonData() {
    _rule.Request();
    _rule.SetHasGotInitValue(true);
}

void KeyJsonValue::UploadJson(const std::string& json) {
    _rule.SetHasGotInitValue(true);
    // The text is stored as given: it is not parsed, the members stay as they were and no event is
    // raised.
    engine::Preferences::SetString("Network_Json_" + _key, json);
    engine::Preferences::Save();
}

void Medals::Reset() {
    KeyJsonValue::Reset();
    _gold = _sliver = _copper = 0;
    _rankTag = "2013_201917_week";
}

void Medals::Parse(const JsonObject& o) {
    // A missing member, or one of another type, leaves the field unchanged. After {"g":2}, _gold
    // is 2 and the other counts and the tag keep their old values. Parse does not call
    // OnValueChange, so the caller has to do that.
    auto integer = [&](const char* name, int& out) {
        auto it = o.find(name);
        if (it != o.end())
            if (auto* v = std::get_if<long long>(&it->second)) out = static_cast<int>(*v);
    };
    integer("g", _gold);
    integer("s", _sliver);
    integer("c", _copper);
    auto w = o.find("w");
    if (w != o.end())
        if (auto* v = std::get_if<std::string>(&w->second)) _rankTag = *v;
}

// Counts of 1, 0 and 2 give {"g":1,"s":0,"c":2,"w":"..."}. The dump call throws if the tag is not
// valid UTF-8.
std::string Medals::ToJson() const {
    // The tag is written as a JSON string, escaped.
    return "{\"g\":" + std::to_string(_gold) + ",\"s\":" + std::to_string(_sliver) +
           ",\"c\":" + std::to_string(_copper) + ",\"w\":" + nlohmann::json(_rankTag).dump() + "}";
}

void Medals::OnValueChange() {
    ::TopRunData& data = PlayerInfo::Instance().TopRunData();
    // The record is filled before the event is raised, so listeners that read the profile see the
    // new medals.
    data.hasGoldMedal = _gold;
    data.hasSliverMedal = _sliver;
    data.hasBronzeMedal = _copper;
    data.weekstring = _rankTag;
    onValueChange.Raise();
}

} // namespace Network
