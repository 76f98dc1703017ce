/*
 * Wraps POSIX and std::filesystem calls for reading, listing, locking and replacing files, and can
 * hand writes to one background thread. WriteAtomic is the core of each write: data goes to a
 * temporary file, is synced, then renamed over the target. With background writes on, WriteInOrder
 * and RunInOrder append jobs to a queue that the writer thread empties in order; with them off,
 * they do the work before returning. Messages raised on the writer thread wait in a list until
 * Flush or ReportBackgroundResults logs them.
 */
#include "engine/Files.h"

#include "engine/Log.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

// The mutex guards the strings. The two atomics are read without it during a write, which may be
// on the writer thread.
struct FilesState {
    std::mutex mutex;
    std::string userDataOverride;
    std::string resolved;     // cached folder, cleared when the override changes
    std::string failedFolder; // the folder whose creation failure was already logged
    std::atomic<bool> crashBeforeRename{false};
    std::atomic<int> stepsBeforeCut{-1}; // -1: no cut; 0: the process "died", every write fails
};

FilesState& state() {
    static FilesState s;
    return s;
}

std::string errnoText(int err) {
    return std::strerror(err);
}

// The writer thread: queued writes in order. Its messages are logged by the main thread (log listeners are not
// made for other threads).
struct Writer {
    // Holds either a write or a task. The done callback gets the result of WriteAtomic and runs on
    // the writer thread, so what it touches must allow for that.
    struct Job {
        std::string path, data;
        std::optional<double> time;
        std::function<void(bool)> done;
        std::function<void()> task; // when set, run instead of a write
    };
    // Jobs in order on kept storage (a deque would take and give back its blocks as saves come and go).
    class Queue {
    public:
        bool empty() const { return count_ == 0; }
        void push_back(Job job) {
            // Full, or not yet allocated: this check also keeps the modulo below from dividing by
            // zero. The jobs are unrolled so the oldest lands at index 0. With 8 slots and head_
            // 3, old slots 3 to 7 become 0 to 4, old slots 0 to 2 become 5 to 7, and the new job
            // goes to 8 of 16.
            if (count_ == ring_.size()) {
                std::vector<Job> bigger(std::max<size_t>(8, ring_.size() * 2));
                for (size_t i = 0; i < count_; ++i)
                    bigger[i] = std::move(ring_[(head_ + i) % ring_.size()]);
                ring_.swap(bigger);
                head_ = 0;
            }
            ring_[(head_ + count_) % ring_.size()] = std::move(job);
            ++count_;
        }
        // The queue must not be empty, here and in pop_front.
        Job& front() { return ring_[head_]; }
        void pop_front() {
            // The slot stays allocated, so it is overwritten to release whatever the old job still
            // held.
            ring_[head_] = Job{};
            head_ = (head_ + 1) % ring_.size();
            --count_;
        }

    private:
        std::vector<Job> ring_;
        size_t head_ = 0, count_ = 0;
    };
    // Guards the queue, the reports and the three flags below; slowDisk is atomic and needs no
    // lock.
    std::mutex mutex;
    std::condition_variable wake, idle;
    Queue queue;
    std::vector<std::pair<LogLevel, std::string>> reports;
    // busy covers the time when a job has left the queue but is still running. Without it Flush
    // could return during the last write.
    bool busy = false, stop = false, enabled = false;
    std::thread thread;
    std::atomic<double> slowDisk{0};

    ~Writer() {
        {
            // stop is set under the mutex so that the thread cannot miss it between testing its
            // condition and going to sleep. The join then lasts until run() has emptied the queue.
            std::lock_guard lock(mutex);
            stop = true;
        }
        wake.notify_all();
        if (thread.joinable()) thread.join();
    }
    void run() {
        std::unique_lock lock(mutex);
        for (;;) {
            // A stop request alone does not end the loop: jobs still queued are taken first, and
            // the return below happens only once none are left.
            wake.wait(lock, [&] { return stop || !queue.empty(); });
            if (queue.empty()) return; // stopping, with everything written
            Job job = std::move(queue.front());
            queue.pop_front();
            // Set under the same lock as the pop, so no other thread can see an empty queue and an
            // idle writer while this job is pending.
            busy = true;
            // The job runs unlocked so that other threads can go on queueing, and because report()
            // takes this same mutex on the writer thread and would deadlock.
            lock.unlock();
            if (job.task) {
                job.task();
            } else {
                const bool ok = Files::WriteAtomic(job.path, job.data, job.time);
                if (job.done) job.done(ok);
            }
            lock.lock();
            busy = false;
            // A callback may have queued more work meanwhile, so waiters are woken only when
            // nothing remains.
            if (queue.empty()) idle.notify_all();
        }
    }
};

Writer& writer() {
    static Writer w;
    return w;
}

thread_local bool onWriterThread = false;

// Logs here, or keeps the message for the main thread when on the writer thread.
void report(LogLevel level, const std::string& message) {
    if (!onWriterThread) {
        Log::Write(level, message);
        return;
    }
    Writer& w = writer();
    std::lock_guard lock(w.mutex);
    w.reports.emplace_back(level, message);
}

// Sleeps for the test delay, if one is set. WriteAtomic calls it after syncing the file and again
// after the rename.
void slowDisk() {
    const double s = writer().slowDisk.load();
    if (s > 0) std::this_thread::sleep_for(std::chrono::duration<double>(s));
}

// XDG_DATA_HOME counts only when it is an absolute path. Otherwise HOME=/home/a gives
// /home/a/.local/share/runner, and with neither variable usable the folder is placed under the
// current one.
std::string defaultUserDataPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return (fs::path(xdg) / "runner").string();
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return (fs::path(home) / ".local" / "share" / "runner").string();
    return (fs::current_path() / "runner-data").string();
}

// Writes every byte, retrying short writes and interrupted calls.
bool writeFully(int fd, std::string_view data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

bool syncPath(const std::string& path, int flags) {
    // The descriptor is opened only to call fsync, which flushes what is pending for the file
    // whichever descriptor wrote it.
    int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    int rc;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    // close may change errno, which is needed for the test below and for the message the caller
    // builds.
    int err = errno;
    ::close(fd);
    errno = err;
    // Some file systems cannot sync a folder; that is not a failed write.
    return rc == 0 || errno == EINVAL || errno == EROFS;
}

std::string parentOf(const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    // A bare name such as "a.txt" has no parent part; "." gives the callers a folder they can open
    // and sync.
    return parent.empty() ? std::string(".") : parent.string();
}

} // namespace

std::string Files::UserDataPath() {
    std::string dir;
    UserDataPathInto(dir);
    return dir;
}

// Fills the caller's string, so a string kept between calls can reuse its storage. The folder is
// created if absent, and dir holds the path even when that fails.
void Files::UserDataPathInto(std::string& dir) {
    FilesState& s = state();
    {
        std::lock_guard lock(s.mutex);
        if (s.resolved.empty()) s.resolved = s.userDataOverride.empty() ? defaultUserDataPath() : s.userDataOverride;
        // Copied under the lock, since SetUserDataPath may clear the cached string from another
        // thread. The disk work below then runs without the lock.
        dir.assign(s.resolved);
    }
    // stat rather than the file-system library, which would build a path object at every call.
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) {
            // Asked for every frame by some callers: the failure is said once per folder.
            bool first;
            {
                std::lock_guard lock(s.mutex);
                first = s.failedFolder != dir;
                s.failedFolder = dir;
            }
            if (first) Log::Error("Files: cannot create the user-data folder " + dir + ": " + ec.message());
        }
    }
}

// An empty dir goes back to the default location. The folder itself is created at the next request
// for the path, not here.
void Files::SetUserDataPath(const std::string& dir) {
    FilesState& s = state();
    std::lock_guard lock(s.mutex);
    s.userDataOverride = dir;
    s.resolved.clear();
}

std::string Files::UserDataFile(std::string_view name) {
    return Combine(UserDataPath(), name);
}

// An absolute name replaces dir, as path joining does: "saves" and "a.json" give "saves/a.json",
// but "saves" and "/x/a.json" give "/x/a.json".
std::string Files::Combine(std::string_view dir, std::string_view name) {
    if (dir.empty()) return std::string(name);
    return (fs::path(dir) / fs::path(name)).string();
}

bool Files::ReadAll(const std::string& path, std::string& out) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A file that does not exist is an ordinary answer and gets no message.
        if (errno != ENOENT) Log::Warning("Files: cannot open " + path + ": " + errnoText(errno));
        return false;
    }
    struct stat st {};
    // Opening a folder for reading succeeds on Linux and only the read fails, so folders are
    // caught here with a clearer message.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        Log::Warning("Files: " + path + " is a folder");
        return false;
    }
    // The size is only a hint for the allocation. The loop reads until end of file, so a file that
    // grows or reports size 0 is still read whole.
    if (st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
    char buf[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            Log::Warning("Files: cannot read " + path + ": " + errnoText(errno));
            ::close(fd);
            // A failed read leaves out empty, never half filled.
            out.clear();
            return false;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

namespace {
// Tests: counts one step of a write; true when the process is to "die" here.
bool cutHere() {
    std::atomic<int>& steps = state().stepsBeforeCut;
    // Starting from 2, the first step stores 1 and goes on, and the second stores 0 and cuts. The
    // count then stays at 0, where WriteAtomic refuses each later write at its start.
    int left = steps.load();
    if (left < 0) return false;
    if (left == 0) return true;
    steps.store(left - 1);
    return left - 1 == 0;
}
} // namespace

// The target holds either its old content or the complete new one, because it changes only through
// the rename. Writes to the same path must not overlap, since they share one temporary name.
bool Files::WriteAtomic(const std::string& path, std::string_view data, std::optional<double> modifiedTime) {
    if (state().stepsBeforeCut.load() == 0) return false;
    const std::string dir = parentOf(path);
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        fs::create_directories(dir, ec);
        if (ec) {
            report(LogLevel::Error, "Files: cannot create " + dir + " for " + path + ": " + ec.message());
            return false;
        }
    }
    // Kept beside the target, because a rename cannot cross file systems.
    const std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        report(LogLevel::Error, "Files: cannot create " + tmp + ": " + errnoText(errno));
        return false;
    }
    bool ok = writeFully(fd, data);
    // Saved before later calls can overwrite errno; the failure message below uses it.
    int err = errno;
    if (ok && cutHere()) {
        ::close(fd);
        return false;
    }
    if (ok && modifiedTime) {
        // The time travels with the file through the rename.
        const double whole = std::floor(*modifiedTime);
        // For 12.75 this gives 12 seconds and 750000000 ns; flooring keeps the fraction positive
        // for times before 1970 too. Rounding may reach a full 1000000000, which is carried into
        // the seconds below.
        long nanos = std::lround((*modifiedTime - whole) * 1e9);
        struct timespec times[2];
        times[0].tv_sec = 0;
        times[0].tv_nsec = UTIME_OMIT;
        times[1].tv_sec = static_cast<time_t>(whole) + (nanos >= 1000000000L ? 1 : 0);
        times[1].tv_nsec = nanos >= 1000000000L ? nanos - 1000000000L : nanos;
        if (::futimens(fd, times) != 0)
            report(LogLevel::Warning, "Files: cannot set the time of " + tmp + ": " + errnoText(errno));
    }
    // The data must be on disk before the rename. Otherwise a power loss could leave the final
    // name pointing at incomplete content.
    if (ok) {
        int rc;
        do {
            rc = ::fsync(fd);
        } while (rc != 0 && errno == EINTR);
        ok = rc == 0;
        err = errno;
        slowDisk();
    }
    // close can report a deferred write error (NFS, full disk).
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        report(LogLevel::Error, "Files: cannot write " + tmp + ": " + errnoText(err));
        ::unlink(tmp.c_str());
        return false;
    }
    // A cut leaves the temporary file behind, as a real crash would; the next write to this path
    // truncates it.
    if (cutHere()) return false;
    if (state().crashBeforeRename.load()) {
        report(LogLevel::Warning, "Files: simulated crash before renaming " + tmp);
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        report(LogLevel::Error, "Files: cannot replace " + path + ": " + errnoText(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    if (cutHere()) return false;
    slowDisk();
    // The new content is already in place, so a failure here is only a warning. Syncing the folder
    // is what makes the rename itself last through a power loss.
    if (!SyncDirectory(dir)) report(LogLevel::Warning, "Files: cannot sync folder " + dir + ": " + errnoText(errno));
    return true;
}

void Files::SetBackgroundWrites(bool on) {
    // Queued writes finish before direct ones can begin, which keeps the order. This comes before
    // the lock because Flush takes the same mutex.
    if (!on) Flush();
    Writer& w = writer();
    std::lock_guard lock(w.mutex);
    w.enabled = on;
    // The thread is started once. Turning background writes off leaves it asleep, ready for the
    // next time they are turned on.
    if (on && !w.thread.joinable())
        w.thread = std::thread([&w] {
            onWriterThread = true;
            w.run();
        });
}

bool Files::BackgroundWrites() {
    Writer& w = writer();
    std::lock_guard lock(w.mutex);
    return w.enabled;
}

void Files::WriteInOrder(std::string path, std::string data, std::optional<double> modifiedTime,
                         std::function<void(bool)> done) {
    Writer& w = writer();
    {
        std::lock_guard lock(w.mutex);
        if (w.enabled) {
            w.queue.push_back({std::move(path), std::move(data), modifiedTime, std::move(done), {}});
            w.wake.notify_one();
            return;
        }
    }
    // Reached with the lock released, so done may itself queue or write further files. Here it
    // runs on the calling thread, before this function returns.
    const bool ok = WriteAtomic(path, data, modifiedTime);
    if (done) done(ok);
}

// Places other work in sequence with the writes, for example something that must follow an earlier
// save. The task must hold a callable, because run() treats a job without one as a write.
void Files::RunInOrder(std::function<void()> task) {
    Writer& w = writer();
    {
        std::lock_guard lock(w.mutex);
        if (w.enabled) {
            w.queue.push_back({{}, {}, std::nullopt, {}, std::move(task)});
            w.wake.notify_one();
            return;
        }
    }
    task();
}

void Files::Report(LogLevel level, const std::string& message) {
    report(level, message);
}

void Files::Flush() {
    Writer& w = writer();
    {
        std::unique_lock lock(w.mutex);
        // Returns at once if nothing was ever queued. It must not be called from a queued task or
        // its done callback: busy stays true until that job ends, so the wait would never finish.
        w.idle.wait(lock, [&] { return w.queue.empty() && !w.busy; });
    }
    ReportBackgroundResults();
}

void Files::ReportBackgroundResults() {
    Writer& w = writer();
    std::vector<std::pair<LogLevel, std::string>> reports;
    {
        std::lock_guard lock(w.mutex);
        // The list is taken in one swap and logged outside the lock, so logging neither holds up
        // the writer nor deadlocks if a listener calls back into this class.
        reports.swap(w.reports);
    }
    for (auto& [level, message] : reports)
        Log::Write(level, message);
}

void Files::SetSlowDiskForTest(double seconds) {
    writer().slowDisk.store(seconds);
}

void Files::SetCrashBeforeRenameForTest(bool on) {
    state().crashBeforeRename.store(on);
}

// A write passes three steps. Starting from 1, the cut comes once the temporary file is filled;
// from 2, just before the rename; from 3, just after it, when the new content is in place but the
// write still returns false.
void Files::SetCutAfterStepsForTest(int steps) {
    state().stepsBeforeCut.store(steps);
}

bool Files::CutHappenedForTest() {
    return state().stepsBeforeCut.load() == 0;
}

bool Files::Exists(const std::string& path) {
    std::error_code ec;
    // An error while checking, such as a folder that may not be searched, counts as false.
    return fs::exists(path, ec);
}

bool Files::IsDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// Gives no value for a missing path or for anything other than a regular file, so an empty file
// (0) can be told from an absent one.
std::optional<int64_t> Files::FileSize(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<int64_t>(st.st_size);
}

bool Files::Remove(const std::string& path) {
    std::error_code ec;
    // Removing a path that does not exist is no error, so the result is then true.
    fs::remove(path, ec);
    if (ec) {
        Log::Error("Files: cannot remove " + path + ": " + ec.message());
        return false;
    }
    return true;
}

bool Files::RemoveAll(const std::string& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
    if (ec) {
        Log::Error("Files: cannot remove " + path + ": " + ec.message());
        return false;
    }
    return true;
}

bool Files::Rename(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
        Log::Error("Files: cannot rename " + from + " to " + to + ": " + ec.message());
        return false;
    }
    return true;
}

bool Files::CreateDirectories(const std::string& dir) {
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return true;
    fs::create_directories(dir, ec);
    if (ec) {
        Log::Error("Files: cannot create " + dir + ": " + ec.message());
        return false;
    }
    return true;
}

namespace {
// Returns bare names, not paths. They are sorted because directory order is unspecified. A folder
// that cannot be opened gives an empty list, the same as an empty one.
std::vector<std::string> listWhere(const std::string& dir, bool directories) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(dir, ec), end;
    if (ec) return names;
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        // An entry whose type cannot be read counts as neither file nor folder and is skipped,
        // without ending the listing.
        std::error_code typeEc;
        bool isDir = it->is_directory(typeEc);
        bool isFile = it->is_regular_file(typeEc);
        if (directories ? isDir : isFile) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

std::vector<std::string> Files::List(const std::string& dir) {
    return listWhere(dir, false);
}

std::vector<std::string> Files::ListDirectories(const std::string& dir) {
    return listWhere(dir, true);
}

std::optional<double> Files::ModifiedTime(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    // A double near present-day times resolves about a quarter of a microsecond, so the
    // nanoseconds do not survive exactly.
    return static_cast<double>(st.st_mtim.tv_sec) + static_cast<double>(st.st_mtim.tv_nsec) * 1e-9;
}

bool Files::SetModifiedTime(const std::string& path, double unixSeconds) {
    double whole = std::floor(unixSeconds);
    long nanos = std::lround((unixSeconds - whole) * 1e9);
    // The system call rejects a nanosecond part of a full second. For 5.9999999999 the fraction
    // rounds to 1000000000, which becomes 6 seconds and 0 ns.
    if (nanos >= 1000000000L) {
        whole += 1;
        nanos -= 1000000000L;
    }
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT; // leave the access time alone
    times[1].tv_sec = static_cast<time_t>(whole);
    times[1].tv_nsec = nanos;
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) {
        Log::Error("Files: cannot set the time of " + path + ": " + errnoText(errno));
        return false;
    }
    return true;
}

// Returns a descriptor that the caller must keep and later pass to UnlockFolder, or -1. The lock
// belongs to the open file, so it also ends when the process does, and the "lock" file left on
// disk does not mean the folder is in use.
int Files::TryLockFolder(const std::string& dir) {
    if (!CreateDirectories(dir)) return -1;
    const std::string path = Combine(dir, "lock");
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("Files: cannot open " + path + ": " + errnoText(errno));
        return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        // EWOULDBLOCK means another holder has the lock, an expected answer that is not logged.
        if (err != EWOULDBLOCK) Log::Error("Files: cannot lock " + path + ": " + errnoText(err));
        return -1;
    }
    return fd;
}

void Files::UnlockFolder(int lock) {
    // Closing the descriptor releases the lock. A -1 from a failed attempt is accepted and
    // ignored.
    if (lock >= 0) ::close(lock);
}

bool Files::SyncFile(const std::string& path) {
    return syncPath(path, O_RDONLY);
}

bool Files::SyncDirectory(const std::string& dir) {
    // O_DIRECTORY makes the open fail when the path is not a folder.
    return syncPath(dir, O_RDONLY | O_DIRECTORY);
}

} // namespace engine
