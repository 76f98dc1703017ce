#pragma once
// One fuzz input as an answer from outside the game: the first byte picks the reader, the rest is the text.
// The library's callback messages go through the callback receiver into the Google channel's handlers; the
// records, bags, server-time answers and remote settings through their readers. Only the readers documented to
// throw may throw, and only their parse or type errors.

#include "services/HttpApi.h"
#include "services/OzkGoogleCallback.h"
#include "services/OzkGoogleSdk.h"
#include "services/QuorvelRecords.h"
#include "services/TrackPoint.h"
#include "services/XHttpClient.h"

#include <stdexcept>
#include <string>

namespace services_fuzz {

template <class T> void readRecord(const std::string& text) {
    try {
        const T value = Quorvel::XJson::FromJson<T>(text);
        (void)Quorvel::XJson::ToJson(value);
    } catch (const nlohmann::json::exception&) {
    }
}

inline void RunInput(const uint8_t* data, size_t size) {
    if (size == 0) return;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const uint8_t pick = data[0];
    switch (pick % 5) {
    case 0: { // a library message, through the receiver into the channel
        static const char* const methods[] = {"OnLoginSuc",     "OnAdResult",  "OnSnapshotResult",
                                              "OnRemoteResult", "OnPadResult", "OnInOutResult"};
        Quorvel::OzkGoogleSdk channel; // not created: no bridge, no receiver of its own
        Quorvel::OzkGoogleCallback callback;
        // Pack answers stay away from the channel, which would copy files.
        callback.Initialize([&](const std::optional<Quorvel::OzkLoginResult>& r) { channel.OnLoginResult(r); },
                            [&](const Quorvel::OzkAdResult& r) { channel.OnAdResult(r); },
                            [&](const Quorvel::OzkSnapshotResult& r) { channel.OnSnapshotResult(r); },
                            [](const std::string&) {}, [](const std::string&, const std::string&) {},
                            [&](const std::string& ext) { channel.OnInOutResult(ext); });
        callback.Receive(methods[(pick / 5) % 6], text);
        break;
    }
    case 1: { // a bag, each value read back as every kind of number
        Quorvel::XJsonObject bag;
        try {
            bag = Quorvel::XJsonObject::FromJson(text);
        } catch (const nlohmann::json::exception&) {
            return;
        } catch (const std::invalid_argument&) {
            return;
        }
        (void)bag.ToJson();
        (void)Quorvel::KVItemsExtension::ToTrackDictionaryData(bag);
        for (const auto& [key, value] : bag) {
            (void)value.ToString();
            for (auto read : {+[](const Quorvel::KVValue& v) { (void)Quorvel::Extension::ToXLong(v); },
                              +[](const Quorvel::KVValue& v) { (void)Quorvel::Extension::ToXInt(v); },
                              +[](const Quorvel::KVValue& v) { (void)Quorvel::Extension::ToXFloat(v); },
                              +[](const Quorvel::KVValue& v) { (void)Quorvel::Extension::ToXDouble(v); },
                              +[](const Quorvel::KVValue& v) { (void)Quorvel::Extension::ToXBool(v); }}) {
                try {
                    read(value);
                } catch (const std::invalid_argument&) {
                }
            }
        }
        break;
    }
    case 2: { // a record of the channel's operations
        using namespace Quorvel;
        switch ((pick / 5) % 13) {
        case 0:
            return readRecord<CrossInfo>(text);
        case 1:
            return readRecord<RankData>(text);
        case 2:
            return readRecord<RankResponseInfo>(text);
        case 3:
            return readRecord<UpScore>(text);
        case 4:
            return readRecord<LoginGooglePlayGameResult>(text);
        case 5:
            return readRecord<LoadSnapshotResult>(text);
        case 6:
            return readRecord<SaveSnapshotResult>(text);
        case 7:
            return readRecord<LeaderboardScoreInfo>(text);
        case 8:
            return readRecord<CurrentPlayerLeaderboardScoreLoadResult>(text);
        case 9:
            return readRecord<TopScoresLoadResult>(text);
        case 10:
            return readRecord<CloudArchiveGetKeysResult>(text);
        case 11:
            return readRecord<CloudArchiveGetDateResult>(text);
        default:
            return readRecord<DeviceInfo>(text);
        }
    }
    case 3: { // a server-time answer, of every kind of endpoint (the text also as its Date header)
        using Quorvel::HttpApi;
        const Quorvel::HttpGetSuccessResult answer(text, {{"Date", text}}, 200);
        for (HttpApi::Kind kind :
             {HttpApi::Kind::Overseas, HttpApi::Kind::MiniGame, HttpApi::Kind::App, HttpApi::Kind::Old}) {
            HttpApi::ServerInfo info;
            std::string why;
            (void)HttpApi::ReadAnswer({kind, "http://fuzz"}, answer, info, why);
        }
        HttpApi::ResetCache();
        break;
    }
    default: { // the remote advert settings
        NewFireBase settings;
        (void)TrackPoint::Parse(text, settings);
        break;
    }
    }
}

} // namespace services_fuzz
