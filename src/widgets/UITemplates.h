#pragma once
// Screens as data: interface templates under assets/ui/ loaded by name, interface roots, and a preview of one
// template alone (runner --render-ui TEMPLATE).

#include <memory>
#include <string>

namespace engine {
class Engine;
class GameObject;
class Template;
class Transform;
} // namespace engine

namespace widgets {

// An interface template by name: "ui/<name>" first, then the name as a resource path. Null (logged) when missing.
std::shared_ptr<engine::Template> LoadUITemplate(const std::string& name);
// Builds the template under parent; null (logged) when it is missing.
engine::GameObject* InstantiateUI(const std::string& name, engine::Transform* parent);

// A root of an interface: UIRoot (1280 units high, 720 wide) on the "UI" layer, with a child "Camera" holding the
// UICamera and an orthographic engine camera (size 1, culling the UI layer, clearing nothing).
engine::GameObject* CreateUIRoot(const std::string& name = "UI Root");

// Builds a root with a camera that clears to a plain background, and the template under it; returns the root.
// The template may be a resource path or a name under ui/ ("samples/Showcase").
engine::GameObject* RenderTemplatePreview(engine::Engine& eng, const std::string& templatePath);

} // namespace widgets
