#include "run/TopMenuScenery.h"

#include "engine/Assets.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "run/Game.h"
#include "world/City.h"
#include "world/Track.h"
#include "world/TrackController.h"

ENGINE_REGISTER_COMPONENT(TopMenuScenery);

void TopMenuScenery::Prop::describe(engine::Fields& f) {
    f("path", path)("position", position)("rotation", rotation);
}

void TopMenuScenery::describe(engine::Fields& f) {
    f("sceneryFormat", sceneryFormat)("pieceLength", pieceLength)("startZ", startZ)("pieces", pieces);
    f("props", props);
}

void TopMenuScenery::Start() {
    Game* game = Game::Instance();
    if (game) topMenu_ = game->IsInTopMenu.OnChange.Subscribe([this](bool on) { OnTopMenu(on); });
    OnTopMenu(!game || game->IsInTopMenu.Value());
}

void TopMenuScenery::OnDestroy() {
    topMenu_.Disconnect();
}

void TopMenuScenery::OnTopMenu(bool inTopMenu) {
    if (!inTopMenu) {
        // The run lays its own track over the same ground.
        Show(false);
        return;
    }
    TrackController* track = TrackController::Instance();
    Track* start = track ? track->StartTrack() : nullptr;
    Build(start ? start->GetCity() : nullptr);
}

void TopMenuScenery::Build(const City* city) {
    const std::string name = city ? city->sceneName : std::string();
    if (stretch_ && name == shownCity_) {
        Show(true);
        return;
    }
    if (stretch_) engine::DestroyImmediate(stretch_.get());
    stretch_.reset();
    shownCity_ = name;
    if (name.empty()) return;

    engine::GameObject* root = engine::GameObject::Create("MenuStretch", transform());
    stretch_ = root;
    std::string path = sceneryFormat;
    if (size_t at = path.find("{0}"); at != std::string::npos) path.replace(at, 3, name);
    if (!engine::Resources::Exists(path)) {
        engine::Log::Warning("The menu stage has no scenery " + path + " for " + name + ".", gameObject());
    } else {
        auto piece = engine::Assets::LoadTemplate(path);
        for (int i = 0; i < pieces; ++i)
            if (engine::GameObject* go = engine::Instantiate(piece, root->transform()))
                go->transform()->SetLocalPosition({0, 0, startZ + pieceLength * static_cast<float>(i)});
    }
    for (const Prop& p : props) {
        auto t = engine::Assets::LoadTemplate(p.path);
        if (!t) continue;
        if (engine::GameObject* go = engine::Instantiate(t, root->transform())) {
            go->transform()->SetLocalPosition(p.position);
            go->transform()->SetLocalRotation(engine::Quaternion::Euler(p.rotation.x, p.rotation.y, p.rotation.z));
        }
    }
}

void TopMenuScenery::Show(bool on) {
    if (stretch_ && stretch_->activeSelf() != on) stretch_->SetActive(on);
}
