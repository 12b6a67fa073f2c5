#pragma once
// An ordered list of callbacks (a button's onClick). Listeners run in the order added; a listener
// added or removed while the list runs takes effect from the next Invoke.
//
// Connect is the scoped form: it returns the call that removes the listener again, which is safe
// after the list itself is gone (see Engine::Subscriptions). A copy of a list starts empty, so a
// cloned button never calls the original's listeners.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

template <class... Args>
class CallbackList {
public:
    using Callback = std::function<void(Args...)>;

    CallbackList() = default;
    CallbackList(const CallbackList&) {}
    CallbackList& operator=(const CallbackList&) { return *this; }

    // Returns an id for RemoveListener.
    int AddListener(Callback fn) {
        core->listeners.emplace_back(core->nextId, std::move(fn));
        return core->nextId++;
    }
    void RemoveListener(int id) {
        std::erase_if(core->listeners, [id](const auto& l) { return l.first == id; });
    }
    void RemoveAllListeners() { core->listeners.clear(); }
    int Count() const { return static_cast<int>(core->listeners.size()); }

    // Adds `fn` and returns the call that removes it.
    std::function<void()> Connect(Callback fn) {
        int id = AddListener(std::move(fn));
        return [weak = std::weak_ptr<Core>(core), id] {
            if (auto c = weak.lock()) std::erase_if(c->listeners, [id](const auto& l) { return l.first == id; });
        };
    }

    void Invoke(Args... args) {
        auto snapshot = core->listeners;
        for (auto& [id, fn] : snapshot)
            if (fn) fn(args...);
    }

private:
    struct Core {
        int nextId = 1;
        std::vector<std::pair<int, Callback>> listeners;
    };
    std::shared_ptr<Core> core = std::make_shared<Core>();
};

}  // namespace Engine
