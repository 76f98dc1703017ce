#pragma once
// Routines: C++20 coroutines resumed by the engine once per frame (Routine), or stepped by hand (StepRoutine).

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Behaviour;
struct RoutineState;
class StepRoutine;

enum class WaitKind { None, NextFrame, ScaledUntil, RealUntil, Predicate, Routine, Child };

// What a suspended routine waits for; shared by both routine kinds.
struct RoutinePromiseBase {
    WaitKind wait = WaitKind::None;
    double until = 0;
    std::function<bool()> predicate;
    std::shared_ptr<RoutineState> waitingOn; // a started routine
    std::weak_ptr<RoutineState> self;       // set for engine-resumed routines
    std::exception_ptr error;
    // Stepped routines: the nested routine being stepped in place of this one.
    std::shared_ptr<struct StepState> child;
    bool stepped = false;
    // Frames come from kept blocks: routines start all the time during a run (sounds, effects, spawns).
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
};

// The return type of an engine routine. Lazy: nothing runs until Behaviour::StartRoutine.
class Routine {
public:
    struct promise_type : RoutinePromiseBase {
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    explicit operator bool() const { return static_cast<bool>(h_); }
    std::coroutine_handle<promise_type> release() {
        auto h = h_;
        h_ = nullptr;
        return h;
    }

    // co_await on an unstarted routine starts it on the same host and waits for it to finish.
    struct Awaiter {
        std::coroutine_handle<promise_type> child;
        bool await_ready() const noexcept { return !child; }
        template <class P> bool await_suspend(std::coroutine_handle<P> h);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && { return Awaiter{release()}; }

private:
    std::coroutine_handle<promise_type> h_;
};

// State of a started engine routine (owned by the world's routine list).
struct RoutineState {
    std::coroutine_handle<> handle;
    RoutinePromiseBase* promise = nullptr;
    Behaviour* host = nullptr; // valid while the routine runs; cleared when the host goes
    uint64_t order = 0;
    int64_t lastStepFrame = -1;
    bool finished = false;
    bool running = false;
    ~RoutineState();
};

// Handle to a started routine; empty or finished handles are safe to use.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : s_(std::move(s)) {}
    bool running() const {
        auto s = s_.lock();
        return s && !s->finished;
    }
    bool done() const { return !running(); }
    explicit operator bool() const { return running(); }
    void Stop();
    std::shared_ptr<RoutineState> state() const { return s_.lock(); }

    struct Awaiter {
        std::shared_ptr<RoutineState> target;
        bool await_ready() const noexcept { return !target || target->finished; }
        template <class P> void await_suspend(std::coroutine_handle<P> h) {
            h.promise().wait = WaitKind::Routine;
            h.promise().waitingOn = target;
        }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{s_.lock()}; }

private:
    std::weak_ptr<RoutineState> s_;
};

// Awaitables.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) const { h.promise().wait = WaitKind::NextFrame; }
    void await_resume() const noexcept {}
};

// Seconds of scaled time: no progress while the time scale is 0.
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) const {
        h.promise().wait = WaitKind::ScaledUntil;
        h.promise().until = scaledNow() + seconds;
    }
    void await_resume() const noexcept {}
    static double scaledNow();
};

// Seconds of real time, whatever the time scale.
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) const {
        h.promise().wait = WaitKind::RealUntil;
        h.promise().until = realNow() + seconds;
    }
    void await_resume() const noexcept {}
    static double realNow();
};

// Resumes in the first frame (after this one) in which the predicate holds.
struct WaitUntil {
    std::function<bool()> pred;
    explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) {
        h.promise().wait = WaitKind::Predicate;
        h.promise().predicate = std::move(pred);
    }
    void await_resume() const noexcept {}
};

namespace detail {
// Starts a child routine on the host of the routine whose promise is given; false when it ended at once.
bool startChildRoutine(RoutinePromiseBase& parent, std::coroutine_handle<Routine::promise_type> child);
bool stepChild(RoutinePromiseBase& parent, StepRoutine child);
} // namespace detail

template <class P> bool Routine::Awaiter::await_suspend(std::coroutine_handle<P> h) {
    return detail::startChildRoutine(h.promise(), child);
}

struct StepState {
    std::coroutine_handle<> handle;
    RoutinePromiseBase* promise = nullptr;
    bool finished = false;
    bool running = false;
    ~StepState() {
        if (handle) handle.destroy();
    }
};

// A routine stepped by hand: step() runs it to its next suspension and reports whether it has finished.
// Replacing or dropping it from inside its own step is safe: the frame is freed after it suspends.
class StepRoutine {
public:
    struct promise_type : RoutinePromiseBase {
        promise_type() { stepped = true; }
        StepRoutine get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    StepRoutine() = default;
    explicit StepRoutine(std::shared_ptr<StepState> s) : s_(std::move(s)) {}

    // Runs to the next suspension. True when the routine has finished (or is empty).
    bool step();
    bool finished() const { return !s_ || s_->finished; }
    explicit operator bool() const { return static_cast<bool>(s_); }
    void reset() { s_.reset(); }
    const std::shared_ptr<StepState>& stateForAwait() const { return s_; }
    // Name used when an exception inside the routine is logged.
    std::string context;

    // co_await on a stepped routine runs it in place, one step per outer step, until it ends.
    struct Awaiter {
        std::shared_ptr<StepState> child;
        bool await_ready() const noexcept { return !child || child->finished; }
        template <class P> bool await_suspend(std::coroutine_handle<P> h) {
            return detail::stepChild(h.promise(), StepRoutine(child));
        }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && { return Awaiter{std::move(s_)}; }

private:
    std::shared_ptr<StepState> s_;
};

} // namespace engine
