// Routines: resumable sequences written as C++20 coroutines, owned by the component that started them.
//
//   engine::Routine Door::open() {
//       co_await engine::seconds(0.5f);
//       auto talking = [] { return GameMain::instance()->charting; };
//       co_await engine::physicsStepsWhile(talking);
//   }
//   startRoutine(open());
//
// Pass values, not references, into routines: the caller's locals are gone by the time the routine resumes.
// A condition whose lambda captures something with a destructor (a handle, a shared pointer, a string) must
// be named before it is awaited, `auto ready = [h] { return !h; }; co_await engine::until(ready);`: GCC 12
// destroys such a temporary twice when it stands inside the co_await expression.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/handle.h"

namespace engine {

class Component;
class Scheduler;

enum class WaitKind {
    None,
    PhysicsStep,
    PhysicsStepsWhile,
    Frame,
    EndOfFrame,
    GameSeconds,
    RealSeconds,
    Until,
    While,
    Routine
};

struct RoutineState {
    std::coroutine_handle<> handle;
    Handle<Component> owner;
    Component* ownerRaw = nullptr;
    WaitKind wait = WaitKind::None;
    double wakeTime = 0;
    long long registeredFrame = 0;
    std::function<bool()> condition;
    std::vector<std::shared_ptr<RoutineState>> waiters;  // routines waiting for this one to end
    int running = 0;
    bool finished = false;
    bool stopRequested = false;
};

class Routine {
  public:
    struct promise_type {
        std::shared_ptr<RoutineState> state;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    explicit operator bool() const { return static_cast<bool>(handle_); }
    std::coroutine_handle<promise_type> release() {
        auto h = handle_;
        handle_ = nullptr;
        return h;
    }

    // Awaiting a routine starts it on the awaiting routine's owner and waits until it ends.
    struct Awaiter {
        std::coroutine_handle<promise_type> child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(std::coroutine_handle<promise_type> parent);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && { return Awaiter{release()}; }

  private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    std::coroutine_handle<promise_type> handle_;
};

// Names a started routine, to stop it or wait for it. Reads as finished once the routine has ended.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(s) {}
    bool running() const {
        auto s = state_.lock();
        return s && !s->finished;
    }
    explicit operator bool() const { return running(); }
    std::shared_ptr<RoutineState> state() const { return state_.lock(); }

    struct Awaiter {
        std::shared_ptr<RoutineState> target;
        bool await_ready() const noexcept { return !target || target->finished; }
        void await_suspend(std::coroutine_handle<Routine::promise_type> parent);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{state_.lock()}; }

  private:
    std::weak_ptr<RoutineState> state_;
};

namespace detail {
// Kept trivially destructible, so that no temporary of the awaited call has a destructor for GCC 12 to run
// twice: a wait's condition is kept by the running engine's scheduler under a number until the wait takes it.
// Hands a wait's condition to the running engine's scheduler; throws when no engine runs.
unsigned long long keepCondition(std::function<bool()> condition);
// Whether a kept condition is false (or gone) now.
bool keptConditionFalse(unsigned long long number);
// Forgets a kept condition that no wait took.
void dropCondition(unsigned long long number);

struct WaitAwaiter {
    WaitKind kind;
    double amount = 0;
    unsigned long long condition = 0;  // the scheduler's number for the condition; 0: none
    bool await_ready() const { return kind == WaitKind::PhysicsStepsWhile && keptConditionFalse(condition); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    // A wait that did not suspend still holds its condition.
    void await_resume() const {
        if (condition) dropCondition(condition);
    }
};
}  // namespace detail

// The waits. Frame-phase waits (nextFrame, seconds, realSeconds, until, whileTrue) are checked from the
// frame after the one they start in; a physics-step wait resumes after the next physics step; an
// end-of-frame wait resumes after this frame's rendering. physicsStepsWhile goes on at once when its
// condition does not hold, else checks it after each physics step and resumes after the first one that finds
// it false: `while (busy()) co_await nextPhysicsStep();` in one wait.
inline detail::WaitAwaiter nextPhysicsStep() {
    return {WaitKind::PhysicsStep};
}
inline detail::WaitAwaiter nextFrame() {
    return {WaitKind::Frame};
}
inline detail::WaitAwaiter endOfFrame() {
    return {WaitKind::EndOfFrame};
}
inline detail::WaitAwaiter seconds(double s) {
    return {WaitKind::GameSeconds, s};
}
inline detail::WaitAwaiter realSeconds(double s) {
    return {WaitKind::RealSeconds, s};
}
template <class Condition>
detail::WaitAwaiter until(Condition&& condition) {
    return {WaitKind::Until, 0, detail::keepCondition(std::forward<Condition>(condition))};
}
template <class Condition>
detail::WaitAwaiter whileTrue(Condition&& condition) {
    return {WaitKind::While, 0, detail::keepCondition(std::forward<Condition>(condition))};
}
template <class Condition>
detail::WaitAwaiter physicsStepsWhile(Condition&& condition) {
    return {WaitKind::PhysicsStepsWhile, 0, detail::keepCondition(std::forward<Condition>(condition))};
}

// Runs every routine: starting, waking at each phase of the frame, stopping.
class Scheduler {
  public:
    RoutineHandle start(Component& owner, Routine routine);
    void stop(const std::shared_ptr<RoutineState>& state);
    void stopAll(Component& owner);

    void resumePhysicsStep();
    void resumeFrame(long long frame, double gameTime, double realTime);
    void resumeEndOfFrame();

    // Used by the awaiters.
    void wait(const std::shared_ptr<RoutineState>& state, WaitKind kind, double amount,
              std::function<bool()> condition);
    // Conditions of waits made but not yet awaited, by number.
    unsigned long long keepCondition(std::function<bool()> condition);
    const std::function<bool()>* keptCondition(unsigned long long number) const;
    std::function<bool()> takeCondition(unsigned long long number);
    bool startChild(const std::shared_ptr<RoutineState>& parent,
                    std::coroutine_handle<Routine::promise_type> child);
    void waitFor(const std::shared_ptr<RoutineState>& parent, const std::shared_ptr<RoutineState>& target);

    std::function<long long()> frameCount;
    std::function<double()> gameTime;
    std::function<double()> realTime;

  private:
    std::shared_ptr<RoutineState> adopt(Component& owner, std::coroutine_handle<Routine::promise_type> h);
    void resume(const std::shared_ptr<RoutineState>& state);
    void finish(const std::shared_ptr<RoutineState>& state);

    bool conditionHolds(const std::shared_ptr<RoutineState>& state, bool& holds);

    std::vector<std::shared_ptr<RoutineState>> physics_, frame_, endOfFrame_;
    std::unordered_map<unsigned long long, std::function<bool()>> keptConditions_;
    unsigned long long nextCondition_ = 1;
};

}  // namespace engine
