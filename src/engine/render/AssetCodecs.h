/*
 * Reads and writes shared mesh and texture fields as names looked up in NamedLibrary. The two
 * FieldCodec specialisations only add the word used in error messages; the work is done once in
 * NamedAssetCodec.
 */
#pragma once
// Designer fields that name meshes and textures: a registered or built-in name ("box", "white"), "" for none.

#include "engine/Fields.h"
#include "engine/render/AssetLibrary.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"

namespace engine {

template <class T> struct NamedAssetCodec {
    static void Read(const nlohmann::json& j, std::shared_ptr<T>& v, FieldContext& c, const char* kind) {
        // A value of the wrong type leaves v as it was, unlike an unknown name below, which clears
        // it.
        if (!j.is_string()) {
            c.Error(std::string("expected the name of a ") + kind);
            return;
        }
        std::string n = j.get<std::string>();
        if (n.empty()) {
            v.reset();
            return;
        }
        v = NamedLibrary<T>::Find(n);
        if (!v) c.Error(std::string(kind) + " \"" + n + "\" was not found");
    }
    // An unregistered asset is written under the weak name NameOf gives it, which Read resolves to
    // the same object only while that asset is alive.
    static nlohmann::json Write(const std::shared_ptr<T>& v) {
        return v ? nlohmann::json(NamedLibrary<T>::NameOf(v)) : nlohmann::json("");
    }
};

template <> struct FieldCodec<std::shared_ptr<Mesh>> {
    static void Read(const nlohmann::json& j, std::shared_ptr<Mesh>& v, FieldContext& c) {
        NamedAssetCodec<Mesh>::Read(j, v, c, "mesh");
    }
    static nlohmann::json Write(const std::shared_ptr<Mesh>& v, FieldContext&) {
        return NamedAssetCodec<Mesh>::Write(v);
    }
};

template <> struct FieldCodec<std::shared_ptr<Texture2D>> {
    static void Read(const nlohmann::json& j, std::shared_ptr<Texture2D>& v, FieldContext& c) {
        NamedAssetCodec<Texture2D>::Read(j, v, c, "texture");
    }
    static nlohmann::json Write(const std::shared_ptr<Texture2D>& v, FieldContext&) {
        return NamedAssetCodec<Texture2D>::Write(v);
    }
};

} // namespace engine
