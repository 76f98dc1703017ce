/*
 * Keeps one set of ranking holders per user id and passes requests, uploads and delivered values
 * to the holders of the current user. RequestUserInformation picks or creates that set; while the
 * engine runs, a coroutine fills it over several frames, so the accessors can return null and the
 * forwarding methods test for that before they act. Change events are raised through the
 * On...Change methods, which run the callbacks registered per owner. Display records and ranked
 * players sit in separate maps by user id and do not depend on the current user.
 */
#include "services/ServerManager.h"

#include "engine/Routine.h"
#include "engine/World.h"
#include "foundation/CoroutineC.h"
#include "services/SecondManager.h"

#include <algorithm>
#include <stdexcept>

namespace Network {

namespace {
std::unique_ptr<ServerManager>& instance() {
    static std::unique_ptr<ServerManager> s;
    return s;
}
bool& creationFails() {
    // Stays set until SetCreationFailsForTest(false), so each attempt in between throws, not just
    // the first.
    static bool fail = false;
    return fail;
}
} // namespace

ServerManager& ServerManager::Instance() {
    auto& s = instance();
    if (!s) {
        // The flag matters only while no instance exists. Throwing before the assignment leaves s
        // empty, so a later call tries again.
        if (creationFails()) throw std::runtime_error("The ranking service could not be created");
        s = std::make_unique<ServerManager>();
    }
    return *s;
}

void ServerManager::SetCreationFailsForTest(bool fail) {
    creationFails() = fail;
    // An existing instance would hide the flag, as Instance tests it only when it has to create
    // one.
    if (fail) instance().reset();
}

void ServerManager::ResetInstance() {
    // Destroys the user sets and, through ~ServerData, stops their routines. References from
    // Instance and holder pointers taken earlier are invalid afterwards; the next Instance call
    // starts with empty maps.
    instance().reset();
}

// ---- ServerData ----

engine::Routine ServerData::RequestOffline() {
    // Each step makes one holder and then waits a frame, which spreads the construction out. Until
    // its step has run, a holder's accessor returns null: score_week is the fourth, so it appears
    // three frames after playerName. Running the routine again would replace the holders and free
    // those the accessors have handed out.
    playerName = std::make_unique<Network::PlayerName>(userId);
    co_await engine::NextFrame{};
    countryCode = std::make_unique<Network::CountryCode>(userId);
    co_await engine::NextFrame{};
    playerLevel = std::make_unique<Network::PlayerLevel>(userId);
    co_await engine::NextFrame{};
    score_week = std::make_unique<Network::Score>(userId, "_week");
    co_await engine::NextFrame{};
    score_global = std::make_unique<Network::ScoreFixed>(userId, "2213_facebook");
    co_await engine::NextFrame{};
    rankID_week = std::make_unique<Network::RankID>(userId, "_week");
    co_await engine::NextFrame{};
    rankID_global = std::make_unique<Network::RankIDFixed>(userId, "2213_facebook");
    co_await engine::NextFrame{};
    pictureUrl = std::make_unique<Network::PictureUrl>(userId);
    co_await engine::NextFrame{};
}

engine::Routine ServerData::RequestGuest() {
    co_await RequestOffline();
}

engine::Routine ServerData::RequestFacebook() {
    co_await RequestOffline();
}

// Only gaps are filled, so existing holders stay valid and a second call changes nothing. The
// arguments repeat those in RequestOffline and must be changed together with them, or tools and
// the running game would work with different holders.
void ServerData::CreateAllNow() {
    if (!playerName) playerName = std::make_unique<Network::PlayerName>(userId);
    if (!countryCode) countryCode = std::make_unique<Network::CountryCode>(userId);
    if (!playerLevel) playerLevel = std::make_unique<Network::PlayerLevel>(userId);
    if (!score_week) score_week = std::make_unique<Network::Score>(userId, "_week");
    if (!score_global) score_global = std::make_unique<Network::ScoreFixed>(userId, "2213_facebook");
    if (!rankID_week) rankID_week = std::make_unique<Network::RankID>(userId, "_week");
    if (!rankID_global) rankID_global = std::make_unique<Network::RankIDFixed>(userId, "2213_facebook");
    if (!pictureUrl) pictureUrl = std::make_unique<Network::PictureUrl>(userId);
}

// ---- Users ----

void ServerManager::InitLocalData() {
    RequestUserInformation(PlatFormType::guest, SecondManager::userId());
}

void ServerManager::RequestUserInformation(PlatFormType, const std::string& userId) {
    // operator[] adds an empty slot for a new id, which is filled below. Users are told apart by
    // id alone; the platform plays no part in the lookup.
    auto& data = serverDatas[userId];
    if (data) {
        // A known user's set is only made current. Its routine is not started again, so its
        // holders and what they contain are kept.
        currentServerData = data.get();
        return;
    }
    data = std::make_unique<ServerData>(userId);
    // Points into serverDatas, which never erases a single entry, so it stays valid as long as the
    // manager does. It is set before the holders exist.
    currentServerData = data.get();
    // Without a running engine (tools, plain tests) there are no frames to wait for.
    if (!engine::World::exists()) {
        data->CreateAllNow();
        return;
    }
    // The handle is stored in the set so that the set's destructor can stop the coroutine, which
    // writes to the set's members.
    if (CoroutineC* host = CoroutineC::Instance()) data->routine = host->StartCoroutineC(data->RequestOffline());
}

// The accessors lend a pointer that the user's set still owns. It belongs to the user who is
// current at the time of the call, so fetch it again after a change of user instead of keeping it.
Network::PlayerName* ServerManager::PlayerName() const {
    return currentServerData ? currentServerData->playerName.get() : nullptr;
}
Network::Score* ServerManager::Score_Week() const {
    return currentServerData ? currentServerData->score_week.get() : nullptr;
}
Network::ScoreFixed* ServerManager::Score_Global() const {
    return currentServerData ? currentServerData->score_global.get() : nullptr;
}
Network::RankID* ServerManager::RankID_Week() const {
    return currentServerData ? currentServerData->rankID_week.get() : nullptr;
}
Network::RankIDFixed* ServerManager::RankID_Global() const {
    return currentServerData ? currentServerData->rankID_global.get() : nullptr;
}
Network::CountryCode* ServerManager::CountryCode() const {
    return currentServerData ? currentServerData->countryCode.get() : nullptr;
}
Network::PictureUrl* ServerManager::PictureUrl() const {
    return currentServerData ? currentServerData->pictureUrl.get() : nullptr;
}
Network::PlayerLevel* ServerManager::PlayerLevel() const {
    return currentServerData ? currentServerData->playerLevel.get() : nullptr;
}

bool ServerManager::CanUploadPlayerName() const {
    auto* h = PlayerName();
    // A holder that is not made yet counts as no.
    return h && h->rule().hasGotInitValue();
}

// ---- Requests: only a holder whose rule allows one; on the device nothing answers them ----

void ServerManager::RequestPlayerName() {
    // The null test comes first, so the rule is asked only of an existing holder. A refused
    // request is dropped, not queued.
    if (auto* h = PlayerName(); h && h->rule().Check()) h->GetStringValue();
}
void ServerManager::RequestScore() {
    if (auto* h = Score_Week(); h && h->rule().Check()) h->GetScore();
}
void ServerManager::RequestScoreGlobal() {
    if (auto* h = Score_Global(); h && h->rule().Check()) h->GetScore();
}
void ServerManager::RequestRankID() {
    if (auto* h = RankID_Week(); h && h->rule().Check()) h->GetRankID();
}
void ServerManager::RequestCountryCode() {
    if (auto* h = CountryCode(); h && h->rule().Check()) h->GetStringValue();
}
void ServerManager::RequestPictrueUrl() {
    if (auto* h = PictureUrl(); h && h->rule().Check()) h->GetStringValue();
}

// ---- Uploads ----

void ServerManager::UploadPlayerName(const std::string& name) {
    if (auto* h = PlayerName()) h->UploadKeyValue_Strict(name);
}
void ServerManager::UploadScore(int score) {
    if (auto* h = Score_Week()) h->UploadScore(score);
}
void ServerManager::UploadScoreGlobal(int score) {
    if (auto* h = Score_Global()) h->UploadScore(score);
}
void ServerManager::UploadPlayerLevel(const std::string& value) {
    if (auto* h = PlayerLevel()) h->UploadKeyValue_Force(value);
}

// ---- Synchronisations: where a ranking source would deliver values ----

void ServerManager::SynchronisePlayerName(const std::string& value) {
    // The value goes to the user who is current when it arrives, and is dropped if the holder is
    // not made yet. The manager does not raise the change event here; that takes a call to
    // OnPlayerNameChange. The other Synchronise methods work the same way.
    if (auto* h = PlayerName()) h->Synchronise(value);
}
void ServerManager::SynchroniseScore(int value) {
    if (auto* h = Score_Week()) h->Synchronise(value);
}
void ServerManager::SynchroniseScoreGlobal(int value) {
    if (auto* h = Score_Global()) h->Synchronise(value);
}
void ServerManager::SynchroniseRankID(int value) {
    if (auto* h = RankID_Week()) h->Synchronise(value);
}
void ServerManager::SynchroniseRankIDGlobal(int value) {
    if (auto* h = RankID_Global()) h->Synchronise(value);
}
void ServerManager::SynchroniseCountryCode(const std::string& value) {
    if (auto* h = CountryCode()) h->Synchronise(value);
}
void ServerManager::SynchronisePictrueUrl(const std::string& value) {
    if (auto* h = PictureUrl()) h->Synchronise(value);
}

// ---- Events ----

void ServerManager::add(std::vector<ServerCallback>& list, const void* owner, std::function<void()> cb) {
    // Removing first keeps one entry per owner in each list. It also moves an owner who registers
    // again to the end, so its callback then runs last.
    remove(list, owner);
    list.push_back({owner, std::move(cb)});
}

void ServerManager::remove(std::vector<ServerCallback>& list, const void* owner) {
    // The remaining callbacks keep their order, and an owner without an entry leaves the list as
    // it was.
    list.erase(std::remove_if(list.begin(), list.end(), [&](const ServerCallback& c) { return c.owner == owner; }),
               list.end());
}

void ServerManager::raise(std::vector<ServerCallback>& list) {
    // A copy: a callback may register or unregister while the event is raised.
    const std::vector<ServerCallback> calls = list;
    // Callbacks run in order of registration. One added during this round waits for the next
    // raise, and one removed during it still runs here. Empty functions are skipped because
    // calling one throws std::bad_function_call.
    for (const ServerCallback& c : calls)
        if (c.call) c.call();
}

void ServerManager::RegisterOnPlayerNameChange(const void* owner, std::function<void()> cb) {
    add(onPlayerNameChange, owner, std::move(cb));
}
void ServerManager::RegisterOnScoreChange(const void* owner, std::function<void()> cb) {
    add(onScoreChangeCallbacks, owner, std::move(cb));
}
void ServerManager::RegisterOnRankIDChange(const void* owner, std::function<void()> cb) {
    add(onRankIDChange, owner, std::move(cb));
}
void ServerManager::RegisterOnCountryCodeChange(const void* owner, std::function<void()> cb) {
    add(onCountryCodeChange, owner, std::move(cb));
}
void ServerManager::RegisterOnPictrueUrlChange(const void* owner, std::function<void()> cb) {
    add(onPictureURLChange, owner, std::move(cb));
}
void ServerManager::UnregisterOnPlayerNameChange(const void* owner) {
    remove(onPlayerNameChange, owner);
}
void ServerManager::UnregisterOnScoreChange(const void* owner) {
    remove(onScoreChangeCallbacks, owner);
}
void ServerManager::UnregisterOnRankIDChange(const void* owner) {
    remove(onRankIDChange, owner);
}
void ServerManager::UnregisterOnCountryCodeChange(const void* owner) {
    remove(onCountryCodeChange, owner);
}
void ServerManager::UnregisterOnPictrueUrlChange(const void* owner) {
    remove(onPictureURLChange, owner);
}

void ServerManager::OnPlayerNameChange() {
    raise(onPlayerNameChange);
}
void ServerManager::OnScoreChange() {
    // Owner callbacks run before the direct subscribers of onScoreChange; a listener registered
    // with both is called twice.
    raise(onScoreChangeCallbacks);
    onScoreChange.Raise();
}
void ServerManager::OnRankIDChange() {
    raise(onRankIDChange);
}
void ServerManager::OnCountryCodeChange() {
    raise(onCountryCodeChange);
}
void ServerManager::OnPictureURLChange() {
    raise(onPictureURLChange);
}

// ---- Ranked players ----

std::shared_ptr<TopRunInfo> ServerManager::GetTopRunInfo(const TopRun* topRun) {
    return topRun ? GetTopRunInfo(topRun->userId) : nullptr;
}

std::shared_ptr<TopRunInfo> ServerManager::GetTopRunInfo(const std::string& userId) {
    // Records without an id are not stored, so unrelated callers do not end up sharing one.
    if (userId.empty()) return std::make_shared<TopRunInfo>();
    // Later calls with the same id return the same record, so a change made by one holder of it is
    // seen by the others. Shared ownership lets a record outlive the manager.
    auto& info = allTopRunDatas[userId];
    if (!info) info = std::make_shared<TopRunInfo>();
    return info;
}

void ServerManager::AddGlobalTopRun(const TopRun& topRun) {
    // try_emplace keeps the first record for an id: a second one for the same user is ignored, not
    // merged or replaced.
    globalDatas.try_emplace(topRun.userId, topRun);
}
void ServerManager::AddFriendTopRun(const TopRun& topRun) {
    friendDatas.try_emplace(topRun.userId, topRun);
}
const TopRun* ServerManager::GetGlobalTopRun(const std::string& userId) const {
    auto it = globalDatas.find(userId);
    // Points into the map node, so it stays valid while other players are added and ends with the
    // manager.
    return it == globalDatas.end() ? nullptr : &it->second;
}
const TopRun* ServerManager::GetFriendTopRun(const std::string& userId) const {
    auto it = friendDatas.find(userId);
    return it == friendDatas.end() ? nullptr : &it->second;
}

FacebookManger& FacebookManger::Instance() {
    // Lives until the program exits; ServerManager::ResetInstance does not touch it.
    static FacebookManger m;
    return m;
}

} // namespace Network
