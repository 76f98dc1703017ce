#pragma once
// The ranking boards' entry point: one set of ranking values per user, the local one current, with change events
// for the screens. No ranking request leaves the device.

#include "engine/Event.h"
#include "engine/Routine.h"
#include "foundation/TopRun.h"
#include "foundation/TopRunInfo.h"
#include "services/RankingValues.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Network {

enum class PlatFormType { guest = 0, facebook = 1, twitter = 2, google = 3 };

// One user's ranking values; the holders are made one per frame by RequestOffline.
class ServerData {
public:
    explicit ServerData(std::string id) : userId(std::move(id)) {}
    // The creation routine must not outlive the holders it fills.
    ~ServerData() { routine.Stop(); }
    ServerData(const ServerData&) = delete;
    ServerData& operator=(const ServerData&) = delete;

    engine::Routine RequestOffline();
    engine::Routine RequestGuest();
    engine::Routine RequestFacebook();

    std::string userId;
    std::unique_ptr<PlayerName> playerName;
    std::unique_ptr<FacebookID> facebookID;
    std::unique_ptr<CountryCode> countryCode;
    std::unique_ptr<PlayerLevel> playerLevel;
    std::unique_ptr<Score> score_week;
    std::unique_ptr<ScoreFixed> score_global;
    std::unique_ptr<RankID> rankID_week;
    std::unique_ptr<RankIDFixed> rankID_global;
    std::unique_ptr<PictureUrl> pictureUrl;

    // Makes every holder at once (tools and tests that cannot wait for frames).
    void CreateAllNow();
    engine::RoutineHandle routine;
};

// A callback registered by an owner; the owner's pointer identifies it for removal.
struct ServerCallback {
    const void* owner = nullptr;
    std::function<void()> call;
};

// The single ranking-service facade.
class ServerManager {
public:
    // Raises std::runtime_error when the service cannot be created.
    static ServerManager& Instance();

    void InitLocalData();
    // Makes the user's values current, creating them (over the next frames) on the first request.
    void RequestUserInformation(PlatFormType platForm, const std::string& userId);

    // The current user's holders; none before they exist.
    Network::PlayerName* PlayerName() const;
    Network::Score* Score_Week() const;
    Network::ScoreFixed* Score_Global() const;
    Network::RankID* RankID_Week() const;
    Network::RankIDFixed* RankID_Global() const;
    Network::CountryCode* CountryCode() const;
    Network::PictureUrl* PictureUrl() const;
    Network::PlayerLevel* PlayerLevel() const;

    bool CanUploadPlayerName() const;
    void RequestPlayerName();
    void RequestScore();
    void RequestScoreGlobal();
    void RequestRankID();
    void RequestCountryCode();
    void RequestPictrueUrl();

    // Each is dropped while its holder does not exist.
    void UploadPlayerName(const std::string& name);
    void UploadScore(int score);
    void UploadScoreGlobal(int score);
    void UploadPlayerLevel(const std::string& value);

    void SynchronisePlayerName(const std::string& value);
    void SynchroniseScore(int value);
    void SynchroniseScoreGlobal(int value);
    void SynchroniseRankID(int value);
    void SynchroniseRankIDGlobal(int value);
    void SynchroniseCountryCode(const std::string& value);
    void SynchronisePictrueUrl(const std::string& value);

    // A callback is registered once per owner; registering again replaces it.
    void RegisterOnPlayerNameChange(const void* owner, std::function<void()> cb);
    void RegisterOnScoreChange(const void* owner, std::function<void()> cb);
    void RegisterOnRankIDChange(const void* owner, std::function<void()> cb);
    void RegisterOnCountryCodeChange(const void* owner, std::function<void()> cb);
    void RegisterOnPictrueUrlChange(const void* owner, std::function<void()> cb);
    void UnregisterOnPlayerNameChange(const void* owner);
    void UnregisterOnScoreChange(const void* owner);
    void UnregisterOnRankIDChange(const void* owner);
    void UnregisterOnCountryCodeChange(const void* owner);
    void UnregisterOnPictrueUrlChange(const void* owner);
    void OnPlayerNameChange();
    void OnScoreChange();
    void OnRankIDChange();
    void OnCountryCodeChange();
    void OnPictureURLChange();

    // The display record of a ranked user: none for none, a fresh unstored one for an empty id.
    std::shared_ptr<TopRunInfo> GetTopRunInfo(const TopRun* topRun);
    std::shared_ptr<TopRunInfo> GetTopRunInfo(const std::string& userId);

    void AddGlobalTopRun(const TopRun& topRun);
    void AddFriendTopRun(const TopRun& topRun);
    const TopRun* GetGlobalTopRun(const std::string& userId) const;
    const TopRun* GetFriendTopRun(const std::string& userId) const;

    ServerData* currentServerData = nullptr;
    // Also raised for score changes; kept for listeners that subscribe to it directly.
    engine::Event<> onScoreChange;

    // Tests: the next creation fails (and the instance is dropped), as when the service is unavailable.
    static void SetCreationFailsForTest(bool fail);
    // Tests: forget the instance.
    static void ResetInstance();

private:
    static void raise(std::vector<ServerCallback>& list);
    static void add(std::vector<ServerCallback>& list, const void* owner, std::function<void()> cb);
    static void remove(std::vector<ServerCallback>& list, const void* owner);

    std::map<std::string, std::unique_ptr<ServerData>> serverDatas;
    std::map<std::string, std::shared_ptr<TopRunInfo>> allTopRunDatas;
    std::map<std::string, TopRun> globalDatas;
    std::map<std::string, TopRun> friendDatas;
    std::vector<ServerCallback> onPlayerNameChange, onScoreChangeCallbacks, onRankIDChange, onCountryCodeChange,
        onPictureURLChange;
};

// Social sign-in stubs: the player is never signed in.
class FacebookManger {
public:
    struct FaceBookPerson {
        std::string id, name, picture;
    };
    static FacebookManger& Instance();
    void LoginFacebook() { OnFacebookLoginResult.Raise(false); }
    void URL() {}
    void GetFriends() {}
    void Me() {}
    std::vector<std::string> FriendsIds() const { return {}; }
    std::optional<std::string> GetFriendName(const std::string&) const { return std::nullopt; }
    std::optional<std::string> GetFriendPicture(const std::string&) const { return std::nullopt; }

    bool facebookHasLogin = false;
    engine::Event<bool> OnFacebookLoginResult;
    std::vector<FaceBookPerson> friendsList;
    FaceBookPerson me;
};

} // namespace Network
