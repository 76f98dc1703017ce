/*
 * Maps names to entries holding a clip, a recipe, or both once the recipe's clip has been asked
 * for. Find turns a recipe into a deferred clip on first demand and keeps it, so later lookups
 * share the same one. Catalogues are parsed from JSON and fed entry by entry to RegisterRecipe.
 * The field codec at the end writes a clip as its name or, failing that, its instance id, and
 * reads both forms back.
 */
#include "engine/audio/AudioClipLibrary.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/audio/Synth.h"

#include <nlohmann/json.hpp>

#include <map>
#include <set>

namespace engine {

namespace {

// A recipe without a clip has not been asked for yet. The recipe stays after its clip is made,
// because FindRecipe still serves it.
struct Entry {
    std::shared_ptr<AudioClip> clip;
    std::unique_ptr<SynthRecipe> recipe;
};

// The transparent comparison lets lookup search by string_view without building a string.
std::map<std::string, Entry, std::less<>>& table() {
    static std::map<std::string, Entry, std::less<>> t;
    return t;
}

// Folds ASCII letters only; other bytes must match exactly.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

Entry* lookup(std::string_view name) {
    auto& t = table();
    if (auto it = t.find(name); it != t.end()) return &it->second;
    // Walks the table in sorted order, so of several names differing only in case the first wins:
    // "hit" finds "HIT" before "Hit".
    for (auto& [k, e] : t)
        if (equalsIgnoreCase(k, name)) return &e;
    return nullptr;
}

// The clip stands at once, its length known; its samples are made when first read (see RenderAll).
std::shared_ptr<AudioClip> realise(Entry& e) {
    if (!e.clip && e.recipe) e.clip = Synth::Deferred(*e.recipe);
    return e.clip;
}

} // namespace

void AudioClipLibrary::Register(const std::string& name, std::shared_ptr<AudioClip> clip) {
    auto& t = table();
    if (!clip) {
        // Removes the exact name only; one that differs in case stays.
        t.erase(name);
        return;
    }
    Entry& e = t[name];
    e.clip = std::move(clip);
    // Dropped so that FindRecipe does not return the ranges of a sound this clip has replaced.
    e.recipe.reset();
}

void AudioClipLibrary::RegisterRecipe(SynthRecipe recipe) {
    // The name must be read as the key before the recipe is moved from below.
    Entry& e = table()[recipe.name];
    // Makes the next Find build from the new recipe; whoever holds the old clip keeps it.
    e.clip.reset();
    e.recipe = std::make_unique<SynthRecipe>(std::move(recipe));
}

std::shared_ptr<AudioClip> AudioClipLibrary::Find(std::string_view name) {
    Entry* e = lookup(name);
    return e ? realise(*e) : nullptr;
}

const SynthRecipe* AudioClipLibrary::FindRecipe(std::string_view name) {
    Entry* e = lookup(name);
    return e ? e->recipe.get() : nullptr;
}

bool AudioClipLibrary::Contains(std::string_view name) {
    return lookup(name) != nullptr;
}

std::vector<std::string> AudioClipLibrary::Names() {
    std::vector<std::string> out;
    for (auto& [k, e] : table())
        out.push_back(k);
    return out;
}

int AudioClipLibrary::AddCatalogue(const nlohmann::json& catalogue, const std::string& source) {
    const nlohmann::json* list = &catalogue;
    std::string prefix;
    if (catalogue.is_object()) {
        auto it = catalogue.find("clips");
        if (it == catalogue.end()) {
            Log::Error(source + ": /: a catalogue needs \"clips\"");
            return 0;
        }
        list = &*it;
        prefix = "/clips";
    }
    if (!list->is_array()) {
        Log::Error(source + ": " + (prefix.empty() ? "/" : prefix) + ": expected a list of recipes");
        return 0;
    }
    std::set<std::string> seen;
    int added = 0;
    for (size_t i = 0; i < list->size(); ++i) {
        SynthRecipe r;
        // Gives places such as "/clips/0" for an object and "/0" for a bare list.
        std::string path = prefix + "/" + std::to_string(i);
        SynthRecipe::Parse((*list)[i], r, source, nullptr, path);
        if (r.name.empty()) continue;
        std::string at = source + ": " + path;
        // Only names within this catalogue count, compared with case. A name from an earlier
        // catalogue is replaced, not refused.
        if (!seen.insert(r.name).second) {
            Log::Error(at + ": the name \"" + r.name + "\" is used twice; the later one is skipped");
            continue;
        }
        RegisterRecipe(std::move(r));
        ++added;
    }
    return added;
}

int AudioClipLibrary::LoadCatalogue(std::string_view resourcePath) {
    auto j = Resources::LoadJson(resourcePath);
    if (!j) return 0;
    auto file = Resources::Find(resourcePath);
    // Messages name the file that was found, or the resource path if there is none.
    return AddCatalogue(*j, file ? *file : std::string(resourcePath));
}

void AudioClipLibrary::RenderAll() {
    for (auto& [k, e] : table())
        if (auto clip = realise(e)) clip->Realise();
}

void AudioClipLibrary::Clear() {
    table().clear();
}

// ---- clip fields ----

void FieldCodec<std::shared_ptr<AudioClip>>::Read(const nlohmann::json& j, std::shared_ptr<AudioClip>& v,
                                                  FieldContext& c) {
    if (j.is_string()) {
        const std::string name = j.get<std::string>();
        // An empty name is a deliberate null, the form Write gives for one, so it is not reported.
        if (name.empty()) {
            v.reset();
            return;
        }
        v = AudioClipLibrary::Find(name);
        if (!v) c.Error("audio clip \"" + name + "\" was not found");
        return;
    }
    if (j.is_object() && j.contains("$clip") && j["$clip"].is_number_unsigned()) {
        v = AudioClip::FindLive(j["$clip"].get<uint64_t>());
        if (!v) c.Error("audio clip no longer exists");
        return;
    }
    // Unlike a failed lookup, which leaves the field null, a value of the wrong form leaves it
    // unchanged.
    c.Error("expected the name of an audio clip");
}

nlohmann::json FieldCodec<std::shared_ptr<AudioClip>>::Write(const std::shared_ptr<AudioClip>& v, FieldContext&) {
    if (!v) return "";
    // By name when the name leads back to this clip; clips made in code without a name stay reachable by id.
    if (Entry* e = lookup(v->name()); e && e->clip == v) return v->name();
    // The id only leads back during this run and while something still holds the clip.
    return nlohmann::json{{"$clip", v->instanceId()}};
}

} // namespace engine
