#pragma once
// Fetches the remote configuration once after sign-in and holds it; the defaults stand until it arrives.

#include <memory>
#include <string>

// The remote configuration, read from JSON by field name.
struct NewFireBase {
    int inter_delay = 0;  // milliseconds the game-over screen waits before its interstitial
    int button_delay = 0; // milliseconds before the game-over screen's confirm button appears
    int show_ad = 1;      // 0 switches banners and interstitials off
    std::string is_network = "1;2";
};

class TrackPoint {
public:
    static TrackPoint& Instance();
    static void ResetInstance();
    // Never null in practice; readers treat null as absent configuration.
    static std::shared_ptr<NewFireBase> firebaseData;

    // The facade's time-out for one fetch, seconds of real time.
    static constexpr float kFetchTimeOut = 8;
    static constexpr float kRetrySeconds = 0.2f;

    void GetFireBase();
    void HandleFirebaseFailure();
    static bool ShouldCheckNetwork();
    // Reads a configuration text; false (record unchanged) when it is no JSON object or a field has the wrong type.
    static bool Parse(const std::string& data, NewFireBase& out);

    int firebaseNum = 0; // 0 not fetched, 1 retrying, 2 finished
    int notGetFirebase = 0;
    bool fetching() const { return fetching_; }

private:
    void OnConfig(const std::string& data);
    void scheduleRetry();
    bool fetching_ = false;
    bool retrying_ = false;
    int generation_ = 0;
};
