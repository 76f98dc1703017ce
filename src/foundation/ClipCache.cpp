#include "foundation/ClipCache.h"

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/SynthRecipe.h"
#include "foundation/CheckEncoding.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/statvfs.h>
#include <unistd.h>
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

// The cache may hold this many bytes: past it the oldest clips go first. With less than kDiskReserve free on the
// disk nothing is cached, so that the cache never takes the room the profile's saves need.
constexpr int64_t kDefaultSizeLimit = int64_t{64} << 20;
constexpr uint64_t kDiskReserve = uint64_t{256} << 20;
int64_t g_sizeLimit = kDefaultSizeLimit;

bool isTemporary(const std::string& name) {
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0;
}

// Removes the oldest cached clips until `incoming` more bytes fit the limit.
void makeRoom(const std::string& keep, int64_t incoming) {
    struct Entry {
        std::string path;
        double time;
        int64_t size;
    };
    std::vector<Entry> entries;
    int64_t total = 0;
    for (const std::string& name : engine::Files::List(ClipCache::Folder())) {
        const std::string path = engine::Files::Combine(ClipCache::Folder(), name);
        const int64_t size = engine::Files::FileSize(path).value_or(0);
        total += size;
        if (path != keep) entries.push_back({path, engine::Files::ModifiedTime(path).value_or(0), size});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.time < b.time; });
    for (const Entry& e : entries) {
        if (total + incoming <= g_sizeLimit) break;
        if (engine::Files::Remove(e.path)) total -= e.size;
    }
}

bool diskHasRoom(const std::string& folder, size_t bytes) {
    struct statvfs st {};
    if (::statvfs(folder.c_str(), &st) != 0) return true; // unknown: try, a failed write is reported
    return static_cast<uint64_t>(st.f_bavail) * st.f_frsize >= kDiskReserve + bytes;
}

// false (with the reason in why) when the clip could not be cached; no temporary file is left behind.
bool write(const engine::AudioClip& clip, const CheckEncoding::Digest& digest, std::string& why) {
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
    std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
    bytes.append(reinterpret_cast<const char*>(data.data()), data.size() * sizeof(float));
    const std::string path = fileFor(clip.name());
    if (static_cast<int64_t>(bytes.size()) > g_sizeLimit) {
        why = "the clip is larger than the cache may be";
        return false;
    }
    if (!diskHasRoom(ClipCache::Folder(), bytes.size())) {
        why = "the disk is nearly full";
        return false;
    }
    makeRoom(path, static_cast<int64_t>(bytes.size()));
    // Not flushed to disk: a torn file fails its checks and is rendered again.
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = "cannot create " + temp + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    int err = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && ::rename(temp.c_str(), path.c_str()) != 0) {
        err = errno;
        why = "cannot replace " + path + ": " + std::strerror(err);
    } else if (err != 0) {
        why = "cannot write " + temp + ": " + std::strerror(err);
    }
    if (err != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

} // namespace

std::string ClipCache::Folder() {
    return engine::Files::UserDataFile("cache/audio");
}

void ClipCache::SetSizeLimit(int64_t bytes) {
    g_sizeLimit = bytes < 0 ? kDefaultSizeLimit : bytes;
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
    bool folderMade = false, failureSaid = false;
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
        if (!folderMade) {
            folderMade = engine::Files::CreateDirectories(Folder());
            // Temporary files of a write that was cut short.
            for (const std::string& f : engine::Files::List(Folder()))
                if (isTemporary(f)) engine::Files::Remove(engine::Files::Combine(Folder(), f));
        }
        std::string why;
        if (folderMade && !write(*clip, digest, why) && !failureSaid) {
            // Said once per catalogue: the next clips would fail for the same reason.
            engine::Log::Warning("ClipCache: " + name + " is not cached: " + why);
            failureSaid = true;
        }
    }
    return count;
}
