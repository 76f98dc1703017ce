#include "foundation/FileUtil.h"

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "foundation/CheckEncoding.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>

namespace Tarvo::Common {

namespace fs = std::filesystem;
using engine::Files;

namespace {

constexpr const char* kCorrupt = "File is corrupt along with all redundant files";
// Gap between the modification times of the copies of one save, so that the newest copy is never ambiguous.
constexpr double kCopyTimeStep = 0.001;

double nowSeconds() {
    const engine::DateTime now = engine::Clock::UtcNow();
    return static_cast<double>(now.ticks - engine::DateTime::UnixEpochTicks) / engine::TimeSpan::TicksPerSecond;
}

std::string directoryOf(std::string_view path) {
    const fs::path dir = fs::path(path).parent_path();
    return dir.empty() ? std::string(".") : dir.string();
}

std::string fileNameOf(std::string_view path) {
    return fs::path(path).filename().string();
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::span<const uint8_t> bytesOf(std::string_view s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

struct Copy {
    std::string path;
    double time;
    int slot;
};

// Newest first; the higher slot first among equal times, so the order never depends on the listing.
void sortNewestFirst(std::vector<Copy>& copies) {
    std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) {
        if (a.time != b.time) return a.time > b.time;
        if (a.slot != b.slot) return a.slot > b.slot;
        return a.path < b.path;
    });
}

std::vector<Copy> listCopies(std::string_view path, bool slotsOnly) {
    std::vector<Copy> copies;
    const std::string dir = directoryOf(path);
    if (!Files::IsDirectory(dir)) return copies;
    const std::string base = fileNameOf(path);
    const std::string prefix = slotsOnly ? base + "." : base;
    for (const std::string& name : Files::List(dir)) {
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const int slot = FileUtil::GetSlotForPath(name);
        if (!((!slotsOnly && equalsIgnoreCase(name, base)) || slot >= 0)) continue;
        const std::string full = Files::Combine(dir, name);
        const double time = Files::ModifiedTime(full).value_or(-std::numeric_limits<double>::infinity());
        copies.push_back({full, time, slot});
    }
    sortNewestFirst(copies);
    return copies;
}

// GetMostRecentSlot at the time now; its warning may come from the writer thread.
int mostRecentSlot(std::string_view path, bool fixTimestamps, double now) {
    std::vector<Copy> copies = listCopies(path, false);
    if (copies.empty()) return -1;
    if (fixTimestamps && copies.front().time > now) {
        const double shift = (copies.front().time - now) + 60.0;
        Files::Report(engine::LogLevel::Warning,
                      "FileUtil: copies of " + std::string(path) + " are dated in the future; moving them back");
        for (Copy& c : copies)
            if (std::isfinite(c.time)) Files::SetModifiedTime(c.path, c.time - shift);
    }
    return copies.front().slot;
}

// The names one save writes for a base path: rotating slot copies, or the plain file.
void addSaveNames(std::vector<std::string>& names, std::string_view path, int redundancy, int slots, double now) {
    if (redundancy > 0 || slots > 0) {
        const int newest = mostRecentSlot(path, true, now);
        auto advance = [slots](int s) { return s + 1 >= slots ? 0 : s + 1; };
        int s = advance(newest);
        for (int i = 0; i <= redundancy; ++i) {
            names.push_back(std::string(path) + "." + std::to_string(s));
            s = advance(s);
        }
    } else {
        names.emplace_back(path);
    }
}

double newestTime(std::string_view path) {
    auto copies = listCopies(path, false);
    return copies.empty() ? -std::numeric_limits<double>::infinity() : copies.front().time;
}

// Writes one copy whole under a temporary name, dates it, flushes it and renames it into place, then flushes the
// folder: a crash leaves the old copy or the new one, and the next copy is only begun once this one is on disk.
bool writeCopy(const std::string& name, std::span<const uint8_t> container, double time) {
    return Files::WriteAtomic(name, std::string_view(reinterpret_cast<const char*>(container.data()), container.size()),
                              time);
}

std::atomic<int>& backgroundFailures() {
    static std::atomic<int> failures{0};
    return failures;
}

// One save: the data block and where its copies go.
struct SaveJob {
    std::vector<uint8_t> block;
    std::string secret, path, alternatePath;
    int redundancy = 0, slots = 0, alternateRedundancy = 0, alternateSlots = 0;
    double now = 0;
};

// Queued saves on storage kept from save to save, so that queueing one at a run start reaches no heap; the
// writer thread gives each back when its copies are written.
class SaveJobs {
public:
    // At exit, saves still queued are written before their storage goes (the writer outlives this: it was
    // there before the first job was taken).
    ~SaveJobs() { Files::Flush(); }
    // A job with room for a save of these sizes.
    static SaveJob* Take(size_t blockBytes, size_t pathBytes) {
        SaveJobs& s = instance();
        std::lock_guard lock(s.mutex_);
        if (s.idle_.empty()) {
            // A save handed over while the last ones are still being written needs a job of its own: spares are
            // made with the first (a few KB each; a slow disk, or a headless game far faster than real time, can
            // hold many saves at once), with room for a save like this. Only a writer stalled for more saves than
            // the spares it keeps (see Give) gets here again.
            const size_t make = s.all_.empty() ? kFirstJobs : 4;
            s.add(make, blockBytes + blockBytes / 4 + 256, pathBytes); // a profile grows a little with play
            SaveJob* job = s.idle_.back();
            s.idle_.pop_back();
            return job;
        }
        SaveJob* job = s.idle_.back();
        s.idle_.pop_back();
        return job;
    }
    // On the writer thread, after a job's copies are written. It keeps kKeptIdle spares ready (making them on its
    // own time, like the one given back), so that however slowly it writes, saves handed over meanwhile do not
    // make their own on the frame.
    static void Give(SaveJob* job) {
        SaveJobs& s = instance();
        std::lock_guard lock(s.mutex_);
        s.idle_.push_back(job);
        if (s.idle_.size() < kKeptIdle) s.add(kKeptIdle - s.idle_.size(), job->block.capacity(), job->path.capacity());
    }

private:
    static constexpr size_t kFirstJobs = 16;
    static constexpr size_t kKeptIdle = 8;

    // n new idle jobs with room for a save of these sizes.
    void add(size_t n, size_t blockBytes, size_t pathBytes) {
        all_.reserve(all_.size() + n);
        idle_.reserve(all_.size() + n);
        for (size_t k = 0; k < n; ++k) {
            auto job = std::make_unique<SaveJob>();
            job->block.reserve(blockBytes);
            job->secret.reserve(64);
            job->path.reserve(pathBytes);
            job->alternatePath.reserve(pathBytes);
            idle_.push_back(job.get());
            all_.push_back(std::move(job));
        }
    }

    static SaveJobs& instance() {
        static SaveJobs s;
        return s;
    }
    std::mutex mutex_;
    std::vector<std::unique_ptr<SaveJob>> all_;
    std::vector<SaveJob*> idle_;
};

// Seals the block (digest, then the data) and writes every copy, each on disk before the next, dated after the
// newest copy there is; the number written. warnEach logs each copy that could not be written.
int writeCopies(const SaveJob& job, bool warnEach) {
    const CheckEncoding::Digest digest = CheckEncoding::ComputeSHA1(bytesOf(job.secret), job.block);
    BinaryWriter container(8 + digest.size() + job.block.size());
    container.Write(static_cast<int32_t>(digest.size()));
    container.WriteBytes(digest);
    container.Write(static_cast<int32_t>(job.block.size()));
    container.WriteBytes(job.block);

    // Newest existing copy first: the slot look-up inside addSaveNames also pulls future times back.
    std::vector<std::string> names;
    addSaveNames(names, job.path, job.redundancy, job.slots, job.now);
    double time = std::max(job.now, newestTime(job.path) + kCopyTimeStep);
    if (!job.alternatePath.empty()) {
        addSaveNames(names, job.alternatePath, job.alternateRedundancy, job.alternateSlots, job.now);
        time = std::max(time, newestTime(job.alternatePath) + kCopyTimeStep);
    }
    int written = 0;
    for (const std::string& name : names) {
        if (writeCopy(name, container.buffer(), time))
            ++written;
        else if (warnEach)
            engine::Log::Warning("FileUtil: cannot write " + name);
        time += kCopyTimeStep;
    }
    return written;
}

// On the writer thread: a save that lands no copy is counted for TakeBackgroundFailure.
void writeQueuedSave(SaveJob* job) {
    int written = 0;
    try {
        written = writeCopies(*job, false);
    } catch (const std::exception& e) {
        Files::Report(engine::LogLevel::Error, std::string("FileUtil: the save could not be sealed: ") + e.what());
    }
    if (written == 0) ++backgroundFailures();
    SaveJobs::Give(job);
}

} // namespace

bool FileUtil::TakeBackgroundFailure() {
    Files::ReportBackgroundResults();
    return backgroundFailures().exchange(0) > 0;
}

int FileUtil::GetSlotForPath(std::string_view path) {
    const std::string name = fileNameOf(path);
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return -1;
    std::string_view ext = std::string_view(name).substr(dot + 1);
    while (!ext.empty() && std::isspace(static_cast<unsigned char>(ext.front())))
        ext.remove_prefix(1);
    while (!ext.empty() && std::isspace(static_cast<unsigned char>(ext.back())))
        ext.remove_suffix(1);
    if (!ext.empty() && ext.front() == '+') ext.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(ext.data(), ext.data() + ext.size(), value);
    if (ext.empty() || ec != std::errc() || end != ext.data() + ext.size()) return -1;
    return value;
}

std::vector<std::string> FileUtil::GetFilesForPath(std::string_view path, bool slotsOnly) {
    std::vector<std::string> out;
    for (Copy& c : listCopies(path, slotsOnly))
        out.push_back(std::move(c.path));
    return out;
}

int FileUtil::GetMostRecentSlot(std::string_view path, bool fixTimestamps) {
    return mostRecentSlot(path, fixTimestamps, nowSeconds());
}

void FileUtil::Save(std::string_view path, std::span<const uint8_t> data, std::string_view secret, int offset,
                    int length, int redundancy, int slots, std::string_view alternatePath, int alternateRedundancy,
                    int alternateSlots) {
    if (path.empty()) throw ArgumentNullError("path");
    if (offset < 0) throw ArgumentOutOfRangeError("offset", "");
    if (length == -1)
        length = static_cast<int>(std::min<size_t>(data.size(), std::numeric_limits<int>::max())) - offset;
    if (length < 0 || static_cast<size_t>(offset) + static_cast<size_t>(length) > data.size())
        throw ArgumentOutOfRangeError("length", "");

    const std::span<const uint8_t> block = data.subspan(static_cast<size_t>(offset), static_cast<size_t>(length));
    const bool background = Files::BackgroundWrites();
    SaveJob local;
    SaveJob& job = background ? *SaveJobs::Take(block.size(), std::max(path.size(), alternatePath.size()) + 16) : local;
    job.block.assign(block.begin(), block.end());
    job.secret.assign(secret);
    job.path.assign(path);
    job.alternatePath.assign(alternatePath);
    job.redundancy = redundancy;
    job.slots = slots;
    job.alternateRedundancy = alternateRedundancy;
    job.alternateSlots = alternateSlots;
    job.now = nowSeconds();

    if (background) {
        // Sealed, named and written on the writer thread after what was queued before, so the slots and times
        // follow what is on disk then; each copy is on disk before the next. A save that lands no copy is
        // reported at the next save (or at quit) and counted for TakeBackgroundFailure.
        SaveJob* queued = &job;
        Files::RunInOrder([queued] { writeQueuedSave(queued); });
        return;
    }
    // The slots and times follow what is on disk, so an earlier save still queued is finished first.
    Files::Flush();
    if (writeCopies(job, true) == 0) throw IOError("All attempts to write failed");
}

std::optional<FileUtil::Bytes> FileUtil::TryLoadFile(const std::string& path, std::span<const uint8_t> secretBytes) {
    try {
        std::string raw;
        if (!Files::ReadAll(path, raw)) return std::nullopt;
        BinaryReader reader(bytesOf(raw));
        // Lengths are bounded by the bytes that remain: a damaged length makes the copy bad, never a big buffer.
        const int32_t digestLength = reader.ReadInt32();
        if (digestLength < 0 || static_cast<size_t>(digestLength) > reader.Remaining()) return std::nullopt;
        const Bytes stored = reader.ReadBytes(digestLength);
        const int32_t dataLength = reader.ReadInt32();
        if (dataLength < 0 || static_cast<size_t>(dataLength) > reader.Remaining()) return std::nullopt;
        Bytes data = reader.ReadBytes(dataLength);
        const CheckEncoding::Digest computed = CheckEncoding::ComputeSHA1(secretBytes, data);
        if (!ArraysAreEqual<uint8_t>(std::span<const uint8_t>(stored), std::span<const uint8_t>(computed)))
            return std::nullopt;
        return data;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

FileUtil::Bytes FileUtil::Load(std::string_view path, std::string_view secret, std::string_view alternatePath,
                               bool useLastModifiedPathIfNoSlots) {
    if (path.empty()) throw ArgumentNullError("path");
    const std::span<const uint8_t> secretBytes = bytesOf(secret);
    const bool plainFallback = useLastModifiedPathIfNoSlots && !alternatePath.empty();

    bool anyListed = false;
    for (const std::string& file : GetFilesForPath(path, plainFallback)) {
        anyListed = true;
        if (auto data = TryLoadFile(file, secretBytes)) return std::move(*data);
    }
    if (!alternatePath.empty()) {
        for (const std::string& file : GetFilesForPath(alternatePath, plainFallback)) {
            anyListed = true;
            if (auto data = TryLoadFile(file, secretBytes)) return std::move(*data);
        }
    }
    if (plainFallback) {
        std::vector<Copy> plain;
        for (std::string_view p : {path, alternatePath}) {
            const std::string file(p);
            if (Files::Exists(file))
                plain.push_back(
                    {file, Files::ModifiedTime(file).value_or(-std::numeric_limits<double>::infinity()), -1});
        }
        sortNewestFirst(plain);
        for (const Copy& c : plain)
            if (auto data = TryLoadFile(c.path, secretBytes)) return std::move(*data);
        if (!plain.empty()) throw IOError(kCorrupt);
    }
    if (anyListed) throw IOError(kCorrupt);
    throw FileNotFoundError("Could not find file '" + std::string(path) + "'.", std::string(path));
}

int32_t FileUtil::readCount(BinaryReader& reader) {
    const int32_t count = reader.ReadInt32();
    if (count < 0 || static_cast<size_t>(count) > reader.Remaining() / 2)
        throw InvalidDataError("Dictionary count " + std::to_string(count) + " does not fit the data");
    return count;
}

} // namespace Tarvo::Common
