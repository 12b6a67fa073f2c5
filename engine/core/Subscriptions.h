#pragma once
// A component's connections to callback lists and notifications, dropped together.
//
//     subscriptions.Listen(backBtn->onClick, [this] { OnBack(); });
//     subscriptions.Listen<&GUIManager::PlayEndgame>(EventManager::OnEndgame, this);
//     subscriptions.Add([id, &app] { app.RemoveListener(id); });
//
// Listen(source, args...) calls source.Connect(args...), which subscribes and returns the call
// that undoes it. Every source's undo is safe after the source itself is gone (it holds a weak
// handle or the source lives longer than any component), so Clear may run in any order of
// destruction. Clear runs the undo calls newest first, each once; the destructor clears.
// A copy starts empty: connections belong to the object that made them, never to its clone.
// Main thread only.

#include <functional>
#include <utility>
#include <vector>

namespace Engine {

class Subscriptions {
public:
    using Disconnect = std::function<void()>;

    Subscriptions() = default;
    Subscriptions(const Subscriptions&) {}
    Subscriptions& operator=(const Subscriptions& other) {
        if (this != &other) Clear();
        return *this;
    }
    ~Subscriptions() { Clear(); }

    // Keeps an undo call; an empty one is ignored.
    void Add(Disconnect disconnect) {
        if (disconnect) disconnects.push_back(std::move(disconnect));
    }

    template <class Source, class... Args>
    void Listen(Source& source, Args&&... args) {
        Add(source.Connect(std::forward<Args>(args)...));
    }

    // The form for sources that take the handler method as a template argument:
    //     subscriptions.Listen<&GUIManager::PlayEndgame>(EventManager::OnEndgame, this);
    template <auto Method, class Source, class Object>
    void Listen(Source& source, Object* object) {
        Add(source.template Connect<Method>(object));
    }

    // Drops every connection. Safe to call from inside one of the connected callbacks.
    void Clear() {
        std::vector<Disconnect> undo;
        undo.swap(disconnects);
        for (auto it = undo.rbegin(); it != undo.rend(); ++it) (*it)();
    }

    size_t Count() const { return disconnects.size(); }
    bool Empty() const { return disconnects.empty(); }

private:
    std::vector<Disconnect> disconnects;
};

}  // namespace Engine
