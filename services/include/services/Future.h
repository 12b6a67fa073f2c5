#pragma once
// The result of an asynchronous service call, shaped like the analytics SDK's Future.
//
// Implemented: status (pending, complete, invalid), error code and message, result, completion
// callbacks (any number, each called once), a blocking wait with a time-out, copies that share
// one result; every call is thread-safe.
// Not yet: cancelling a call from the caller's side, chaining of futures.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Services {

enum class FutureStatus {
    Complete,  // finished, with a result or with an error
    Pending,   // still running
    Invalid,   // never started, or abandoned because the services were shut down
};

template <class T>
class Promise;

// A handle to the outcome of one call. Copies share the same outcome. A default-constructed
// future is Invalid. The result and error never change once the future is complete.
template <class T>
class Future {
public:
    using Callback = std::function<void(const Future<T>&)>;

    Future() = default;

    FutureStatus Status() const {
        if (!state) return FutureStatus::Invalid;
        std::lock_guard lock(state->mutex);
        return state->status;
    }

    // 0 while pending or on success; a code of the service that made the call on failure.
    int Error() const {
        if (!state) return 0;
        std::lock_guard lock(state->mutex);
        return state->error;
    }

    // Empty unless the call failed.
    std::string ErrorMessage() const {
        if (!state) return {};
        std::lock_guard lock(state->mutex);
        return state->errorMessage;
    }

    // The result when the call is complete without error; null while pending, when invalid and
    // after an error. The pointer stays valid as long as any copy of this future exists.
    const T* Result() const {
        if (!state) return nullptr;
        std::lock_guard lock(state->mutex);
        return state->result ? &*state->result : nullptr;
    }

    // Calls `callback` once when the future completes, on the thread that completes it (for the
    // services: a worker thread). If the future is already complete, calls it at once on this
    // thread. Never called for an invalid future. The callback must not block on this future.
    void OnCompletion(Callback callback) const {
        if (!state || !callback) return;
        {
            std::lock_guard lock(state->mutex);
            if (state->status == FutureStatus::Pending) {
                state->callbacks.push_back(std::move(callback));
                return;
            }
            if (state->status == FutureStatus::Invalid) return;
        }
        callback(*this);
    }

    // Blocks until the future is no longer pending and the callbacks registered before its
    // completion have returned, or until `timeout` has passed. Returns true when complete.
    bool Wait(std::chrono::milliseconds timeout) const {
        if (!state) return false;
        std::unique_lock lock(state->mutex);
        state->settledChanged.wait_for(lock, timeout, [this] {
            return state->settled ||
                   (state->status != FutureStatus::Pending && state->completingThread == std::this_thread::get_id());
        });
        return state->status == FutureStatus::Complete;
    }

private:
    friend class Promise<T>;

    struct State {
        std::mutex mutex;
        std::condition_variable settledChanged;
        FutureStatus status = FutureStatus::Pending;
        bool settled = false;
        std::thread::id completingThread;
        int error = 0;
        std::string errorMessage;
        std::optional<T> result;
        std::vector<Callback> callbacks;
    };

    explicit Future(std::shared_ptr<State> state_) : state(std::move(state_)) {}

    std::shared_ptr<State> state;
};

}  // namespace Services
