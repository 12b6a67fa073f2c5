#pragma once
// The producing side of a Future: the service (or a test double) that runs the call completes it.
//
// Implemented: complete with a result, fail with an error code and message, and abandonment: when
// the last copy of an unfinished promise is destroyed, its future turns Invalid and its callbacks
// are dropped (as the analytics SDK does with the calls of an app that is deleted).
// Not yet: progress reports.

#include <services/Future.h>

namespace Services {

// Copies share one outcome; only the first Complete or Fail counts.
template <class T>
class Promise {
public:
    Promise() : core(std::make_shared<Core>()) {}

    Future<T> GetFuture() const { return Future<T>(core->state); }

    // Completes the future with `result` and runs its callbacks on this thread.
    void Complete(T result) { Finish(0, {}, std::move(result)); }

    // Completes the future with an error; `error` should not be 0. Runs its callbacks on this thread.
    void Fail(int error, std::string message) { Finish(error, std::move(message), std::nullopt); }

private:
    using State = typename Future<T>::State;

    struct Core {
        std::shared_ptr<State> state = std::make_shared<State>();
        ~Core() {
            std::lock_guard lock(state->mutex);
            if (state->status != FutureStatus::Pending) return;
            state->status = FutureStatus::Invalid;
            state->settled = true;
            state->callbacks.clear();
            state->settledChanged.notify_all();
        }
    };

    void Finish(int error, std::string message, std::optional<T> result) {
        State& state = *core->state;
        std::vector<typename Future<T>::Callback> callbacks;
        {
            std::lock_guard lock(state.mutex);
            if (state.status != FutureStatus::Pending) return;
            state.status = FutureStatus::Complete;
            state.completingThread = std::this_thread::get_id();
            state.error = error;
            state.errorMessage = std::move(message);
            state.result = std::move(result);
            callbacks.swap(state.callbacks);
        }
        // Callbacks run outside the lock so that they may read the future they were given.
        Future<T> future = GetFuture();
        for (auto& callback : callbacks) callback(future);
        std::lock_guard lock(state.mutex);
        state.settled = true;
        state.settledChanged.notify_all();
    }

    std::shared_ptr<Core> core;
};

}  // namespace Services
