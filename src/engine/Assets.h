#pragma once
// Typed designer data: templates (object trees), data assets (one registered type's fields), by resource path.

#include "engine/Math.h"
#include "engine/Object.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Fields;
class GameObject;
class Transform;

// A data asset: the designer-set fields of one registered type, loaded from assets/data/...json.
class DataAsset : public Object {
public:
    virtual void describe(Fields&) {}
    // Called once after the fields are read.
    virtual void OnLoaded() {}
    std::string assetPath;
    std::string name;
};

// An object tree loaded from assets/templates/...json (or made from JSON in code and tests).
class Template {
public:
    Template(nlohmann::json root, std::string source) : root(std::move(root)), source(std::move(source)) {}
    nlohmann::json root;
    std::string source; // file or label used in error messages
    std::string path;   // resource path, when loaded from the resources
    std::string name() const;
};

class Assets {
public:
    // Cached by lowercase path; missing or unreadable files log and give null.
    static std::shared_ptr<Template> LoadTemplate(std::string_view path);
    static std::shared_ptr<DataAsset> LoadData(std::string_view path);
    template <class T> static std::shared_ptr<T> Load(std::string_view path) {
        return std::dynamic_pointer_cast<T>(LoadData(path));
    }
    // Reads a data asset from JSON ({"type": ..., fields...}); null and a located error when bad.
    static std::shared_ptr<DataAsset> DataFromJson(const nlohmann::json& j, const std::string& source);
    // Writes a data asset's fields back as JSON, for tools.
    static nlohmann::json DataToJson(DataAsset& asset);
    // Drops the cached templates that nothing else holds (a scene's pieces once it is built); a later load of
    // one reads its file again. Returns how many went.
    static int ForgetUnheldTemplates();
    static void ClearCache();
};

// Builds the template's tree and runs Awake for what is active.
GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
GameObject* Instantiate(const Template& t, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
GameObject* Instantiate(const std::shared_ptr<Template>& t, Transform* parent = nullptr);
GameObject* Instantiate(const std::shared_ptr<Template>& t, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
// Copies a live object tree through its components' fields; references inside the tree point into the copy.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(GameObject* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

// Writes a live object tree in the template form.
nlohmann::json SaveTemplate(GameObject* root);

} // namespace engine
