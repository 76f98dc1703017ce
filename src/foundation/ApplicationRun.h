#pragma once
// Static state of the game's singletons that belongs to one run of the application, put back when an engine starts.

#include <functional>

// Each new engine is a new run of the application: flags such as "loading has finished" or "the application is
// quitting" start over. Types register how to clear their state once, at static initialisation or first use.
class ApplicationRun {
public:
    static void OnNewRun(std::function<void()> reset);
    // Runs every registered reset (the engine's start does this; tests may too).
    static void Reset();
};
