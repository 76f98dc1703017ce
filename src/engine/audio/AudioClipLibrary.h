#pragma once
// Clips by name: those registered by code and those described by recipe catalogues, rendered on first use.

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthRecipe.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The process-wide table of clips that templates and game code name. A name found exactly wins over one
// that differs only in case.
class AudioClipLibrary {
public:
    // Adds or replaces a clip under a name (a null clip removes the name).
    static void Register(const std::string& name, std::shared_ptr<AudioClip> clip);
    // A recipe rendered when its name is first asked for; replaces an earlier clip or recipe of that name.
    static void RegisterRecipe(SynthRecipe recipe);
    // The clip of that name; null (quietly) when the name is unknown. A recipe's clip has its length at once and
    // its samples when they are first read.
    static std::shared_ptr<AudioClip> Find(std::string_view name);
    // The recipe behind a name (for its volume and pitch ranges), or null.
    static const SynthRecipe* FindRecipe(std::string_view name);
    static bool Contains(std::string_view name);
    static std::vector<std::string> Names();

    // Reads a catalogue ({"clips": [recipe, ...]} or a list of recipes); bad entries are reported with the
    // source and path, and an entry without a usable name or with a name used before in it is skipped.
    // Returns the number of recipes added.
    static int AddCatalogue(const nlohmann::json& catalogue, const std::string& source);
    // The same from a resource path (see Resources), e.g. "audio/clips".
    static int LoadCatalogue(std::string_view resourcePath);
    // Makes the samples of every recipe not rendered yet (instead of on first use).
    static void RenderAll();

    static void Clear();
};

} // namespace engine
