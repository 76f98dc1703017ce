/*
 * Stands between the game and QuorvelSdk for adverts, event tracking, vibration and error reports,
 * and raises events of its own so that others can follow what was sent. Small bags of texts are
 * sorted in a fixed array and larger ones go through a map; both ways give sorted keys without
 * duplicates. For errors, RegisterErrorListener subscribes to the log, and an entry that passes
 * its filters goes through ReportJsError, which finds the place with ParseStackTrace, drops
 * repeats and tracks the rest. The state lives in statics inside functions, and a hook resets the
 * listener and the vibration time for each new run.
 */
#include "services/MySDKManager.h"

#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "foundation/ApplicationRun.h"
#include "foundation/Settings.h"
#include "run/Game.h"
#include "services/QuorvelSdk.h"
#include "services/TrackPoint.h"
#include "ui/UIScreenController.h"

#include <array>
#include <memory>
#include <span>

namespace {
// Empty until SetVideoChannel fills it, and while it is empty ShowVideo uses the SDK.
MySDKManager::VideoChannel& videoChannel() {
    static MySDKManager::VideoChannel channel;
    return channel;
}
float& lastVibration() {
    // Far in the past, so that the first vibration at time 0 sees 999 seconds gone by and is not
    // held back by the cooldown.
    static float t = -999.0f;
    return t;
}

struct ErrorListener {
    bool registered = false;
    // 0 means not subscribed.
    int subscription = 0;
    float windowStart = 0;
    int countInWindow = 0;
    // Holds the keys met in this run, including those an earlier run had already stored.
    std::set<std::string> reportedThisSession;
    bool reporting = false; // a report's own log lines are not reported again
};
ErrorListener& errorListener() {
    static ErrorListener l;
    return l;
}

// Each run of the application registers its listener again and starts its services afresh.
[[maybe_unused]] const bool kReset = (ApplicationRun::OnNewRun([] {
                                          ErrorListener& l = errorListener();
                                          // This has to come before the state is replaced: the id
                                          // would be lost with it, and the old listener would go
                                          // on reporting beside the new one.
                                          if (l.subscription) engine::Log::Unsubscribe(l.subscription);
                                          l = ErrorListener();
                                          lastVibration() = -999.0f;
                                      }),
                                      true);

KVItems textForm(const Quorvel::KVItems& items) {
    KVItems out;
    for (const auto& [k, v] : items)
        out[k] = v.isNull() ? "" : v.ToString();
    return out;
}

void notice() {
    engine::Log::Info(MySDKManager::kAdNotReady);
    Quorvel::QuorvelSdk::Instance().ShowToast(MySDKManager::kAdNotReady, false, MySDKManager::kNoticeSeconds);
    MySDKManager::OnNotice().Raise(MySDKManager::kAdNotReady);
}

// The manager's text form of a bag (of equal keys the first, as a map's emplace keeps).
KVItems textsOf(std::span<const Quorvel::KVText> entries) {
    KVItems texts;
    for (const Quorvel::KVText& e : entries)
        texts.emplace(e.key, e.value);
    return texts;
}

// Sends a bag of texts sorted by key with no key twice. The text form for the listeners is made only when
// someone listens.
void trackTexts(std::string_view eventName, std::span<const Quorvel::KVText> entries) {
    if (!MySDKManager::OnTracked().empty()) MySDKManager::OnTracked().Raise(std::string(eventName), textsOf(entries));
    Quorvel::QuorvelSdk::Instance().TrackTexts(eventName, entries, Quorvel::EventLevel::Level_0);
}

// Bags that the manager sorts in place; larger ones take the KVItems way.
constexpr size_t kTextsAtMost = 16;

// Texts sorted by key as a KVItems keeps them: insertion sort is stable, so of equal keys the first leads and
// only it is kept.
class SortedTexts {
public:
    // Shifts larger keys one place up and drops the new one into the gap. The comparison is
    // strict, so a second "a" lands behind the first. There is no bounds check: callers make sure
    // that at most kTextsAtMost texts come in.
    void Insert(Quorvel::KVText e) {
        size_t j = n_++;
        while (j > 0 && e.key < texts_[j - 1].key) {
            texts_[j] = texts_[j - 1];
            --j;
        }
        texts_[j] = e;
    }
    // Squeezes out repeated keys in place, so a, a, b becomes a, b. kept never overtakes i, so no
    // unread text is overwritten. The span points into this object and is good only while the
    // object lives and takes no further Insert.
    std::span<const Quorvel::KVText> Bag() {
        size_t kept = 0;
        for (size_t i = 0; i < n_; ++i)
            if (kept == 0 || texts_[i].key != texts_[kept - 1].key) texts_[kept++] = texts_[i];
        n_ = kept;
        return std::span(texts_.data(), n_);
    }

private:
    std::array<Quorvel::KVText, kTextsAtMost> texts_;
    size_t n_ = 0;
};

bool adsSwitchedOff() {
    // Until the remote data is there, adverts count as switched on; only a show_ad of 0 turns them
    // off. Banners and ShowInters ask this, ShowVideo does not.
    return TrackPoint::firebaseData && TrackPoint::firebaseData->show_ad == 0;
}
} // namespace

engine::Event<const std::string&, const KVItems&>& MySDKManager::OnTracked() {
    static engine::Event<const std::string&, const KVItems&> e;
    return e;
}

engine::Event<const std::string&>& MySDKManager::OnVibrated() {
    static engine::Event<const std::string&> e;
    return e;
}

engine::Event<const std::string&>& MySDKManager::OnNotice() {
    static engine::Event<const std::string&> e;
    return e;
}

engine::Event<const std::string&>& MySDKManager::OnErrorReported() {
    static engine::Event<const std::string&> e;
    return e;
}

void MySDKManager::SDKInitialize() {
    Quorvel::QuorvelSdk& sdk = Quorvel::QuorvelSdk::Instance();
    // Each step starts in the first callback of the one before: InitSdk, then the in-out callback
    // and Login, then GetFireBase. The second callbacks are empty, so the chain simply ends where
    // a step does not call its first.
    sdk.InitSdk(
        [] {
            Quorvel::QuorvelSdk& s = Quorvel::QuorvelSdk::Instance();
            s.SetInOutCallback([](const std::string& ext) { OnInOutCallback(ext); });
            s.Login([] { TrackPoint::Instance().GetFireBase(); }, [] {});
        },
        [] {});
}

void MySDKManager::OnInOutCallback(const std::string&) {
    UIScreenController* screens = UIScreenController::Instance();
    // Pausing needs the in-game screen on top, so a pause screen that is already open does not get
    // a second one above it. A dead player or a running intro is not paused either.
    Game* game = Game::Instance();
    if (screens && game && screens->GetTopScreenName() == "IngameUI" && !game->isDead && game->IsIntroEnd())
        screens->PushScreen("PauseUI");
    // Asked for whether or not the pause screen was pushed.
    ShowInters("inout");
}

void MySDKManager::ShowInters(const std::string& sceneName) {
    if (adsSwitchedOff()) return;
    Quorvel::QuorvelSdk& sdk = Quorvel::QuorvelSdk::Instance();
    // When nothing is ready the call ends quietly, unlike ShowVideo, which tells the player.
    if (sdk.GetIntersFlag()) sdk.ShowInters(sceneName, nullptr);
}

void MySDKManager::ShowBanner() {
    if (adsSwitchedOff()) return;
    Quorvel::QuorvelSdk::Instance().ShowBanner(Quorvel::BannerType::Top);
}

void MySDKManager::HideBanner() {
    Quorvel::QuorvelSdk::Instance().HideBanner();
}

void MySDKManager::SetVideoChannel(VideoChannel channel) {
    videoChannel() = std::move(channel);
}

void MySDKManager::ShowVideo(const std::string& placement, VideoCallback onSuccess, VideoCallback onFailure) {
    if (auto& channel = videoChannel()) {
        // A true result hands both callbacks over to the channel, which must then call one of them
        // once itself, as the guard further down covers the SDK path only. False means no video:
        // the failure is answered here, and the SDK is not tried.
        if (channel(placement, onSuccess, onFailure)) return;
        notice();
        if (onFailure) onFailure();
        return;
    }
    Quorvel::QuorvelSdk& sdk = Quorvel::QuorvelSdk::Instance();
    if (!sdk.GetVideoFlag()) {
        notice();
        if (onFailure) onFailure();
        return;
    }
    // Whatever the channel sends, the caller hears once: a reward pays once, a failure after it is dropped.
    auto answered = std::make_shared<bool>(false);
    sdk.ShowVideo(
        placement,
        [answered, onSuccess] {
            // Both callbacks share the flag, and the shared pointer keeps it alive after ShowVideo
            // has returned. It is set before the caller's function runs, so a second answer
            // arriving from inside that function is dropped as well.
            if (*answered) return;
            *answered = true;
            if (onSuccess) onSuccess();
        },
        [answered, onFailure] {
            if (*answered) return;
            *answered = true;
            notice();
            if (onFailure) onFailure();
        });
}

void MySDKManager::TrackItems(const std::string& eventName, const Quorvel::KVItems& items) {
    if (!OnTracked().empty()) OnTracked().Raise(eventName, textForm(items));
    Quorvel::QuorvelSdk::Instance().Track(eventName, items, Quorvel::EventLevel::Level_0);
}

void MySDKManager::Track(const std::string& eventName, const KVItems& entries) {
    // The array below has 16 places, so a bag of 17 or more takes the map way.
    if (entries.size() > kTextsAtMost) {
        Quorvel::KVItems items;
        for (const auto& [k, v] : entries)
            items[k] = v;
        TrackItems(eventName, items);
        return;
    }
    // The map is already sorted and has no key twice, which is what trackTexts asks for, so
    // SortedTexts is not needed here.
    std::array<Quorvel::KVText, kTextsAtMost> texts;
    size_t n = 0;
    for (const auto& [k, v] : entries)
        texts[n++] = {k, v};
    trackTexts(eventName, std::span(texts.data(), n));
}

void MySDKManager::TrackValue(const std::string& eventName, const std::string& key, Quorvel::KVValue value) {
    Quorvel::KVItems items;
    // A null value is sent as 1, so the event counts as one occurrence instead of arriving empty.
    items[key] = value.isNull() ? Quorvel::KVValue(int32_t(1)) : std::move(value);
    TrackItems(eventName, items);
}

void MySDKManager::TrackGameEvent(const std::string& action, KVItems entries) {
    // Assignment, so the action replaces a "game_action" the caller may have put in.
    entries["game_action"] = action;
    Track("Game", entries);
}

void MySDKManager::Track(std::string_view eventName, std::initializer_list<Quorvel::KVText> entries) {
    if (entries.size() > kTextsAtMost) {
        Track(std::string(eventName), textsOf({entries.begin(), entries.size()}));
        return;
    }
    // The texts come in the caller's order and may repeat a key, so they are sorted and thinned
    // out before trackTexts sees them.
    SortedTexts texts;
    for (const Quorvel::KVText& e : entries)
        texts.Insert(e);
    trackTexts(eventName, texts.Bag());
}

void MySDKManager::TrackGameEvent(std::string_view action, std::initializer_list<Quorvel::KVText> entries) {
    constexpr std::string_view kAction = "game_action";
    // The limit is one lower than in Track, because the action needs a place too: 15 entries and
    // the action fill the 16 places, while 16 entries go through the map.
    if (entries.size() >= kTextsAtMost) {
        TrackGameEvent(std::string(action), textsOf({entries.begin(), entries.size()}));
        return;
    }
    SortedTexts texts;
    // A caller's own "game_action" is left out here. Bag keeps the first of equal keys, so it
    // would otherwise win over the action inserted last, while the map overload lets the action
    // win.
    for (const Quorvel::KVText& e : entries)
        if (e.key != kAction) texts.Insert(e);
    texts.Insert({kAction, action});
    trackTexts("Game", texts.Bag());
}

void MySDKManager::PhoneVibrate(std::string_view milliseconds) {
    if (!Settings::optionVibration()) return;
    if (!OnVibrated().empty()) OnVibrated().Raise(std::string(milliseconds));
    Quorvel::QuorvelSdk::Instance().PhoneVibrate(milliseconds);
}

void MySDKManager::PhoneVibrateWithCooldown() {
    // Asked here although PhoneVibrate asks again: with the option off, the cooldown must not
    // start for a vibration that never happens.
    if (!Settings::optionVibration()) return;
    const float now = engine::Time::unscaledTime();
    // Unscaled time, so slowing or stopping the game's clock does not stretch the cooldown. A call
    // that comes too early leaves the stored time alone and so does not lengthen the wait.
    if (now - lastVibration() < c_VibrateCooldown) return;
    lastVibration() = now;
    PhoneVibrate("50");
}

void MySDKManager::TrackLoadStart() {
    TrackItems("Load", Quorvel::KVItems{{"load_start", int32_t(1)}});
}

void MySDKManager::TrackFirstFrame() {
    TrackItems("FirstFrame", Quorvel::KVItems{{"frame", int32_t(1)}});
}

// The time is sent in whole milliseconds with the rest cut off: 2.25 seconds becomes 2250.
void MySDKManager::TrackLoadEnd(float seconds) {
    TrackItems("Load", Quorvel::KVItems{{"load_end", int32_t(1)}, {"load_time", static_cast<int32_t>(seconds * 1000)}});
}

// Error reports.

int32_t MySDKManager::StringHash(const std::string& s) {
    // FNV-1a: the same text gives the same key in every run.
    uint32_t h = 2166136261u;
    // Read as unsigned char, so a byte above 127 changes only the low eight bits and is not
    // sign-extended. The multiplication is meant to wrap at 32 bits, which unsigned arithmetic
    // guarantees. The result may be negative: an empty text gives -2128831035.
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int32_t>(h);
}

// Takes the readable name out of a generated one: "Shop+<Buy>d" becomes "Shop.Buy", and
// "Shop.<Buy>b" becomes "Shop.Buy_lambda". A name that begins with the marker, or has no closing
// bracket, comes back unchanged.
std::string MySDKManager::CleanMethodName(const std::string& name) {
    const size_t plus = name.find("+<");
    if (plus != std::string::npos && plus > 0) {
        const size_t open = name.find('<', plus);
        const size_t close = name.find('>', open);
        if (close != std::string::npos) return name.substr(0, plus) + "." + name.substr(open + 1, close - open - 1);
    }
    const size_t dot = name.find(".<");
    if (dot != std::string::npos && dot > 0) {
        const size_t open = name.find('<', dot);
        const size_t close = name.find('>', open);
        if (close != std::string::npos)
            return name.substr(0, dot) + "." + name.substr(open + 1, close - open - 1) + "_lambda";
    }
    return name;
}

namespace {
std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}
} // namespace

// Goes through the trace line by line, keeping the first method name and stopping at the first
// usable "(at file:line)". The two may come from different lines. "Shop.Buy (Item i) (at
// Shop.cs:12)" gives method "Shop.Buy", file "Shop.cs" and line "12".
MySDKManager::ErrorLocation MySDKManager::ParseStackTrace(const std::string& errorMessage,
                                                          const std::string& stackTrace) {
    ErrorLocation loc;
    bool methodKnown = false;
    size_t start = 0;
    while (!stackTrace.empty() && start <= stackTrace.size()) {
        size_t end = stackTrace.find('\n', start);
        if (end == std::string::npos) end = stackTrace.size();
        const std::string line = trim(stackTrace.substr(start, end - start));
        start = end + 1;
        if (line.empty()) {
            if (end >= stackTrace.size()) break;
            continue;
        }
        const size_t at = line.find("(at ");
        const size_t p = at == std::string::npos ? line.size() : at;
        if (p > 0 && !methodKnown) {
            std::string m = trim(line.substr(0, p));
            // Cuts off the parameter list, searching from the right so that only the last group in
            // parentheses goes.
            const size_t paren = m.rfind(" (");
            if (paren != std::string::npos && paren > 0) m = m.substr(0, paren);
            m = CleanMethodName(m);
            if (!m.empty()) {
                loc.method = m;
                methodKnown = true;
            }
        }
        if (at != std::string::npos) {
            const size_t close = line.find(')', at + 4);
            if (close != std::string::npos) {
                const std::string location = line.substr(at + 4, close - at - 4);
                // A location like "<abc>:0" names no source file, so it is passed over and the
                // next lines are searched.
                const bool generated =
                    !location.empty() && location[0] == '<' && location.find(">:") != std::string::npos;
                // The last colon parts file and line, so a drive letter stays with the file:
                // "C:/a.cs:7" gives "C:/a.cs" and "7". With nothing before or after the colon, the
                // location is not used.
                const size_t colon = location.rfind(':');
                if (!generated && colon != std::string::npos && colon > 0 && colon + 1 < location.size()) {
                    loc.file = location.substr(0, colon);
                    loc.line = location.substr(colon + 1);
                    break;
                }
            }
        }
        if (end >= stackTrace.size()) break;
    }
    // Without a location the method name stands in for the file, so that errors from different
    // methods still get different keys.
    if (loc.file == "unknown" && methodKnown) {
        loc.file = loc.method;
        loc.line = "0";
    }
    // Reached only when the trace gave no method either. "[Shop] no item" then gives the file
    // "Shop"; a closing bracket ahead of the opening one leaves it unknown.
    if (loc.file == "unknown" && !errorMessage.empty()) {
        const size_t a = errorMessage.find('[');
        const size_t b = errorMessage.find(']');
        if (a != std::string::npos && b != std::string::npos && a < b) loc.file = errorMessage.substr(a + 1, b - a - 1);
    }
    return loc;
}

void MySDKManager::ReportJsError(const std::string& errorMessage, const std::string& stackTrace,
                                 const std::string& source) {
    const ErrorLocation loc = ParseStackTrace(errorMessage, stackTrace);
    const std::string error = errorMessage.empty() ? "unknown" : errorMessage;
    // The key joins version, file, line and a hash of the message. The same message from the same
    // place is therefore one error, while a message with a changing number in it counts as a new
    // one each time.
    const std::string key = std::string(ERROR_KEY_PREFIX) + GetCurrentVersion() + "_" + loc.file + "_" + loc.line +
                            "_" + std::to_string(StringHash(error));
    ErrorListener& l = errorListener();
    // The set in memory is asked first, so an error that repeats in this run ends here without a
    // search of the preferences.
    if (!l.reportedThisSession.insert(key).second) return;
    if (engine::Preferences::HasKey(key)) return;
    // Keys are capped: past the cap, errors are still reported once per launch but no longer remembered.
    int stored = 0;
    for (const std::string& k : engine::Preferences::Keys())
        if (k.rfind(ERROR_KEY_PREFIX, 0) == 0 && k != LAST_ERROR_CLEANUP_VERSION_KEY) ++stored;
    if (stored < MAX_STORED_ERROR_KEYS) {
        // Stored before the report is sent, so a report that gets lost is not repeated in a later
        // run.
        engine::Preferences::SetInt(key, 1);
        engine::Preferences::Save();
    }
    // Listeners get the message as it came, even when empty, while the tracked item then says
    // "unknown".
    OnErrorReported().Raise(errorMessage);
    TrackItems("jsError", Quorvel::KVItems{{"file", loc.file},
                                           {"line", loc.line},
                                           {"error", error},
                                           {"msg", stackTrace.empty() ? source : stackTrace}});
}

void MySDKManager::RegisterErrorListener() {
    ErrorListener& l = errorListener();
    if (l.registered) return;
    l.registered = true;
    // Also true on the very first run, when no version is stored yet. The version is written after
    // the old keys are gone, so a clean-up that was cut short starts again next time.
    if (engine::Preferences::GetString(LAST_ERROR_CLEANUP_VERSION_KEY) != GetCurrentVersion()) {
        // Another version's report keys would only pile up: they go when the version changes.
        for (const std::string& k : engine::Preferences::Keys())
            if (k.rfind(ERROR_KEY_PREFIX, 0) == 0 && k != LAST_ERROR_CLEANUP_VERSION_KEY)
                engine::Preferences::DeleteKey(k);
        engine::Preferences::SetString(LAST_ERROR_CLEANUP_VERSION_KEY, GetCurrentVersion());
        engine::Preferences::Save();
    }
    if (l.subscription) engine::Log::Unsubscribe(l.subscription);
    l.subscription = engine::Log::Subscribe([](const engine::LogEntry& e) {
        if (e.level != engine::LogLevel::Error) return;
        ErrorListener& listener = errorListener();
        // Tested before the counting below, so log lines caused by a report use up none of the
        // window's places.
        if (listener.reporting) return;
        const float now = engine::Time::realtimeSinceStartup();
        // The windows do not slide: a new one opens with the first error after the old one has run
        // out, and the count starts again from there.
        if (now - listener.windowStart > ERROR_WINDOW_SECONDS) {
            listener.windowStart = now;
            listener.countInWindow = 0;
        }
        // Counted before the EGL filter, so graphics messages that are not reported take up places
        // in the window too.
        if (++listener.countInWindow > MAX_ERRORS_PER_WINDOW) return;
        const std::string& m = e.message;
        if (!m.empty() && (m.find("[EGL]") != std::string::npos || m.find("EGL_BAD") != std::string::npos)) return;
        // ReportJsError may itself log an error, which would come back into this listener; the
        // flag breaks that circle and is lowered again afterwards.
        listener.reporting = true;
        ReportJsError(m, e.context, "Error");
        listener.reporting = false;
    });
}

// The set of reported keys and the window are kept, so registering again in the same run does not
// report the same errors twice.
void MySDKManager::UnregisterErrorListener() {
    ErrorListener& l = errorListener();
    if (l.subscription) engine::Log::Unsubscribe(l.subscription);
    l.subscription = 0;
    l.registered = false;
}
