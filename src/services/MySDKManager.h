#pragma once
// The game's services manager: starts the services layer, asks it for adverts, tracking and vibration, turns the
// player leaving and coming back into a pause, and reports the game's logged errors.

#include "engine/Event.h"
#include "services/QuorvelRecords.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>

// The entries of an analytics event as the game's screens pass them, values as text.
using KVItems = std::map<std::string, std::string>;

// Static access only.
class MySDKManager {
public:
    using VideoCallback = std::function<void()>;
    // A channel that stands in for the services layer's videos (tests of callers): asked with the placement, it
    // answers later through one of the callbacks; false when no video is ready.
    using VideoChannel =
        std::function<bool(const std::string& placement, VideoCallback onSuccess, VideoCallback onFailure)>;

    static constexpr const char* kAdNotReady = "Ad not ready. Please try later";
    static constexpr float kNoticeSeconds = 1.5f;
    static constexpr float c_VibrateCooldown = 0.15f;
    static constexpr float ERROR_WINDOW_SECONDS = 5.0f;
    static constexpr int MAX_ERRORS_PER_WINDOW = 10;
    // At most this many error-report keys stay in the preferences.
    static constexpr int MAX_STORED_ERROR_KEYS = 100;
    static constexpr const char* LAST_ERROR_CLEANUP_VERSION_KEY = "JsErr_LastCleanupVersion";
    static constexpr const char* ERROR_KEY_PREFIX = "JsErr_";

    // Sets the services layer up, then signs in; the remote configuration is fetched after sign-in.
    static void SDKInitialize();
    // The player left the app and came back: a run in progress pauses, then an interstitial is tried.
    static void OnInOutCallback(const std::string& ext);
    static void ShowInters(const std::string& sceneName);
    static void ShowBanner();
    static void HideBanner();
    // Shows a rewarded video when one is ready; otherwise the notice "Ad not ready. Please try later" and
    // onFailure at once. Exactly one of the callbacks runs, once, for every request that gets an answer.
    static void ShowVideo(const std::string& placement, VideoCallback onSuccess, VideoCallback onFailure);

    // "Load" with "load_start" = 1.
    static void TrackLoadStart();
    // First call only: records the version (clearing the error keys of other versions) and reports the log's
    // errors, at most 10 in any 5 seconds, each key once.
    static void RegisterErrorListener();
    static void UnregisterErrorListener();
    // "FirstFrame" with "frame" = 1.
    static void TrackFirstFrame();
    // "Load" with "load_end" = 1 and "load_time" = the load time in whole milliseconds.
    static void TrackLoadEnd(float seconds);
    // The application version recorded by RegisterErrorListener.
    static constexpr const char* ApplicationVersion = "1.0.0";
    static std::string GetCurrentVersion() { return ApplicationVersion; }
    // The errors reported by the error listener.
    static engine::Event<const std::string&>& OnErrorReported();
    static void ReportJsError(const std::string& errorMessage, const std::string& stackTrace,
                              const std::string& source);
    // "jsError" key parts of a stack trace: file, line and method.
    struct ErrorLocation {
        std::string file = "unknown", line = "0", method = "unknown";
    };
    static ErrorLocation ParseStackTrace(const std::string& errorMessage, const std::string& stackTrace);
    static std::string CleanMethodName(const std::string& name);
    static int32_t StringHash(const std::string& s);

    static void Track(const std::string& eventName, const KVItems& entries);
    // The same from borrowed texts (of a key given twice the first counts, as in a KVItems).
    static void Track(std::string_view eventName, std::initializer_list<Quorvel::KVText> entries);
    // A bag with typed values (numbers stay numbers on the platform).
    static void TrackItems(const std::string& eventName, const Quorvel::KVItems& items);
    static void TrackValue(const std::string& eventName, const std::string& key, Quorvel::KVValue value);
    // Adds "game_action" = action and sends the event "Game".
    static void TrackGameEvent(const std::string& action, KVItems entries = {});
    // The same from borrowed texts, as a run's start sends it: no copies on the way (of a key given twice the
    // first counts, as in a KVItems).
    static void TrackGameEvent(std::string_view action, std::initializer_list<Quorvel::KVText> entries);
    // The length as decimal text ("50", "200"); only while the player's vibration setting is on.
    static void PhoneVibrate(std::string_view milliseconds);
    // At most one vibration of "50" ms every 0.15 s of unscaled time.
    static void PhoneVibrateWithCooldown();

    // Tests of callers: answer videos through this channel instead of the services layer (null: the layer).
    static void SetVideoChannel(VideoChannel channel);
    // Every event sent, every vibration asked for and every notice shown, for the developer tools and tests.
    static engine::Event<const std::string&, const KVItems&>& OnTracked();
    static engine::Event<const std::string&>& OnVibrated();
    static engine::Event<const std::string&>& OnNotice();
};
