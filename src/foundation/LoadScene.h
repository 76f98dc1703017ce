#pragma once
// The loading screen of the first scene: adds the shared scene and the city scenes, activates the cities one at a
// time while it fills its bar, raises the finished flag and removes itself.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Scene.h"

#include <memory>
#include <string>
#include <vector>

namespace widgets {
class UILabel;
class UIProgressBar;
class UITexture;
} // namespace widgets

class LoadScene : public engine::Behaviour {
public:
    // The shared scene loaded before the cities.
    static inline const std::string MergeScene = "Merge";

    // Every scene is loaded and activated; set once per run.
    static inline bool finished = false;

    // ---- designer fields ----
    engine::Ref<widgets::UILabel> loadingLbl;
    engine::Ref<widgets::UIProgressBar> slider;
    engine::Ref<widgets::UITexture> background;

    // ---- state ----
    std::shared_ptr<engine::AsyncOperation> ao;
    std::vector<std::shared_ptr<engine::AsyncOperation>> aoList;

    void describe(engine::Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;

    // The bar's value (0 without a bar).
    float progress() const;
    engine::Routine LoadSceneAsync();

private:
    void setProgress(float value);
};
