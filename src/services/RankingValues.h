#pragma once
// The player's own ranking values (name, country, level, picture, weekly and all-time best, ranks), each kept in
// the preference store under a key built from the local user id, with a change event and a request pacing rule.

#include "engine/Event.h"
#include "foundation/SynchroniseRule.h"

#include <map>
#include <memory>
#include <string>
#include <variant>

namespace engine {
class Texture2D;
}

namespace Network {

// A text value stored under its preference key.
class StringKeyValue {
public:
    StringKeyValue(std::string key, std::string playerPrefsKey, std::string defaultValue, bool hasInitValue);
    virtual ~StringKeyValue() = default;

    virtual std::string Value();
    // A different text is stored and announced.
    virtual void SetValue(const std::string& value);
    virtual void OnValueChange();

    void GetStringValue();
    // Only once a first value exists, for a non-empty text that differs from the current one.
    void UploadKeyValue_Strict(const std::string& value);
    // Any non-empty text.
    void UploadKeyValue_Force(const std::string& value);
    void Synchronise(const std::string& value);

    SynchroniseRule& rule() { return _rule; }
    const std::string& key() const { return _key; }
    const std::string& playerPrefsKey() const { return _playerPrefsKey; }

    std::string _key;
    std::string _value;
    std::string _playerPrefsKey;
    SynchroniseRule _rule{60.0f};
    engine::Event<> onValueChange;
};

class PlayerName : public StringKeyValue {
public:
    explicit PlayerName(const std::string& userId);
    PlayerName(const std::string& userId, const std::string& value);
    void OnValueChange() override;
};

class CountryCode : public StringKeyValue {
public:
    explicit CountryCode(const std::string& userId);
    // "NotSet" asks for the value first.
    std::string Value() override;
    void OnValueChange() override;
};

class PlayerLevel : public StringKeyValue {
public:
    explicit PlayerLevel(const std::string& userId);
};

class PictureUrl : public StringKeyValue {
public:
    explicit PictureUrl(const std::string& userId);
    PictureUrl(const std::string& userId, const std::string& value);
    void OnValueChange() override;
    // The picture cached under the address; none is downloaded on the device.
    std::shared_ptr<engine::Texture2D> Image();
    engine::Event<> onDownloadImageSuccess;
};

// Kept for a social sign-in that this game does not have; nothing constructs it.
class FacebookID : public StringKeyValue {
public:
    explicit FacebookID(const std::string& userId);
};

// What both score holders share: the best, kept under its preference key, raised only by a higher score.
class ScoreValue {
public:
    virtual ~ScoreValue() = default;
    void Synchronise(int newScore);
    int score() const { return _score; }
    void SetScore(int value);
    void OnValueChange();
    SynchroniseRule& rule() { return _rule; }
    virtual std::string ScoreKey() const = 0;

    int _score = 0;
    engine::Event<> onValueChange;

protected:
    SynchroniseRule _rule{60.0f};
};

// The weekly best: it starts again from 0 when the week tag changes.
class Score : public ScoreValue {
public:
    Score(const std::string& userId, const std::string& suffix);

    void LoadLocalScore();
    void GetScore();
    void UploadScore(int newScore);

    std::string _rankKey;
    std::string _suffix;
    std::string _key;

    std::string ScoreKey() const override { return "Network_Score_" + _key + _suffix; }
    std::string RankKeyKey() const { return "Network_Score_RankKey" + _suffix; }

private:
    // A new week's tag: the best starts again from 0.
    void StartWeek(const std::string& week);
};

// The all-time best of a fixed board; it never resets.
class ScoreFixed : public ScoreValue {
public:
    ScoreFixed(const std::string& userId, const std::string& rankKey);

    void GetScore();
    void UploadScore(int newScore);

    std::string _rankKey;
    std::string _key;

    std::string ScoreKey() const override { return "Network_Score_" + _rankKey + _key; }
};

// A rank on a board, in memory only; -1 is unknown.
class RankValue {
public:
    int rankID() const { return _rankId; }
    void SetRankID(int value);
    void GetRankID();
    void Synchronise(int rankId);
    SynchroniseRule& rule() { return _rule; }

    int _rankId = -1;
    engine::Event<> onValueChange;

protected:
    RankValue() { _rule.SetHasGotInitValue(true); }
    SynchroniseRule _rule{60.0f};
};

class RankID : public RankValue {
public:
    RankID(const std::string& userId, const std::string& suffix) : _suffix(suffix), _key(userId) {}
    std::string _suffix;
    std::string _key;
};

class RankIDFixed : public RankValue {
public:
    RankIDFixed(const std::string& userId, const std::string& rankKey) : _rankKey(rankKey), _key(userId) {}
    std::string _rankKey;
    std::string _key;
};

// A rank among friends; nothing constructs it.
class RankIDInFriends {
public:
    int rankID() const { return _rankId; }
    void Synchronise(int rankId);
    int _rankId = -1;
    engine::Event<> onValueChange;
};

// A parsed JSON object's members as the holders read them.
using JsonMember = std::variant<long long, std::string>;
using JsonObject = std::map<std::string, JsonMember>;

// A value kept as JSON text under "Network_Json_" + key.
class KeyJsonValue {
public:
    explicit KeyJsonValue(std::string key) : _key(std::move(key)) {}
    virtual ~KeyJsonValue() = default;
    virtual void Reset() { _rule.Reset(); }
    void GetJsonData();
    virtual void Parse(const JsonObject&) {}
    virtual std::string ToJson() const { return {}; }
    void UploadJson(const std::string& json);
    virtual void OnValueChange() { onValueChange.Raise(); }

    std::string _key;
    SynchroniseRule _rule{60.0f};
    engine::Event<> onValueChange;
};

// The week's medals, copied into the profile's top-run record on change; nothing constructs it.
class Medals : public KeyJsonValue {
public:
    Medals() : KeyJsonValue("medals") {}
    static constexpr const char* Format = "{\"g\":%d,\"s\":%d,\"c\":%d,\"w\":\"%s\"}";
    void Reset() override;
    void Parse(const JsonObject& o) override;
    std::string ToJson() const override;
    void OnValueChange() override;

    int _gold = 0;
    int _sliver = 0;
    int _copper = 0;
    std::string _rankTag = "2013_201917_week";
};

} // namespace Network
