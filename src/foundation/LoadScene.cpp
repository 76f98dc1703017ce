/*
 * Runs the start-up loading as one coroutine begun in Start: the shared scene first, then the
 * cities, with the bar following along. The city operations are held back on creation and released
 * in list order, and finished is raised only after the last is done.
 */
#include "foundation/LoadScene.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "foundation/ApplicationRun.h"
#include "foundation/GlobalInit.h"
#include "foundation/LanguageKey.h"
#include "foundation/Strings.h"
#include "widgets/UILabel.h"
#include "widgets/UIProgressBar.h"
#include "widgets/UITexture.h"

ENGINE_REGISTER_COMPONENT(LoadScene);

namespace {
// The flag is static and outlives the component, so each new run has to lower it again.
[[maybe_unused]] const bool kReset = (ApplicationRun::OnNewRun([] { LoadScene::finished = false; }), true);
} // namespace

void LoadScene::describe(engine::Fields& f) {
    f("loadingLbl", loadingLbl)("slider", slider)("background", background);
}

void LoadScene::Awake() {
    setProgress(0);
}

void LoadScene::OnEnable() {
    if (loadingLbl) loadingLbl->SetText(Strings::Get(LanguageKey::START_APP_LOADING));
}

void LoadScene::Start() {
    StartRoutine(LoadSceneAsync());
}

float LoadScene::progress() const {
    return slider ? slider->value() : 0.0f;
}

void LoadScene::setProgress(float value) {
    if (slider) slider->SetValue(value);
}

engine::Routine LoadScene::LoadSceneAsync() {
    GlobalInit* init = GlobalInit::Instance();
    const bool debug = init && init->debug;
    engine::SceneManager::LoadScene(MergeScene, engine::LoadSceneMode::Additive);
    setProgress(debug ? 0.35f : 0.25f);
    co_await engine::NextFrame{};

    std::vector<std::string> names;
    // Debug loads one city instead of the list; without a GlobalInit the list stays empty and the
    // city loop is skipped.
    if (init) names = debug ? std::vector<std::string>{init->cityScenename} : init->citiesScenename;
    aoList.clear();
    for (const std::string& name : names) {
        auto op = engine::SceneManager::LoadSceneAsync(name, engine::LoadSceneMode::Additive);
        op->allowSceneActivation = false;
        aoList.push_back(std::move(op));
    }
    const float start = progress();
    const float remain = 1 - start;
    const size_t n = aoList.size();
    size_t i = 0;

    if (n > 0) {
        // Only one city may activate at a time; the next is released when the previous is done.
        aoList[0]->allowSceneActivation = true;
        for (;;) {
            // Skips finished cities, so i is both the first unfinished index and the number done.
            while (i < n && aoList[i]->isDone())
                ++i;
            if (i == n) break;
            ao = aoList[i];
            ao->allowSceneActivation = true;
            // Releasing may complete the operation at once; then the next city follows without
            // waiting a frame.
            if (ao->isDone()) continue;
            // Each city gets an equal share of the remaining bar: with start 0.25, three cities,
            // one done and the second at 0.5, the bar shows 0.25 + 0.75 * 1.5 / 3 = 0.625.
            setProgress(start + remain * (ao->progress() + static_cast<float>(i)) / static_cast<float>(n));
            co_await engine::NextFrame{};
        }
    }
    setProgress(1);
    finished = true;
    co_await engine::NextFrame{};

    if (background) background->SetMainTexture(nullptr);
    engine::Destroy(gameObject());
}
