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
//
// Cost: a raise that is not inside another calls its handlers and does little else; handlers of
// one class and method added one after another (every strip item on one event) are called
// together, one indirect call for the lot. Raises inside raises go the longer way (they look
// for removed handlers), and a raise whose handlers removed some compacts the list when it ends.
// Adding or removing a method handler allocates only when the list outgrows the most it has
// held; a free callback is held on the heap.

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
        Append(std::move(e));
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
        Append(std::move(e));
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
        Append(std::move(e));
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
        const Entry* first = entries.data();
        const Entry* end = first + entries.size();
        if (first == end) return;
        if (raise != kIdle) [[unlikely]] {
            InvokeNested(args...);
            return;
        }
        // The outermost raise. Nothing is marked removed when it begins (marks live only while a
        // raise runs), what its handlers remove or add counts from the next raise, and the entries
        // it runs over stay where they are until it ends (see Append), so it walks them as they
        // were without looking at them. It sets the state rather than counting, so raises in a
        // row carry no chain of loads and stores through the bus.
        raise = kRaising;
        OutermostRaise scope{*this};
        first->thunk(first, end, args...);
    }

    bool Empty() const { return Count() == 0; }
    size_t Count() const { return entries.size() - removedCount; }
    void Clear() {
        if (raise != kIdle) {
            for (Entry& e : entries) MarkRemoved(e);
        } else {
            entries.clear();
            removedCount = 0;
        }
    }

private:
    static constexpr size_t kMethodBytes = 2 * sizeof(void*);
    struct Entry;
    // Calls the handlers from `first` up to `end` in order: those right after `first` that have
    // its thunk (the same class and method) in one loop, so a run of listeners of one kind (every
    // strip item, every enemy) costs one indirect call, and the rest by handing on to the next
    // entry's thunk as its last act (a jump in an optimised build, so a change of kind costs no
    // call and return; an unoptimised build nests one call for each). An entry is read before its
    // handler is called, so a nested raise may call one entry alone (`end` right after it) while
    // the entries can move under it.
    using Thunk = void (*)(const Entry* first, const Entry* end, Args... args);

    // The fields a raise reads come first.
    struct Entry {
        Thunk thunk = nullptr;
        void* object = nullptr;  // what the thunk calls: the handler object, or the free callback
        std::array<unsigned char, kMethodBytes> method{};
        unsigned removedAt = 0;     // raise generation of a pending removal
        const void* key = nullptr;  // what Remove matches: the handler object, or the caller's key
        std::unique_ptr<std::function<void(Args...)>> free;  // free callbacks only
    };

    template <class O, class M>
    static void CallMethod(const Entry* e, const Entry* end, Args... args) {
        do {
            M method;
            std::memcpy(&method, e->method.data(), sizeof(M));
            (static_cast<O*>(e->object)->*method)(args...);
        } while (++e != end && e->thunk == &CallMethod<O, M>);
        if (e != end) e->thunk(e, end, args...);
    }
    template <class O, auto Method>
    static void CallBound(const Entry* e, const Entry* end, Args... args) {
        do (static_cast<O*>(e->object)->*Method)(args...);
        while (++e != end && e->thunk == &CallBound<O, Method>);
        if (e != end) e->thunk(e, end, args...);
    }
    // A removed free callback stays alive until the outermost raise ends, so this is safe.
    static void CallFree(const Entry* e, const Entry* end, Args... args) {
        do (*static_cast<std::function<void(Args...)>*>(e->object))(args...);
        while (++e != end && e->thunk == &CallFree);
        if (e != end) e->thunk(e, end, args...);
    }

    // kChanged: the outermost raise has something to fold in when it ends (removals, or entries
    // that had to move while it ran).
    enum RaiseState : unsigned char { kIdle, kRaising, kChanged };

    // Ends the outermost raise, also by exception.
    struct OutermostRaise {
        const MulticastEvent& event;
        ~OutermostRaise() {
            if (event.raise != kRaising) [[unlikely]]
                event.FinishChangedRaise();
            event.raise = kIdle;
        }
    };

    // A raise from inside a handler: it skips the handlers removed before it began (the outer
    // raise still calls them), indexes the entries afresh after each call, and leaves the
    // clean-up to the outer raise.
    [[gnu::noinline]] void InvokeNested(Args... args) const {
        const size_t count = entries.size();
        const unsigned generation = generationCounter;
        for (size_t i = 0; i < count; ++i) {
            const Entry& e = entries[i];
            if (e.removedAt != 0 && e.removedAt <= generation) continue;
            e.thunk(&e, &e + 1, args...);
        }
    }

    // While a raise runs, the entries it walks must not move: a list that is full moves to a
    // larger one and the raise's own stays behind, its thunks and objects as they were, until
    // the raise ends. The list keeps its capacity, so steady churn allocates nothing.
    void Append(Entry&& e) {
        if (raise != kIdle && entries.size() == entries.capacity()) [[unlikely]]
            GrowDuringRaise();
        entries.push_back(std::move(e));
    }

    [[gnu::noinline]] void GrowDuringRaise() {
        std::vector<Entry> grown;
        grown.reserve(2 * entries.capacity());
        for (Entry& e : entries) grown.push_back(std::move(e));
        // Only the first list of this raise is walked by it; a later one no raise walks.
        if (walked.capacity() == 0) walked = std::move(entries);
        entries = std::move(grown);
        raise = kChanged;
    }

    void MarkRemoved(Entry& e) {
        if (e.removedAt != 0) return;
        // Raises that began before this removal still call the handler (they run the list as it
        // was); raises that begin later skip it until the list is compacted.
        e.removedAt = ++generationCounter;
        ++removedCount;
        raise = kChanged;
    }

    template <class Match>
    void RemoveLast(Match match) {
        for (size_t i = entries.size(); i-- > 0;) {
            Entry& e = entries[i];
            if (e.removedAt != 0 || !match(e)) continue;
            if (raise != kIdle) MarkRemoved(e);
            else entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }

    // Out of line: raises that change nothing never come here.
    [[gnu::noinline]] void FinishChangedRaise() const {
        raise = kIdle;
        walked = std::vector<Entry>();
        if (removedCount == 0) return;
        std::erase_if(entries, [](const Entry& e) { return e.removedAt != 0; });
        removedCount = 0;
        generationCounter = 0;  // no marks are left to compare with
    }

    // Mutable so that a const raise can fold in the changes its handlers made.
    mutable std::vector<Entry> entries;
    mutable std::vector<Entry> walked;  // the entries the outermost raise walks, if they had to move
    mutable size_t removedCount = 0;
    mutable RaiseState raise = kIdle;
    mutable unsigned generationCounter = 0;
};
