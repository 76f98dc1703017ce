#pragma once
// The desktop stand-in of the phone's services library: it takes the same Java calls and posts the same JSON
// callback messages, in a later frame. Adverts run on its own clock; in the window they are drawn as a
// full-screen simulated advert with a countdown and a close button. Every answer can be scripted for tests.

#include "services/JavaBridge.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvel {

// Text records in order, on kept storage: past the limit the oldest go. Records are written in place, so taking
// one reaches the heap only when the text outgrows what was set aside.
class RecordLog {
public:
    RecordLog(size_t maxRecords, size_t reserveBytes);
    // Starts a record: append its text to the returned string, which is only valid until the next Begin.
    std::string& Begin();
    size_t size() const { return starts_.size() - dropped_; }
    std::string_view operator[](size_t i) const;
    std::vector<std::string> ToVector() const;
    void Clear();

private:
    std::string text_;
    std::vector<size_t> starts_; // where each record begins in text_; the first dropped_ are gone
    size_t max_, dropped_ = 0;
};

class DesktopServicesLibrary : public JavaRuntime {
public:
    static constexpr const char* kReceiver = "(unsdk_callback)";
    static constexpr const char* kDataFile = "desktop_services.json";
    static constexpr const char* kTrackingFile = "desktop_services_tracking.log";
    static constexpr size_t kMaxTrackingFileBytes = 1u << 20;
    static constexpr size_t kMaxRecords = 2000; // calls and payloads kept in memory

    enum class AdScript {
        Normal,     // shows, pays after its length and closes
        FailToShow, // answers "onAdFailed" and shows nothing
        CloseEarly, // shows and is closed before the reward
        RewardTwice,
        NoAnswer,
    };
    struct Script {
        bool videoReady = true, intersReady = true;
        AdScript video = AdScript::Normal;
        AdScript interstitial = AdScript::Normal;
        float videoSeconds = 5; // the advert's own length, unscaled seconds
        float interstitialSeconds = 1.5f;
        float closeEarlyAfter = 1;
        bool loginFails = false, loginNoAnswer = false;
        bool remoteConfigNoAnswer = false;
        float remoteConfigDelay = 0; // seconds before the answer
        std::string remoteConfig = R"({"inter_delay":0,"button_delay":0,"show_ad":1,"is_network":"1;2"})";
        std::set<std::string, std::less<>> javaErrors; // methods that raise a Java error
    };

    struct OpenAd {
        std::string type; // "reward" or "inters"
        std::string scene;
        double shownAt = 0, endsAt = 0;
        bool rewarded = false;
        double secondsLeft(double now) const { return endsAt > now ? endsAt - now : 0; }
    };

    static DesktopServicesLibrary& Instance();
    static bool HasInstance();
    // Forgets the scripted answers and the records of calls (the files in the data folder stay).
    static void ResetInstance();

    Script& script() { return script_; }
    JavaValue Call(Object target, std::string_view method, JavaArgs args, bool isStatic) override;

    // Moves the stand-in's clock on; adverts pay and close when their time comes.
    void Tick(double unscaledSeconds);
    double now() const { return now_; }
    const std::optional<OpenAd>& openAd() const { return open_; }
    // The player's close button: an advert closed before its end pays nothing.
    void CloseAdvert();
    // The player left the app and came back.
    void SimulateLeaveAndReturn();

    // Every call taken, as "method(arg, arg)" with secret arguments left out (a copy).
    std::vector<std::string> calls() const { return calls_.ToVector(); }
    int CountCalls(std::string_view method) const;
    // The tracking payloads sent, one JSON text each, in order (a copy). Each is also appended to the tracking
    // file: on the writer thread when background writes are on (their Flush writes what is still queued).
    std::vector<std::string> trackingLog() const { return tracking_.ToVector(); }
    std::string stableUserId();

    ~DesktopServicesLibrary() override;

private:
    DesktopServicesLibrary();
    void post(const std::string& method, const std::string& text);
    void postAd(const std::string& type, const std::string& event, const std::string& scene);
    void startAd(const std::string& type, const std::string& scene, AdScript how, float seconds);
    void finishAd(bool closedByPlayer);
    std::string snapshotAnswer(const std::string& type, int code, const std::string& data);
    void load();
    void save();
    void OnGUI();

    Script script_;
    double now_ = 0;
    std::optional<OpenAd> open_;
    std::string scratch_; // an argument's text form
    AdScript openScript_ = AdScript::Normal;
    struct Pending {
        double at;
        std::string method, text;
    };
    std::vector<Pending> delayed_;
    RecordLog calls_{kMaxRecords, 64 * 1024}, tracking_{kMaxRecords, 64 * 1024};
    // Kept in the data file: the local player, the saved snapshot and the best score per leaderboard.
    std::string userId_, snapshot_;
    bool hasSnapshot_ = false;
    std::vector<std::pair<std::string, int64_t>> scores_;
    bool gamesSignedIn_ = false;
    bool loaded_ = false;
    int guiHandler_ = 0;
};

} // namespace Quorvel
