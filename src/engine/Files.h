#pragma once
// File access for saved data: the user-data folder, atomic writes, listing and file times.

#include "engine/Log.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Static helpers over the file system; every failure is logged and reported by the return value.
class Files {
public:
    // The folder for saves, preferences and logs: the one set by SetUserDataPath (--data-dir), else
    // $XDG_DATA_HOME/runner, else ~/.local/share/runner. Created on first use.
    static std::string UserDataPath();
    // The same into out, whose storage is kept (a save asks for it at every run start).
    static void UserDataPathInto(std::string& out);
    // Empty text returns to the default folder.
    static void SetUserDataPath(const std::string& dir);
    // "<UserDataPath>/<name>".
    static std::string UserDataFile(std::string_view name);
    static std::string Combine(std::string_view dir, std::string_view name);

    static bool ReadAll(const std::string& path, std::string& out);
    // Writes "<path>.tmp", flushes it to disk, renames it over path and syncs the folder, so that a crash
    // at any point leaves either the old file or the new one whole. Creates missing parent folders.
    // A modification time, when given, is set on the file before it is renamed into place. Failures say why.
    static bool WriteAtomic(const std::string& path, std::string_view data,
                            std::optional<double> modifiedTime = std::nullopt);
    // Tests: WriteAtomic stops (returning false) after the temporary file is written, as if the process died.
    static void SetCrashBeforeRenameForTest(bool on);
    // Tests: the process "dies" after this many steps of writing (each WriteAtomic has three: the temporary file
    // written, flushed, renamed into place); from then on every write fails until called with -1.
    static void SetCutAfterStepsForTest(int steps);
    static bool CutHappenedForTest();

    static bool Exists(const std::string& path);
    static bool IsDirectory(const std::string& path);
    static std::optional<int64_t> FileSize(const std::string& path);
    // Removes a file or an empty folder. A path that does not exist counts as removed.
    static bool Remove(const std::string& path);
    // Removes a file or a folder with everything in it.
    static bool RemoveAll(const std::string& path);
    // Replaces an existing target.
    static bool Rename(const std::string& from, const std::string& to);
    static bool CreateDirectories(const std::string& dir);
    // Names (not paths) of the regular files in dir, sorted; empty when dir is missing.
    static std::vector<std::string> List(const std::string& dir);
    // Names of the sub-folders of dir, sorted.
    static std::vector<std::string> ListDirectories(const std::string& dir);

    // Last modification as seconds since 1970-01-01 UTC, with sub-second precision.
    static std::optional<double> ModifiedTime(const std::string& path);
    static bool SetModifiedTime(const std::string& path, double unixSeconds);

    // Takes the lock file "<dir>/lock" for as long as the returned descriptor stays open (closed by the system
    // when the process ends, also on a crash). -1 when another process holds it (or it cannot be made).
    static int TryLockFolder(const std::string& dir);
    static void UnlockFolder(int lock);

    // Background writes: writes queued with WriteInOrder run one after the other on a writer thread, each as
    // WriteAtomic does, so a slow disk never stalls a frame; each is on disk before the next begins. Off by
    // default (writes happen at once); the game turns them on, and Flush (also at quit) waits for the queue.
    static void SetBackgroundWrites(bool on);
    static bool BackgroundWrites();
    // done, when given, runs on the writer thread with the result (at once when background writes are off).
    static void WriteInOrder(std::string path, std::string data, std::optional<double> modifiedTime = std::nullopt,
                             std::function<void(bool)> done = {});
    // Runs task on the writer thread after every write queued before it and before any queued after it (at once
    // when background writes are off). A task that captures no more than two pointers is kept without the heap.
    static void RunInOrder(std::function<void()> task);
    // Logs the message, or on the writer thread keeps it for the next Flush or ReportBackgroundResults.
    static void Report(LogLevel level, const std::string& message);
    // Waits until every queued write is done, then logs what the writer had to report (on this thread).
    static void Flush();
    // Logs what the writer reported since the last call, without waiting.
    static void ReportBackgroundResults();
    // Tests and benchmarks: every flush to disk takes at least this long, as on a slow disk.
    static void SetSlowDiskForTest(double seconds);

    static bool SyncFile(const std::string& path);
    static bool SyncDirectory(const std::string& dir);
};

} // namespace engine
