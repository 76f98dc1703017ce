#include "foundation/ClipCache.h"

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/Synth.h"
#include "engine/audio/SynthRecipe.h"
#include "foundation/CheckEncoding.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <sys/statvfs.h>
#include <thread>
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

std::string fileFor(const std::string& folder, const std::string& name) {
    std::string safe;
    for (char c : name)
        safe += (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-') ? c : '_';
    return engine::Files::Combine(folder, safe + ".clip");
}

// A cached clip's header when it fits the recipe's digest and holds a clip of a sane shape.
std::optional<Header> readHeader(std::ifstream& in, const CheckEncoding::Digest& digest) {
    Header h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return std::nullopt;
    if (std::memcmp(h.magic, kMagic, 4) != 0 || h.format != kFormat || std::memcmp(h.digest, digest.data(), 20) != 0)
        return std::nullopt;
    if (h.channels < 1 || h.channels > 2 || h.samples < 0 || h.samples > 96000 * 60 || h.frequency < 1000)
        return std::nullopt;
    return h;
}

// The samples after the header, when the file holds exactly those and their checksum.
bool readSamples(std::ifstream& in, const Header& h, std::vector<float>& data) {
    data.resize(static_cast<size_t>(h.samples) * static_cast<size_t>(h.channels));
    if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size() * sizeof(float))))
        return false;
    return in.peek() == std::char_traits<char>::eof() && checksumOf(data) == h.checksum;
}

std::shared_ptr<engine::AudioClip> read(const std::string& folder, const std::string& name,
                                        const CheckEncoding::Digest& digest) {
    std::ifstream in(fileFor(folder, name), std::ios::binary);
    if (!in) return nullptr;
    const std::optional<Header> h = readHeader(in, digest);
    std::vector<float> data;
    if (!h || !readSamples(in, *h, data)) return nullptr;
    auto clip = engine::AudioClip::Create(name, h->samples, h->channels, h->frequency);
    clip->SetData(data);
    return clip;
}

// Whether the file holds a clip of the digest's recipe, whole (its samples land in data).
bool wholeFile(const std::string& path, const CheckEncoding::Digest& digest, std::vector<float>& data) {
    std::ifstream in(path, std::ios::binary);
    const std::optional<Header> h = in ? readHeader(in, digest) : std::nullopt;
    return h && readSamples(in, *h, data);
}

// The cache may hold this many bytes: past it the oldest clips go first. With less than kDiskReserve free on the
// disk nothing is cached, so that the cache never takes the room the profile's saves need.
constexpr int64_t kDefaultSizeLimit = int64_t{64} << 20;
constexpr uint64_t kDiskReserve = uint64_t{256} << 20;
std::atomic<int64_t> g_sizeLimit{kDefaultSizeLimit};
// One writer at a time: the worker and a catalogue loaded at once share the folder.
std::mutex g_writeMutex;

bool isTemporary(const std::string& name) {
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0;
}

// What follows runs on the worker too, so it reports through its result and never logs.

// Removes what a write that was cut short left behind.
void removeTemporaries(const std::string& folder) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (isTemporary(e.path().filename().string())) std::filesystem::remove(e.path(), ec);
}

// Removes the oldest cached clips until `incoming` more bytes fit the limit.
void makeRoom(const std::string& folder, const std::string& keep, int64_t incoming) {
    struct Entry {
        std::string path;
        std::filesystem::file_time_type time;
        int64_t size;
    };
    std::vector<Entry> entries;
    int64_t total = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        const std::string path = engine::Files::Combine(folder, e.path().filename().string());
        std::error_code ignored;
        const auto bytes = e.is_regular_file(ignored) ? e.file_size(ignored) : 0;
        const int64_t size = ignored ? 0 : static_cast<int64_t>(bytes);
        total += size;
        if (path != keep) entries.push_back({path, e.last_write_time(ignored), size});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.time < b.time; });
    const int64_t limit = g_sizeLimit.load();
    for (const Entry& e : entries) {
        if (total + incoming <= limit) break;
        std::error_code removed;
        if (std::filesystem::remove(e.path, removed)) total -= e.size;
    }
}

bool diskHasRoom(const std::string& folder, size_t bytes) {
    struct statvfs st {};
    if (::statvfs(folder.c_str(), &st) != 0) return true; // unknown: try, a failed write is reported
    return static_cast<uint64_t>(st.f_bavail) * st.f_frsize >= kDiskReserve + bytes;
}

// false (with the reason in why) when the clip could not be cached; no temporary file is left behind. The samples
// are the clip's, made for the file when the clip holds none.
bool write(const std::string& folder, const engine::AudioClip& clip, const std::vector<float>& data,
           const CheckEncoding::Digest& digest, std::string& why) {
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
    const std::string path = fileFor(folder, clip.name());
    std::lock_guard lock(g_writeMutex);
    if (static_cast<int64_t>(bytes.size()) > g_sizeLimit.load()) {
        why = "the clip is larger than the cache may be";
        return false;
    }
    if (!diskHasRoom(folder, bytes.size())) {
        why = "the disk is nearly full";
        return false;
    }
    makeRoom(folder, path, static_cast<int64_t>(bytes.size()));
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

// The thread that checks and writes the cached files of the clips of catalogues loaded in the background, one after
// the other. It leaves the clips as they are: a clip takes the room of its samples only once something reads them
// (headless, nothing does), from its file.
class Worker {
public:
    struct Job {
        std::shared_ptr<engine::AudioClip> clip;
        CheckEncoding::Digest digest;
        std::string folder;
        // Set when the clip must be written once made (always for a rendered clip; for a cached one when its
        // file turned out unreadable).
        std::shared_ptr<std::atomic<bool>> write;
        int catalogue = 0;
        engine::SynthRecipe recipe;
        // A clip the mixer wants now: made before anything else is done.
        bool play = false;
    };

    static Worker& Instance() {
        static Worker w;
        return w;
    }

    void Add(std::vector<Job> jobs) {
        if (jobs.empty()) return;
        {
            std::lock_guard lock(mutex_);
            for (Job& j : jobs)
                jobs_.push_back(std::move(j));
            if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        }
        wake_.notify_one();
    }

    // Makes a clip the mixer is about to play, ahead of the catalogues' files.
    void Play(std::shared_ptr<engine::AudioClip> clip) {
        {
            std::lock_guard lock(mutex_);
            Job job;
            job.clip = std::move(clip);
            job.play = true;
            jobs_.push_front(std::move(job));
            if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        }
        wake_.notify_one();
    }

    void WaitIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
    }

    // The failures since the last call, and the clips the worker is done with: released here, on the caller's
    // thread, since the last holder of a clip unlists it.
    std::vector<std::string> TakeFailures() {
        if (!news_.load(std::memory_order_acquire)) return {};
        std::vector<std::string> failures;
        std::vector<std::shared_ptr<engine::AudioClip>> done;
        {
            std::lock_guard lock(mutex_);
            failures.swap(failures_);
            done.swap(done_);
            news_.store(false, std::memory_order_release);
        }
        return failures;
    }

    int NextCatalogue() { return ++catalogues_; }

    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

private:
    Worker() {
        // What the thread uses must outlive it at exit: the table of live clips and the built-in instruments.
        engine::AudioClip::FindLive(0);
        engine::SynthBuiltInInstrument("kick");
    }

    void run() {
        std::set<std::string> cleaned;
        std::set<int> failed;
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
                if (stop_) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
                busy_ = true;
            }
            if (job.play) {
                job.clip->Realise();
                std::lock_guard lock(mutex_);
                done_.push_back(std::move(job.clip));
                news_.store(true, std::memory_order_release);
                busy_ = false;
                if (jobs_.empty()) idle_.notify_all();
                continue;
            }
            std::string why;
            bool ok = true;
            std::vector<float> samples;
            // A file torn after its header is made and written again, as when a reader finds it so.
            if (!job.write->load() && !wholeFile(fileFor(job.folder, job.clip->name()), job.digest, samples))
                job.write->store(true);
            if (job.write->load()) {
                if (job.clip->realised())
                    job.clip->GetData(samples);
                else
                    samples = engine::AudioClip::AsHeld(engine::Synth::Samples(job.recipe),
                                                        static_cast<size_t>(job.clip->samples()) *
                                                            static_cast<size_t>(job.clip->channels()));
                std::error_code ec;
                std::filesystem::create_directories(job.folder, ec);
                if (cleaned.insert(job.folder).second) removeTemporaries(job.folder);
                ok = write(job.folder, *job.clip, samples, job.digest, why);
            }
            std::lock_guard lock(mutex_);
            // Said once per catalogue: the next clips would fail for the same reason.
            if (!ok && failed.insert(job.catalogue).second)
                failures_.push_back("ClipCache: " + job.clip->name() + " is not cached: " + why);
            done_.push_back(std::move(job.clip));
            news_.store(true, std::memory_order_release);
            busy_ = false;
            if (jobs_.empty()) idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> jobs_;
    bool busy_ = false, stop_ = false;
    std::vector<std::string> failures_;
    std::vector<std::shared_ptr<engine::AudioClip>> done_;
    std::atomic<bool> news_{false};
    int catalogues_ = 0;
    std::thread thread_;
};

// A clip of a catalogue loaded in the background: its length from the cached file's header when that fits the
// recipe, else from the recipe; its samples, when first read, from the file when it is whole and fits the recipe
// (the worker writes it meanwhile), else from the recipe, and then the file is written again.
std::shared_ptr<engine::AudioClip> deferred(const std::string& folder, const engine::SynthRecipe& recipe,
                                            const CheckEncoding::Digest& digest,
                                            const std::shared_ptr<std::atomic<bool>>& write) {
    const std::string path = fileFor(folder, recipe.name);
    std::ifstream in(path, std::ios::binary);
    std::optional<Header> h = in ? readHeader(in, digest) : std::nullopt;
    const int channels = recipe.channels == 2 ? 2 : 1;
    const size_t frames = engine::Synth::Frames(recipe);
    const auto fits = [=](const Header& f) {
        return f.channels == channels && f.frequency == recipe.frequency && static_cast<size_t>(f.samples) == frames;
    };
    if (h && !fits(*h)) h.reset();
    write->store(!h);
    return engine::AudioClip::CreateDeferred(recipe.name, static_cast<int>(frames), channels, recipe.frequency,
                                             [path, digest, recipe, write, fits](std::vector<float>& out) {
                                                 std::ifstream file(path, std::ios::binary);
                                                 const std::optional<Header> found =
                                                     file ? readHeader(file, digest) : std::nullopt;
                                                 if (found && fits(*found) && readSamples(file, *found, out)) return;
                                                 out = engine::Synth::Samples(recipe);
                                                 write->store(true);
                                             });
}

} // namespace

std::string ClipCache::Folder() {
    return engine::Files::UserDataFile("cache/audio");
}

void ClipCache::SetSizeLimit(int64_t bytes) {
    g_sizeLimit.store(bytes < 0 ? kDefaultSizeLimit : bytes);
}

void ClipCache::Clear() {
    Worker::Instance().WaitIdle();
    engine::Files::RemoveAll(Folder());
}

void ClipCache::ReportFailures() {
    for (const std::string& m : Worker::Instance().TakeFailures())
        engine::Log::Warning(m);
}

void ClipCache::Finish() {
    Worker::Instance().WaitIdle();
    ReportFailures();
}

int ClipCache::LoadCatalogue(const std::string& resourcePath, Mode mode) {
    // The first play of a clip whose samples are still to be read or rendered does not stall the frame's mix.
    if (mode == Mode::InBackground) {
        static const bool handed =
            (engine::AudioClip::SetBackgroundMaker([](std::shared_ptr<const engine::AudioClip> c) {
                 Worker::Instance().Play(std::const_pointer_cast<engine::AudioClip>(std::move(c)));
             }),
             true);
        (void)handed;
    }
    std::optional<nlohmann::json> j = engine::Resources::LoadJson(resourcePath);
    if (!j) return 0;
    const nlohmann::json& list = j->is_object() && j->contains("clips") ? (*j)["clips"] : *j;
    if (!list.is_array()) {
        engine::Log::Error(resourcePath + ": expected a list of clips");
        return 0;
    }
    const std::string source = engine::Resources::Find(resourcePath).value_or(resourcePath);
    const std::string folder = Folder();
    bool folderMade = false, failureSaid = false;
    int count = 0;
    std::vector<Worker::Job> jobs;
    const int catalogue = mode == Mode::InBackground ? Worker::Instance().NextCatalogue() : 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& entry = list[i];
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) continue;
        const std::string name = entry["name"].get<std::string>();
        if (engine::AudioClipLibrary::Contains(name)) continue;
        const CheckEncoding::Digest digest = digestOf(entry);
        if (mode == Mode::Now) {
            if (auto clip = read(folder, name, digest)) {
                engine::AudioClipLibrary::Register(name, std::move(clip));
                ++count;
                continue;
            }
        }
        engine::SynthRecipe recipe;
        engine::SynthRecipe::Parse(entry, recipe, source, nullptr, "/clips/" + std::to_string(i));
        if (recipe.name.empty()) continue;
        if (mode == Mode::InBackground) {
            auto write = std::make_shared<std::atomic<bool>>(false);
            std::shared_ptr<engine::AudioClip> clip = deferred(folder, recipe, digest, write);
            engine::AudioClipLibrary::Register(name, clip);
            jobs.push_back({std::move(clip), digest, folder, std::move(write), catalogue, recipe});
            ++count;
            continue;
        }
        engine::AudioClipLibrary::RegisterRecipe(recipe);
        std::shared_ptr<engine::AudioClip> clip = engine::AudioClipLibrary::Find(name);
        if (!clip) continue;
        ++count;
        if (!folderMade) {
            // The worker may still be writing into the folder.
            Worker::Instance().WaitIdle();
            folderMade = engine::Files::CreateDirectories(folder);
            if (folderMade) removeTemporaries(folder);
        }
        std::string why;
        std::vector<float> samples;
        clip->GetData(samples);
        if (folderMade && !write(folder, *clip, samples, digest, why) && !failureSaid) {
            // Said once per catalogue: the next clips would fail for the same reason.
            engine::Log::Warning("ClipCache: " + name + " is not cached: " + why);
            failureSaid = true;
        }
    }
    ReportFailures();
    Worker::Instance().Add(std::move(jobs));
    return count;
}
