/*
 * Finds interface templates by name, instantiates them, and builds the root and camera they are
 * shown with. RenderTemplatePreview joins the two: it takes the root from CreateUIRoot, changes
 * how its camera clears, and hangs the template under it through InstantiateUI. A missing template
 * is logged and comes back as null instead of stopping the caller.
 */
#include "widgets/UITemplates.h"

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/render/Camera.h"
#include "widgets/UICamera.h"
#include "widgets/UIRoot.h"

namespace widgets {

std::shared_ptr<engine::Template> LoadUITemplate(const std::string& name) {
    std::string underUi = "ui/" + name;
    if (engine::Resources::Exists(underUi)) return engine::Assets::LoadTemplate(underUi);
    if (engine::Resources::Exists(name)) return engine::Assets::LoadTemplate(name);
    engine::Log::Error("Interface template \"" + name + "\" was not found (looked for " + underUi + " and " + name +
                       " under " + engine::Resources::Root() + ")");
    return nullptr;
}

engine::GameObject* InstantiateUI(const std::string& name, engine::Transform* parent) {
    auto t = LoadUITemplate(name);
    return t ? engine::Instantiate(t, parent) : nullptr;
}

engine::GameObject* CreateUIRoot(const std::string& name) {
    int uiLayer = engine::LayerMask::NameToLayer("UI");
    engine::GameObject* root = engine::GameObject::Create(name);
    if (uiLayer >= 0) root->SetLayer(uiLayer);
    root->AddComponent<UIRoot>();
    engine::GameObject* camGo = engine::GameObject::Create("Camera", root->transform());
    if (uiLayer >= 0) camGo->SetLayer(uiLayer);
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 1;
    // The range reaches 10 units behind the camera as well as in front, so widgets at the camera's
    // own depth are drawn.
    cam->nearClipPlane = -10;
    cam->farClipPlane = 10;
    cam->clearFlags = engine::CameraClearFlags::Depth;
    // A mask has one bit per layer: layer 5 gives 32. Without a "UI" layer the mask is 0 and the
    // camera draws no layer.
    cam->cullingMask = uiLayer >= 0 ? (1u << uiLayer) : 0u;
    cam->depth = 10;
    camGo->AddComponent<UICamera>();
    return root;
}

engine::GameObject* RenderTemplatePreview(engine::Engine&, const std::string& templatePath) {
    engine::GameObject* root = CreateUIRoot("UI Preview");
    // Found by the child name CreateUIRoot gives; the two must stay the same, or the preview
    // silently keeps the depth-only clear.
    if (engine::Transform* camT = root->transform()->Find("Camera")) {
        if (auto* cam = camT->GetComponent<engine::Camera>()) {
            cam->clearFlags = engine::CameraClearFlags::SolidColor;
            cam->backgroundColor = engine::Color(0.16f, 0.18f, 0.22f, 1);
        }
    }
    if (!InstantiateUI(templatePath, root->transform()))
        engine::Log::Error("--render-ui: nothing to show for \"" + templatePath + "\"");
    return root;
}

} // namespace widgets
