#pragma once
// A list of callbacks that any code may add to and that is invoked as one: the callbacks run in
// the order they were added. Main thread only.

#include <functional>
#include <utility>
#include <vector>

namespace Brix::Common {

template <class... Args>
class MulticastCallback {
public:
    using Handler = std::function<void(Args...)>;

    // Returns an id for RemoveListener; an empty handler is ignored (id 0).
    int AddListener(Handler handler) {
        if (!handler) return 0;
        handlers.emplace_back(++lastId, std::move(handler));
        return lastId;
    }
    void RemoveListener(int id) {
        std::erase_if(handlers, [id](const auto& entry) { return entry.first == id; });
    }
    void RemoveAllListeners() { handlers.clear(); }

    // True when at least one callback is set.
    bool IsSet() const { return !handlers.empty(); }
    explicit operator bool() const { return IsSet(); }

    // Calls every callback set when the call begins; callbacks added or removed meanwhile take
    // effect from the next call. A callback that throws stops the rest.
    void Invoke(Args... args) const {
        auto current = handlers;
        for (auto& entry : current) entry.second(args...);
    }

private:
    std::vector<std::pair<int, Handler>> handlers;
    int lastId = 0;
};

}  // namespace Brix::Common
