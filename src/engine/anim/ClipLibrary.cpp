/*
 * Keeps a process-wide table of animation clips keyed by name and fills it from code or JSON. Both
 * Create and the JSON loader register through Add, which refuses null or nameless clips. Lookups
 * hand out shared pointers, so an entry can be erased while others still hold its clip.
 */
#include "engine/anim/ClipLibrary.h"

#include "engine/Log.h"
#include "engine/Resources.h"

#include <map>

namespace engine {

namespace {
// Built on first use, so registration works even during static initialisation. The transparent
// std::less<> lets find take a string_view without making a string.
std::map<std::string, std::shared_ptr<AnimationClip>, std::less<>>& clips() {
    static std::map<std::string, std::shared_ptr<AnimationClip>, std::less<>> c;
    return c;
}
} // namespace

std::shared_ptr<AnimationClip> ClipLibrary::Create(std::string name, WrapMode wrapMode) {
    auto clip = std::make_shared<AnimationClip>(std::move(name));
    clip->wrapMode = wrapMode;
    // A refused name still yields a usable clip, though an unregistered one, so callers need no
    // null check.
    if (!Add(clip)) return std::make_shared<AnimationClip>();
    return clip;
}

bool ClipLibrary::Add(std::shared_ptr<AnimationClip> clip) {
    if (!clip || clip->name.empty()) {
        Log::Warning("ClipLibrary: a clip needs a name to be registered");
        return false;
    }
    // The name is copied in as the key before the assignment empties the pointer. Renaming a clip
    // later does not move its entry.
    clips()[clip->name] = std::move(clip);
    return true;
}

std::shared_ptr<AnimationClip> ClipLibrary::Find(std::string_view name) {
    auto& c = clips();
    auto it = c.find(name);
    return it == c.end() ? nullptr : it->second;
}

std::shared_ptr<AnimationClip> ClipLibrary::Get(std::string_view name) {
    auto clip = Find(name);
    if (!clip) Log::Warning("ClipLibrary: no clip named \"" + std::string(name) + "\"");
    return clip;
}

bool ClipLibrary::Remove(std::string_view name) {
    auto& c = clips();
    auto it = c.find(name);
    if (it == c.end()) return false;
    c.erase(it);
    return true;
}

void ClipLibrary::Clear() {
    clips().clear();
}

std::vector<std::string> ClipLibrary::Names() {
    std::vector<std::string> out;
    for (auto& [name, clip] : clips())
        out.push_back(name);
    return out;
}

int ClipLibrary::LoadJson(const nlohmann::json& j, const std::string& source) {
    FieldContext ctx;
    ctx.file = source;
    const nlohmann::json* list = &j;
    // An object without "clips" is read as a single clip.
    if (j.is_object() && j.contains("clips")) {
        list = &j["clips"];
        ctx.path.push_back("clips");
    }
    int added = 0;
    auto one = [&](const nlohmann::json& cj) {
        auto clip = AnimationClip::FromJson(cj, ctx);
        if (!clip) return;
        if (clip->name.empty()) {
            ctx.Error("a clip needs a \"name\"");
            return;
        }
        // Counts registrations, not distinct names: two clips both called "run" add 2 but leave
        // one entry, the later.
        if (Add(clip)) ++added;
    };
    if (list->is_array()) {
        for (size_t i = 0; i < list->size(); ++i) {
            FieldContext::Scope s(ctx, std::to_string(i));
            one((*list)[i]);
        }
    } else if (list->is_object()) {
        one(*list);
    } else {
        ctx.Error("expected a clip or a list of clips");
    }
    return added;
}

int ClipLibrary::LoadResource(std::string_view path) {
    auto j = Resources::LoadJson(path);
    if (!j) return 0;
    return LoadJson(*j, Resources::Find(path).value_or(std::string(path)));
}

} // namespace engine
