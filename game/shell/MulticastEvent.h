#pragma once
// One notification of the event bus: a list of handlers called in the order they were added.
//
// A handler is either an object and one of its methods, identified by that pair:
//     EventManager::OnEndgame.Add<&GUIManager::PlayEndgame>(this);
//     EventManager::OnEndgame.Remove<&GUIManager::PlayEndgame>(this);
// (the method as a template argument is called directly; the older form with the method as an
// argument, Add(this, &GUIManager::PlayEndgame), works too but costs a second indirect call; a
// handler is removed in the form it was added),
// or a free callback identified by a key chosen by the caller (any address, usually `this`):
//     EventManager::OnNextSession.Add(this, [this] { ... });
//     EventManager::OnNextSession.Remove(this);
// Connect is the scoped form of Add: it returns the call that removes that handler again, for an
// Engine::Subscriptions that drops it when its component is disabled or destroyed:
//     subscriptions.Listen<&GUIManager::PlayEndgame>(EventManager::OnEndgame, this);
//
// Adding the same handler twice calls it twice; Remove takes away the one added last and leaves
// the list unchanged when there is none. Invoke calls every handler with the arguments and does
// nothing when the list is empty. It calls the list as it was when the raise began: handlers
// added or removed by a handler take effect from the next raise. A handler that throws stops
// the raise (later handlers are not called) and the exception goes on to the raiser.
// Main thread only; no locks.

#include <array>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

template <class... Args>
class MulticastEvent {
public:
    template <auto Method, class O>
    requires std::is_member_function_pointer_v<decltype(Method)> && std::is_invocable_v<decltype(Method), O*, Args...>
    void Add(O* object) {
        Entry e;
        e.object = object;
        e.key = object;
        e.thunk = &CallBound<O, Method>;
        entries.push_back(std::move(e));
    }

    template <auto Method, class O>
    requires std::is_member_function_pointer_v<decltype(Method)>
    void Remove(O* object) {
        if constexpr (std::is_invocable_v<decltype(Method), O*, Args...>)
            RemoveLast([object](const Entry& e) { return e.key == object && e.thunk == &CallBound<O, Method>; });
    }

    template <auto Method, class O>
    requires std::is_member_function_pointer_v<decltype(Method)> && std::is_invocable_v<decltype(Method), O*, Args...>
        std::function<void()> Connect(O* object) {
        Add<Method>(object);
        return [this, object] { Remove<Method>(object); };
    }

    template <class O, class M>
    requires std::is_member_function_pointer_v<M> && std::is_invocable_v<M, O*, Args...>
    void Add(O* object, M method) {
        static_assert(sizeof(M) <= kMethodBytes);
        Entry e;
        e.object = object;
        e.key = object;
        e.thunk = &CallMethod<O, M>;
        std::memcpy(e.method.data(), &method, sizeof(M));
        entries.push_back(std::move(e));
    }

    template <class O, class M>
    requires std::is_member_function_pointer_v<M>
    void Remove(O* object, M method) {
        if constexpr (std::is_invocable_v<M, O*, Args...>) {
            std::array<unsigned char, kMethodBytes> bytes{};
            std::memcpy(bytes.data(), &method, sizeof(M));
            RemoveLast(
                [&](const Entry& e) { return e.key == object && e.thunk == &CallMethod<O, M> && e.method == bytes; });
        }
    }

    // A free callback under `key`. The key must not be null.
    template <class F>
    requires(!std::is_member_function_pointer_v<std::decay_t<F>>) && std::is_invocable_v<F, Args...> void Add(
                                                                         const void* key, F&& callback) {
        Entry e;
        e.key = key;
        e.thunk = &CallFree;
        // Held apart from the list, so growing the list during a raise never moves a running callback.
        e.free = std::make_unique<std::function<void(Args...)>>(std::forward<F>(callback));
        e.object = e.free.get();
        entries.push_back(std::move(e));
    }

    // Removes the free callback added last under `key`.
    void Remove(const void* key) {
        RemoveLast([key](const Entry& e) { return e.key == key && e.thunk == &CallFree; });
    }

    template <class O, class M>
    requires std::is_member_function_pointer_v<M> && std::is_invocable_v<M, O*, Args...> std::function<void()> Connect(
        O* object, M method) {
        Add(object, method);
        return [this, object, method] { Remove(object, method); };
    }

    template <class F>
    requires(!std::is_member_function_pointer_v<std::decay_t<F>>) &&
        std::is_invocable_v<F, Args...> std::function<void()> Connect(const void* key, F&& callback) {
        Add(key, std::forward<F>(callback));
        return [this, key] { Remove(key); };
    }

    void Invoke(Args... args) const {
        // The raise covers the handlers there when it began; entries removed meanwhile are only
        // marked, and the list is compacted when the outermost raise ends.
        const size_t count = entries.size();
        if (count == 0) return;
        RaiseScope scope(*this);
        for (size_t i = 0; i < count; ++i) {
            const Entry& e = entries[i];
            if (e.removedAt != 0 && e.removedAt <= scope.generation) continue;
            // The thunk reads the method bytes before it calls, so a handler that grows the list
            // (moving the entries) never reads a moved entry.
            e.thunk(e.object, e.method.data(), args...);
        }
    }

    bool Empty() const { return Count() == 0; }
    size_t Count() const { return entries.size() - removedCount; }
    void Clear() {
        if (raising > 0) {
            for (Entry& e : entries) MarkRemoved(e);
        } else {
            entries.clear();
            removedCount = 0;
        }
    }

private:
    static constexpr size_t kMethodBytes = 2 * sizeof(void*);
    using Thunk = void (*)(void* object, const unsigned char* method, Args... args);

    // The fields a raise reads come first, so a handler costs one cache line at most.
    struct Entry {
        Thunk thunk = nullptr;
        void* object = nullptr;     // what the thunk calls: the handler object, or the free callback
        unsigned removedAt = 0;     // raise generation of a pending removal
        const void* key = nullptr;  // what Remove matches: the handler object, or the caller's key
        std::array<unsigned char, kMethodBytes> method{};
        std::unique_ptr<std::function<void(Args...)>> free;  // free callbacks only
    };

    template <class O, class M>
    static void CallMethod(void* object, const unsigned char* bytes, Args... args) {
        M method;
        std::memcpy(&method, bytes, sizeof(M));
        (static_cast<O*>(object)->*method)(args...);
    }
    template <class O, auto Method>
    static void CallBound(void* object, const unsigned char*, Args... args) {
        (static_cast<O*>(object)->*Method)(args...);
    }
    // A removed free callback stays alive until the outermost raise ends, so this is safe.
    static void CallFree(void* callback, const unsigned char*, Args... args) {
        (*static_cast<std::function<void(Args...)>*>(callback))(args...);
    }

    // Counts nested raises; the outermost one compacts the list when it ends, also by exception.
    struct RaiseScope {
        const MulticastEvent& event;
        unsigned generation;
        explicit RaiseScope(const MulticastEvent& ev) : event(ev), generation(ev.generationCounter) { ++ev.raising; }
        ~RaiseScope() {
            if (--event.raising == 0 && event.removedCount != 0) event.Compact();
        }
    };

    void MarkRemoved(Entry& e) {
        if (e.removedAt != 0) return;
        // Raises that began before this removal still call the handler (they run the list as it
        // was); raises that begin later skip it until the list is compacted.
        e.removedAt = ++generationCounter;
        ++removedCount;
    }

    template <class Match>
    void RemoveLast(Match match) {
        for (size_t i = entries.size(); i-- > 0;) {
            Entry& e = entries[i];
            if (e.removedAt != 0 || !match(e)) continue;
            if (raising > 0) MarkRemoved(e);
            else entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }

    void Compact() const {
        if (removedCount == 0) return;
        std::erase_if(entries, [](const Entry& e) { return e.removedAt != 0; });
        removedCount = 0;
    }

    // Mutable so that a const raise can fold in the changes its handlers made.
    mutable std::vector<Entry> entries;
    mutable size_t removedCount = 0;
    mutable unsigned raising = 0;
    mutable unsigned generationCounter = 0;
};
