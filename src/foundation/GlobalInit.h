#pragma once
// The component that starts the application: services, display, language, data tables, layers, the first-install
// state of the profile and its daily counters; it then waits for the loading screen and reports the load time.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "foundation/Strings.h"

#include <string>
#include <vector>

// Sits on an object of the first scene, which it keeps across every later scene load.
class GlobalInit : public engine::Behaviour {
public:
    static inline const std::string English = "english";
    static inline const std::string ChineseSimplified = "chinese";
    static inline const std::string ChineseTraditional = "chinese_traditional";
    static inline const std::string Japanese = "japanese";
    // The first scene, holding this object and the loading screen.
    static inline const std::string FirstScene = "Start";

    // ---- designer fields ----
    // Debug loading: only cityScenename is loaded (and the track starts there).
    bool debug = false;
    std::string cityScenename;
    // The city scenes loaded at start-up, in this order.
    std::vector<std::string> citiesScenename;
    Strings::DocumentFormat documentFormat = Strings::DocumentFormat::TXT;

    // The real time since application start when the creation step began to load (after the services, the frame
    // rate, the orientation and the persistence were set).
    float loadStartTime = 0;

    // The first start-up object created.
    static GlobalInit* Instance();

    // The entry of the application: makes the clips and models that scene files name known, then loads the
    // first scene.
    // False (logged) when the scene could not be loaded.
    static bool Boot(const std::string& firstScene = FirstScene);
    // The sound catalogues, which templates name clips from.
    static void LoadClipCatalogues();

    // Raised with the name of each step of the creation step as it begins, for tools and tests.
    static engine::Event<const std::string&>& OnStep();

    void describe(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Writes the device's language to the log and answers the language to load.
    std::string SelectLanguage();
    engine::Routine WaitForLoadingCompleteAndReport();

private:
    void settleFirstInstall();
    void updateDailyCounters();
};
