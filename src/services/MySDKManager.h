#pragma once
// The game's services manager: analytics events, vibration and rewarded videos.

#include "engine/Event.h"

#include <functional>
#include <map>
#include <string>

// The entries of an analytics event, values as text.
using KVItems = std::map<std::string, std::string>;

// Static access only.
class MySDKManager {
public:
    using VideoCallback = std::function<void()>;
    // The channel that shows rewarded videos: asked with the placement, answers later through one of the callbacks.
    // Returns false when no video is ready.
    using VideoChannel =
        std::function<bool(const std::string& placement, VideoCallback onSuccess, VideoCallback onFailure)>;

    // Starts the publisher's services layer and returns at once (this build has none: nothing to start).
    static void SDKInitialize();
    // "Load" with "load_start" = 1.
    static void TrackLoadStart();
    // First call only: remembers the application version under "JsErr_LastCleanupVersion" and forwards the
    // log's errors to the services layer, at most 10 in any 5 seconds.
    static void RegisterErrorListener();
    // "FirstFrame" with "frame" = 1.
    static void TrackFirstFrame();
    // "Load" with "load_end" = 1 and "load_time" = the load time in whole milliseconds.
    static void TrackLoadEnd(float seconds);
    // The application version recorded by RegisterErrorListener.
    static constexpr const char* ApplicationVersion = "1.0.0";
    // The errors forwarded by the error listener.
    static engine::Event<const std::string&>& OnErrorReported();

    static void Track(const std::string& eventName, const KVItems& entries);
    // Adds "game_action" = action and sends the event "Game".
    static void TrackGameEvent(const std::string& action, KVItems entries = {});
    // The length as decimal text ("50", "200").
    static void PhoneVibrate(const std::string& milliseconds);
    // At most one vibration of "50" ms every 0.15 s of unscaled time.
    static void PhoneVibrateWithCooldown();
    // Shows a rewarded video when one is ready; otherwise the notice "Ad not ready. Please try later" and
    // onFailure at once.
    static void ShowVideo(const std::string& placement, VideoCallback onSuccess, VideoCallback onFailure);
    // The banner advert under the in-run screens (this build has no advert layer: only the wish is kept).
    static void ShowBanner();
    static void HideBanner();
    static bool isBannerShown();

    // The rewarded-video channel in use (none: no video is ever ready).
    static void SetVideoChannel(VideoChannel channel);
    // Every event sent and every vibration asked for, for the developer tools and tests.
    static engine::Event<const std::string&, const KVItems&>& OnTracked();
    static engine::Event<const std::string&>& OnVibrated();
    static engine::Event<const std::string&>& OnNotice();
};
