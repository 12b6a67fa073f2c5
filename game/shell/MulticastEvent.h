#pragma once
// One notification of the event bus: a list of handlers called in the order they were added.
//
// A handler is either an object and one of its methods, identified by that pair:
//     EventManager::OnEndgame.Add(this, &GUIManager::PlayEndgame);
//     EventManager::OnEndgame.Remove(this, &GUIManager::PlayEndgame);
// or a free callback identified by a key chosen by the caller (any address, usually `this`):
//     EventManager::OnNextSession.Add(this, [this] { ... });
//     EventManager::OnNextSession.Remove(this);
//
// Connect is the scoped form of Add: it returns the call that removes that handler again, for an
// Engine::Subscriptions that drops it when its component is disabled or destroyed:
//     subscriptions.Listen(EventManager::OnEndgame, this, &GUIManager::PlayEndgame);
//
// Adding the same handler twice calls it twice; Remove takes away the one added last and leaves
// the list unchanged when there is none. Invoke calls every handler with the arguments and does
// nothing when the list is empty. It calls the list as it was when the raise began: handlers
// added or removed by a handler take effect from the next raise. A handler that throws stops
// the raise (later handlers are not called) and the exception goes on to the raiser.
// Main thread only; no locks.

#include <array>
#include <concepts>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

template <class... Args>
class MulticastEvent {
public:
    template <class O, class M>
        requires std::is_member_function_pointer_v<M> && std::is_invocable_v<M, O*, Args...>
    void Add(O* object, M method) {
        Entry e = MakeKey(object, method);
        e.call = [object, method](Args... args) { std::invoke(method, object, args...); };
        Append(std::move(e));
    }

    template <class O, class M>
        requires std::is_member_function_pointer_v<M>
    void Remove(O* object, M method) {
        RemoveMatching(MakeKey(object, method));
    }

    // A free callback under `key`. The key must not be null.
    template <class F>
        requires(!std::is_member_function_pointer_v<std::decay_t<F>>) && std::is_invocable_v<F, Args...>
    void Add(const void* key, F&& callback) {
        Entry e;
        e.object = key;
        e.call = std::function<void(Args...)>(std::forward<F>(callback));
        Append(std::move(e));
    }

    template <class O, class M>
        requires std::is_member_function_pointer_v<M> && std::is_invocable_v<M, O*, Args...>
    std::function<void()> Connect(O* object, M method) {
        Add(object, method);
        return [this, object, method] { Remove(object, method); };
    }

    template <class F>
        requires(!std::is_member_function_pointer_v<std::decay_t<F>>) && std::is_invocable_v<F, Args...>
    std::function<void()> Connect(const void* key, F&& callback) {
        Add(key, std::forward<F>(callback));
        return [this, key] { Remove(key); };
    }

    // Removes the free callback added last under `key`.
    void Remove(const void* key) {
        Entry e;
        e.object = key;
        RemoveMatching(e);
    }

    void Invoke(Args... args) const {
        if (!handlers || handlers->empty()) return;
        std::shared_ptr<const List> snapshot = handlers;
        for (const Entry& e : *snapshot) e.call(args...);
    }

    bool Empty() const { return !handlers || handlers->empty(); }
    size_t Count() const { return handlers ? handlers->size() : 0; }
    void Clear() { handlers.reset(); }

private:
    static constexpr size_t kMethodBytes = 4 * sizeof(void*);

    struct Entry {
        const void* object = nullptr;
        std::type_index methodType = typeid(void);  // void: a free callback
        std::array<unsigned char, kMethodBytes> method{};
        std::function<void(Args...)> call;

        bool SameHandler(const Entry& o) const {
            return object == o.object && methodType == o.methodType && method == o.method;
        }
    };
    using List = std::vector<Entry>;

    template <class O, class M>
    static Entry MakeKey(O* object, M method) {
        static_assert(sizeof(M) <= kMethodBytes);
        Entry e;
        e.object = static_cast<const void*>(object);
        e.methodType = typeid(M);
        std::memcpy(e.method.data(), &method, sizeof(M));
        return e;
    }

    // The list is copied on change so that a raise in progress keeps the list it started with.
    void Append(Entry e) {
        auto next = handlers ? std::make_shared<List>(*handlers) : std::make_shared<List>();
        next->push_back(std::move(e));
        handlers = std::move(next);
    }

    void RemoveMatching(const Entry& key) {
        if (!handlers) return;
        for (size_t i = handlers->size(); i-- > 0;) {
            if (!(*handlers)[i].SameHandler(key)) continue;
            auto next = std::make_shared<List>(*handlers);
            next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
            handlers = std::move(next);
            return;
        }
    }

    std::shared_ptr<const List> handlers;
};
