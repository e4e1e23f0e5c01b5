// The routine scheduler: starts routines inside the calling step, wakes them at their phase of the frame,
// and ends them with their owner.
#include "engine/core/routine.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/core/host.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine {

namespace {
// Reached by the awaiters and condition helpers, which have no scheduler at hand. Creating a
// conditional wait or suspending on a wait throws std::logic_error when no host is current.
Scheduler& activeScheduler() {
    ObjectHost* host = ObjectHost::current();
    if (!host) throw std::logic_error("no engine is running");
    return host->scheduler();
}

// The owner is read through its handle, so a null state or an owner that is already gone still
// yields a printable name for the log.
std::string ownerName(const RoutineState* s) {
    Component* c = s ? s->owner.get() : nullptr;
    return c ? c->name() + " (" + c->typeName() + ")" : std::string("a destroyed component");
}
}  // namespace

// Rethrowing recovers the exception's type for the log. The exception is then swallowed, so the
// coroutine runs on to its final suspend and counts as ended normally: routines waiting for it
// resume at once.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        log::error("Exception in a routine of {0}: {1}", ownerName(state.get()), e.what());
    } catch (...) {
        log::error("Exception in a routine of {0}", ownerName(state.get()));
    }
}

bool Routine::Awaiter::await_suspend(std::coroutine_handle<promise_type> parent) {
    // The exchange hands the child's frame to the scheduler, which must destroy it from here on. A
    // false result means the parent goes on without suspending.
    return activeScheduler().startChild(parent.promise().state, std::exchange(child, nullptr));
}

void RoutineHandle::Awaiter::await_suspend(std::coroutine_handle<Routine::promise_type> parent) {
    activeScheduler().waitFor(parent.promise().state, target);
}

unsigned long long detail::keepCondition(std::function<bool()> condition) {
    return activeScheduler().keepCondition(std::move(condition));
}

bool detail::keptConditionFalse(unsigned long long number) {
    const std::function<bool()>* holds = activeScheduler().keptCondition(number);
    // A missing number, an empty function and a false result all count as false, so
    // physicsStepsWhile then goes on without suspending. The condition stays kept until
    // await_resume drops it.
    return !holds || !*holds || !(*holds)();
}

void detail::dropCondition(unsigned long long number) {
    // After a wait that did suspend, the number is already taken and this does nothing.
    activeScheduler().takeCondition(number);
}

void detail::WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    Scheduler& scheduler = activeScheduler();
    scheduler.wait(h.promise().state, kind, amount, scheduler.takeCondition(condition));
}

unsigned long long Scheduler::keepCondition(std::function<bool()> condition) {
    // Numbers start at 1, because 0 marks a wait without a condition.
    const unsigned long long number = nextCondition_++;
    keptConditions_.emplace(number, std::move(condition));
    return number;
}

const std::function<bool()>* Scheduler::keptCondition(unsigned long long number) const {
    auto it = keptConditions_.find(number);
    return it == keptConditions_.end() ? nullptr : &it->second;
}

std::function<bool()> Scheduler::takeCondition(unsigned long long number) {
    if (number == 0) return {};  // a wait without a condition
    auto it = keptConditions_.find(number);
    if (it == keptConditions_.end()) return {};
    std::function<bool()> condition = std::move(it->second);
    keptConditions_.erase(it);
    return condition;
}

std::shared_ptr<RoutineState> Scheduler::adopt(Component& owner,
                                               std::coroutine_handle<Routine::promise_type> h) {
    auto state = std::make_shared<RoutineState>();
    state->handle = h;
    state->owner = &owner;
    state->ownerRaw = &owner;
    // The promise now shares ownership of the state while the state holds the frame's raw handle.
    // This cycle keeps both alive until finish() destroys the frame.
    h.promise().state = state;
    owner.routines_.push_back(state);
    return state;
}

RoutineHandle Scheduler::start(Component& owner, Routine routine) {
    if (!routine) return {};
    if (!owner.gameObject().activeInHierarchy() || owner.gameObject().destroyed()) {
        log::warning("Routine could not be started because the object {0} is inactive", owner.name());
        return {};
    }
    // The frame is released only after the checks above; on an early return the Routine's
    // destructor destroys it. The routine then runs up to its first wait before start() returns,
    // so the handle may already read as finished.
    auto state = adopt(owner, routine.release());
    resume(state);
    return RoutineHandle(state);
}

bool Scheduler::startChild(const std::shared_ptr<RoutineState>& parent,
                           std::coroutine_handle<Routine::promise_type> child) {
    Component* owner = parent->owner.get();
    if (!owner) {
        // The awaiter has given up the child, so it must be destroyed here or its frame would
        // leak.
        child.destroy();
        return false;
    }
    auto state = adopt(*owner, child);
    resume(state);
    // A child that ended without waiting has already run its finish(), so a parent added to its
    // waiters now would never be woken.
    if (state->finished) return false;
    parent->wait = WaitKind::Routine;
    state->waiters.push_back(parent);
    return true;
}

void Scheduler::waitFor(const std::shared_ptr<RoutineState>& parent,
                        const std::shared_ptr<RoutineState>& target) {
    parent->wait = WaitKind::Routine;
    target->waiters.push_back(parent);
}

void Scheduler::wait(const std::shared_ptr<RoutineState>& state, WaitKind kind, double amount,
                     std::function<bool()> condition) {
    state->wait = kind;
    // resumeFrame() compares this with its own frame number, to keep a wait from ending in the
    // frame it began.
    state->registeredFrame = frameCount ? frameCount() : 0;
    state->condition = std::move(condition);
    switch (kind) {
        case WaitKind::PhysicsStep:
        case WaitKind::PhysicsStepsWhile:
            physics_.push_back(state);
            break;
        case WaitKind::EndOfFrame:
            endOfFrame_.push_back(state);
            break;
        case WaitKind::GameSeconds:
            // The wake time is absolute: seconds(0.5) begun at game time 10 wakes at 10.5.
            state->wakeTime = (gameTime ? gameTime() : 0) + amount;
            frame_.push_back(state);
            break;
        case WaitKind::RealSeconds:
            state->wakeTime = (realTime ? realTime() : 0) + amount;
            frame_.push_back(state);
            break;
        default:
            frame_.push_back(state);
            break;
    }
}

void Scheduler::resume(const std::shared_ptr<RoutineState>& state) {
    if (state->finished) return;
    state->wait = WaitKind::None;
    // While this count is above zero the coroutine is executing and its frame must not be
    // destroyed. stop() then only sets a flag, which is acted on below once the coroutine has
    // suspended.
    ++state->running;
    state->handle.resume();
    --state->running;
    if (state->running == 0 && (state->handle.done() || state->stopRequested)) finish(state);
}

void Scheduler::finish(const std::shared_ptr<RoutineState>& state) {
    if (state->finished) return;
    // Must be read before destroy(), since the handle cannot be asked afterwards.
    bool stopped = !state->handle.done();
    // Set before the frame is destroyed, so that a stop() called from a destructor of the
    // routine's locals returns at once. Entries left in the wait lists are skipped by the same
    // flag.
    state->finished = true;
    state->handle.destroy();
    state->handle = nullptr;
    state->condition = nullptr;
    if (Component* owner = state->owner.get()) std::erase(owner->routines_, state);
    auto waiters = std::move(state->waiters);
    for (auto& w : waiters) {
        // A waiter may itself have been stopped in the meantime, and its frame is then gone.
        if (w->finished) continue;
        if (stopped) {
            // A parent whose child was stopped goes on at the next frame rather than hanging.
            w->wait = WaitKind::Frame;
            w->registeredFrame = frameCount ? frameCount() : 0;
            frame_.push_back(w);
        } else {
            // After a normal end the parent continues within the same call, not at the next phase.
            resume(w);
        }
    }
}

void Scheduler::stop(const std::shared_ptr<RoutineState>& state) {
    if (!state || state->finished) return;
    if (state->running > 0) {
        state->stopRequested = true;
        return;
    }
    finish(state);
}

void Scheduler::stopAll(Component& owner) {
    // Works on a copy because finish() erases from owner.routines_ during the loop.
    auto list = owner.routines_;
    for (auto& s : list) stop(s);
}

// Evaluates a waiting routine's condition; an exception in it is logged and stops the routine (false then).
bool Scheduler::conditionHolds(const std::shared_ptr<RoutineState>& s, bool& holds) {
    try {
        // A missing condition counts as false.
        holds = s->condition && s->condition();
        return true;
    } catch (const std::exception& e) {
        log::error("Exception in a routine's wait condition of {0}: {1}", ownerName(s.get()), e.what());
        stop(s);
        return false;
    }
}

void Scheduler::resumePhysicsStep() {
    // The list is taken out first, so a routine that waits for a physics step again lands in the
    // emptied physics_ and is not resumed twice in one step.
    auto list = std::move(physics_);
    physics_.clear();
    for (auto& s : list) {
        if (s->finished) continue;
        if (s->wait == WaitKind::PhysicsStepsWhile) {
            bool holds = false;
            if (!conditionHolds(s, holds)) continue;
            // If the condition holds after steps 1 and 2 but not after step 3, the routine is put
            // back twice and resumes in the third call.
            if (holds) {
                physics_.push_back(s);
                continue;
            }
        } else if (s->wait != WaitKind::PhysicsStep) {
            continue;
        }
        resume(s);
    }
}

void Scheduler::resumeEndOfFrame() {
    // As with physics steps, a routine that awaits the end of frame again while being resumed
    // waits for the next call.
    auto list = std::move(endOfFrame_);
    endOfFrame_.clear();
    for (auto& s : list)
        if (!s->finished && s->wait == WaitKind::EndOfFrame) resume(s);
}

void Scheduler::resumeFrame(long long frame, double gameNow, double realNow) {
    auto list = std::move(frame_);
    frame_.clear();
    for (auto& s : list) {
        if (s->finished) continue;
        // A wait begun in frame 7 is put back unchecked by resumeFrame(7) and first tested in
        // frame 8.
        if (s->registeredFrame >= frame) {
            frame_.push_back(s);
            continue;
        }
        bool ready = false;
        switch (s->wait) {
            case WaitKind::Frame:
                ready = true;
                break;
            case WaitKind::GameSeconds:
                // The tolerance absorbs rounding in summed frame times: ten steps of 0.1 add up to
                // slightly less than 1.0, yet still end a one-second wait begun at 0.
                ready = gameNow >= s->wakeTime - 1e-6;
                break;
            case WaitKind::RealSeconds:
                ready = realNow >= s->wakeTime - 1e-6;
                break;
            case WaitKind::Until:
            case WaitKind::While: {
                bool holds = false;
                // The condition threw and the routine has been stopped, so it must not go back
                // into the list.
                if (!conditionHolds(s, holds)) continue;
                ready = s->wait == WaitKind::Until ? holds : !holds;
                break;
            }
            default:
                continue;  // no longer waiting here
        }
        if (ready)
            resume(s);
        else
            frame_.push_back(s);
    }
}

}  // namespace engine
