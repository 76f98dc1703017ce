#pragma once
// Lays the track ahead of the runner from weighted pieces of the current city and sub-scene: forced chests,
// sub-scene transitions, the tutorial piece, jetpack stretches; retires pieces far behind; changes the music when a
// new sub-scene comes into view; answers the city queries.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/KeptTextSet.h"
#include "world/TrackPiece.h"
#include "world/TrackPieceController.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
}
class Character;
class City;
class SubScene;
class Track;

// The scene's track generator (TrackController::Instance).
class TrackController : public engine::Behaviour {
public:
    TrackController();
    ~TrackController() override;

    // The controller of the loaded scenes, found on first use and cached; null when none exists.
    static TrackController* Instance();

    // --- fields, in the order of the design ---
    // Registered tracks by city name, in registration order.
    std::vector<std::pair<std::string, engine::Ref<Track>>> trackDict;
    engine::Ref<Track> currentTrack;
    // The laid pieces, in laying order.
    std::vector<engine::Ref<TrackPiece>> activeTrackPieces;
    std::vector<engine::Ref<TrackPiece>> trackPiecesForDeactivation;
    // Track z at which the next chest piece is forced.
    std::vector<int> chestZ{3500, 11000, 25000, 48000, 110000};
    bool firstTrackPiece = true;
    int nextChestIndex = 0;
    float lastSubsceneZ = 0;
    float trackPieceZ = 0;
    float lastFlypackSpawnZ = 0;
    bool willChangeMainMusic = false;
    TrackPieceController trackPieces{this};
    // Order of the city the next city change goes to; nothing in the game writes it.
    int nextTrackOrder = 0;
    int forceNextCityOrder = 0;
    // The player's level, taken at restart.
    int taskSet = 0;

    // Raised when a jetpack-landing piece is laid, with its z (the jetpack places its landing pickups there).
    engine::Event<float> OnJetpackLandingLaid;
    // Raised for every piece laid, after it was placed.
    engine::Event<TrackPiece*> OnPieceLaid;

    // The city started in when it is registered (a setting or the command line); empty: the city of order 0.
    static void SetStartCityName(std::string cityName);
    static const std::string& StartCityName();

    // --- registry ---
    void AddTrack(const std::string& city, Track* track);
    void RemoveTrack(const std::string& city);
    void RemoveTrack(Track* track);
    Track* FindTrack(const std::string& city) const;
    // Lanes of the current track (3 without one).
    int NumberOfTracks();
    bool IsRunningOnTutorialTrack() const { return isRunningOnTutorialTrack_; }
    void SetIsRunningOnTutorialTrack(bool on) { isRunningOnTutorialTrack_ = on; }
    void SetLastFlypackSpawnZ(float z) { lastFlypackSpawnZ = z; }
    SubScene* GetCurrentSubScene();
    City* GetCurrentCity();
    // Lane coordinate of a lane, and the world position of a lane coordinate x at run distance z. Without a track
    // the default layout is used: three lanes 20 apart, lane 1 at x = 0, at height 0.
    float GetTrackX(int trackIndex);
    engine::Vector3 GetPosition(float x, float z);

    // --- laying ---
    // At the start of every run, before the first laying.
    void Restart();
    // Keeps the track laid aheadDistance beyond characterZ (every frame while running or flying).
    void LayTrackPieces(float characterZ);
    // Starts the new sub-scene's music once the runner is 360 units before its first piece.
    void ChangeBackgroundMusic(float characterZ);
    // Lays jetpack pieces over flyLength and a landing piece after them; the distance to the landing piece.
    float LayJetpackPieces(float characterZ, float flyLength);
    // Hides every marked obstacle of the laid pieces that begins before characterZ + removeDistance.
    void LayEmptyPieces(float characterZ, float removeDistance);
    // Back to the menu: pending layings stop and every laid piece's objects are switched off.
    void DeactivateTrackPieces();
    // Lays one given piece at the end of the track.
    void LayTrackPiece(TrackPiece* piece);
    void LayTransitionPieces(float characterZ);
    void LayTransitionEndPeice();
    // True while the jetpack may spawn (not just before a forced chest, and where the sub-scene allows it).
    bool AllowFlypack();

    // --- checkpoints ---
    float GetLastCheckPoint(float characterZ);
    std::optional<TrackPiece::TrackCheckPoint> GetNextCheckPoint(float characterZ);
    // Puts the runner 250 units beyond the start of the next piece (after a city change).
    void SetCharacterPosition(Character* character);

    // --- cities ---
    // The track a run starts in: the debug city, the named start city, else the city the player has reached
    // (CurrentCityOrder), else the city of order 0. Null when none is registered.
    Track* StartTrack();
    // The order of the city unlocked last at the player's level (0 <= lockedTaskSet <= level); 0 without one.
    int CurrentCityOrder() const;
    void SetStartCity();
    void ChangeToNextCity(bool isContinue);
    void ChangeCity(Track* track, bool isContinue);
    void ChangeSubscene(int subId);
    // The city of the first registered track whose order is order; null when none.
    City* GetCity(int order);
    // The order of the first city whose lock level equals taskSet; -1 if none.
    int CurrentTaskSetChange(int taskSet) const;
    // The next city to unlock above taskSet (else the one with the largest lock level).
    City* NextTaskSetWithUnlockCity(int taskSet) const;
    // The most recently unlocked city at taskSet (negative lock levels skipped).
    City* LastTaskSetWithUnlockCity(int taskSet) const;

    // The population pass of a laid piece: randomisers choose, objects are switched on four per frame.
    engine::Routine PerformRecursiveRandomizer(engine::GameObject* parent, bool sortSpawnUpgrades);

    void describe(engine::Fields& f) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static engine::Ref<TrackController>& cached();
    void LayTracksUpTo(float characterZ, float trackAheadDistance, bool isJetpack, bool isTransition);
    TrackPiece* OrdinaryPiece();
    TrackPiece* NextListPiece(TrackPieceType type, int& index);
    engine::Routine LayTrackPieceAsync(engine::Ref<TrackPiece> piece);
    void CleanupTrackPieces(float characterZ);
    void StopLaying();
    void ApplyCity(Track* track);
    bool IsLaid(const TrackPiece* piece) const;
    // Logs a data problem once per kind and sub-scene.
    void WarnOnce(std::string_view key, std::string_view message);
    // The same for a warning that may come up while laying: key(text) and, only the first time, message(text)
    // write into kept storage, so a warning mid-run reaches no heap.
    template <class K, class M> void WarnOnceBy(K key, M message) {
        warnKey_.clear();
        key(warnKey_);
        if (warned_.Contains(warnKey_)) return;
        warnText_.clear();
        message(warnText_);
        WarnOnce(warnKey_, warnText_);
    }

    Track* LaneTrack();

    bool isRunningOnTutorialTrack_ = false;
    engine::Ref<Track> fallbackTrack_;
    std::vector<engine::RoutineHandle> laying_;
    KeptTextSet warned_;
    std::string warnKey_, warnText_;
};
