#include "foundation/ClipCache.h"

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/SynthRecipe.h"
#include "foundation/CheckEncoding.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

// Bumped whenever the synthesiser or this file's layout changes, so that old renders are not reused.
constexpr uint32_t kFormat = 1;
constexpr char kMagic[4] = {'R', 'C', 'L', 'P'};

struct Header {
    char magic[4];
    uint32_t format;
    uint8_t digest[20];
    int32_t channels;
    int32_t frequency;
    int32_t samples;
    uint32_t checksum;
};

uint32_t checksumOf(const std::vector<float>& data) {
    uint32_t sum = 2166136261u;
    for (float f : data) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        sum = (sum ^ bits) * 16777619u;
    }
    return sum;
}

CheckEncoding::Digest digestOf(const nlohmann::json& recipe) {
    const std::string text = std::to_string(kFormat) + recipe.dump();
    return CheckEncoding::ComputeSHA1(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::string fileFor(const std::string& name) {
    std::string safe;
    for (char c : name)
        safe += (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-') ? c : '_';
    return engine::Files::Combine(ClipCache::Folder(), safe + ".clip");
}

std::shared_ptr<engine::AudioClip> read(const std::string& name, const CheckEncoding::Digest& digest) {
    std::ifstream in(fileFor(name), std::ios::binary);
    if (!in) return nullptr;
    Header h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return nullptr;
    if (std::memcmp(h.magic, kMagic, 4) != 0 || h.format != kFormat || std::memcmp(h.digest, digest.data(), 20) != 0)
        return nullptr;
    if (h.channels < 1 || h.channels > 2 || h.samples < 0 || h.samples > 96000 * 60 || h.frequency < 1000)
        return nullptr;
    std::vector<float> data(static_cast<size_t>(h.samples) * static_cast<size_t>(h.channels));
    if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size() * sizeof(float))))
        return nullptr;
    if (in.peek() != std::char_traits<char>::eof() || checksumOf(data) != h.checksum) return nullptr;
    auto clip = engine::AudioClip::Create(name, h.samples, h.channels, h.frequency);
    clip->SetData(data);
    return clip;
}

void write(const engine::AudioClip& clip, const CheckEncoding::Digest& digest) {
    std::vector<float> data;
    clip.GetData(data);
    Header h{};
    std::memcpy(h.magic, kMagic, 4);
    h.format = kFormat;
    std::memcpy(h.digest, digest.data(), 20);
    h.channels = clip.channels();
    h.frequency = clip.frequency();
    h.samples = clip.samples();
    h.checksum = checksumOf(data);
    // Not flushed to disk: a torn file fails its checks and is rendered again.
    const std::string path = fileFor(clip.name());
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return;
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(data.data()),
                  static_cast<std::streamsize>(data.size() * sizeof(float)));
        if (!out) return;
    }
    engine::Files::Rename(temp, path);
}

} // namespace

std::string ClipCache::Folder() {
    return engine::Files::UserDataFile("cache/audio");
}

void ClipCache::Clear() {
    engine::Files::RemoveAll(Folder());
}

int ClipCache::LoadCatalogue(const std::string& resourcePath) {
    std::optional<nlohmann::json> j = engine::Resources::LoadJson(resourcePath);
    if (!j) return 0;
    const nlohmann::json& list = j->is_object() && j->contains("clips") ? (*j)["clips"] : *j;
    if (!list.is_array()) {
        engine::Log::Error(resourcePath + ": expected a list of clips");
        return 0;
    }
    const std::string source = engine::Resources::Find(resourcePath).value_or(resourcePath);
    bool folderMade = false;
    int count = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& entry = list[i];
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) continue;
        const std::string name = entry["name"].get<std::string>();
        if (engine::AudioClipLibrary::Contains(name)) continue;
        const CheckEncoding::Digest digest = digestOf(entry);
        if (auto clip = read(name, digest)) {
            engine::AudioClipLibrary::Register(name, std::move(clip));
            ++count;
            continue;
        }
        engine::SynthRecipe recipe;
        engine::SynthRecipe::Parse(entry, recipe, source, nullptr, "/clips/" + std::to_string(i));
        if (recipe.name.empty()) continue;
        engine::AudioClipLibrary::RegisterRecipe(recipe);
        std::shared_ptr<engine::AudioClip> clip = engine::AudioClipLibrary::Find(name);
        if (!clip) continue;
        ++count;
        if (!folderMade) folderMade = engine::Files::CreateDirectories(Folder());
        if (folderMade) write(*clip, digest);
    }
    return count;
}
