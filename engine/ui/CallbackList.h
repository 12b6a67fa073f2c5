#pragma once
// An ordered list of callbacks (a button's onClick). Listeners run in the order added; a listener
// added or removed while the list runs takes effect from the next Invoke.

#include <functional>
#include <utility>
#include <vector>

namespace Engine {

template <class... Args>
class CallbackList {
public:
    using Callback = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Callback fn) {
        listeners.emplace_back(nextId, std::move(fn));
        return nextId++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners, [id](const auto& l) { return l.first == id; });
    }
    void RemoveAllListeners() { listeners.clear(); }
    int Count() const { return static_cast<int>(listeners.size()); }

    void Invoke(Args... args) {
        auto snapshot = listeners;
        for (auto& [id, fn] : snapshot)
            if (fn) fn(args...);
    }

private:
    int nextId = 1;
    std::vector<std::pair<int, Callback>> listeners;
};

}  // namespace Engine
