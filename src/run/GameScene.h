#pragma once
// The playable game scene: the run controller with its runner, camera, chaser, menu stage, coin pool and
// character states, and the screen controller whose screens carry the player from the menu into runs and back.

namespace engine {
class GameObject;
}

class CharacterCamera;

// Builders of the game scene (the runner's window and headless game, the built-in player, tools).
class GameScene {
public:
    // The run scene: the track controller (the loaded city scenes' tracks drive the run), the runner from
    // templates/run/Runner (the selected character's model, its pickup parts and sounds), the run camera (the
    // scene's when there is one, else templates/run/RunCamera), the chaser, the menu stage, the coin pool, every
    // character state (templates/run/RunStates), the revive, the horizon, the screen controller under its interface
    // root and the run controller, plus what the movement modes need. When no city is loaded (tests, tools) a bare
    // ground keeps the runner up. Returns its root.
    static engine::GameObject* CreateRunScene();
    // The playable scene: the run scene with the run camera's follow presets, shake, wobble and culling.
    static engine::GameObject* BuildPlayable();
    // The run camera's shake, wobble, culling, far plane and the follow presets.
    static void AddCameraParts(CharacterCamera& camera);
    // The follow presets (normal, flying, spring, overdrive, tunnel, wall, bound) and blend speed.
    static void ApplyCameraPresets(CharacterCamera& camera);

    static constexpr const char* RunnerTemplate = "templates/run/Runner";
    static constexpr const char* ChaserTemplate = "templates/run/Chaser";
    static constexpr const char* MenuStageTemplate = "templates/menustage/TopMenuStage";
    static constexpr const char* CoinPoolTemplate = "templates/pickups/CoinPool";
    static constexpr const char* StatesTemplate = "templates/run/RunStates";
    static constexpr const char* CameraTemplate = "templates/run/RunCamera";
    static constexpr const char* BackdropTemplate = "templates/scenery/Backdrop";
};
