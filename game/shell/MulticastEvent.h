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
// A handler may end the bus itself (by destroying its owner): the handlers after it are not
// called, and the raise touches nothing of the bus on its way out. A free callback that is
// removed is destroyed once the bus is in order again, so what its captures do on the way out
// (use the bus, or end it) is safe.
//
// Cost: a raise that is not inside another calls its handlers and does little else; handlers of
// one class and method added one after another (every strip item on one event) are called
// together, one indirect call for the lot. Raises inside raises go the longer way (they look
// for removed handlers), and a raise whose handlers removed some compacts the list when it ends.
// Remove finds its handler through a small index of the handlers by key, so taking away every
// handler of a long list costs in proportion to the list, not to its square; removed entries
// are swept out by the next raise or when the list would otherwise grow. Adding or removing a
// method handler allocates only when the list outgrows the most it has held; a free callback is
// held on the heap.

#include <algorithm>
#include <array>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

template <class... Args>
class MulticastEvent {
public:
    MulticastEvent() = default;
    MulticastEvent(const MulticastEvent&) = delete;
    MulticastEvent& operator=(const MulticastEvent&) = delete;
    ~MulticastEvent() {
        if (!Raising()) return;
        // Ended by one of its own handlers: the list the raise walks outlives the bus, every
        // handler still to come turned into one that does nothing.
        auto* orphan = new Orphan{std::move(walked), std::move(entries)};
        for (Entry& e : orphan->walked) e.thunk = &Stopped;
        for (Entry& e : orphan->entries) e.thunk = &Stopped;
        raising->orphan = orphan;
        raising->outcome = kEnded;
    }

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
            RemoveLast(object, &CallBound<O, Method>, [](const Entry&) { return true; });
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
            RemoveLast(object, &CallMethod<O, M>, [&](const Entry& e) { return e.method == bytes; });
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
        RemoveLast(key, &CallFree, [](const Entry&) { return true; });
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
        if (raising != nullptr) [[unlikely]] {
            InvokeSlow(args...);
            return;
        }
        // One method handler needs no raise around it: nothing of the list is read once it is
        // called, so what it adds, removes or ends is simply there for the next raise. (A free
        // callback removing itself would be destroyed while it runs.)
        if (end - first == 1 && first->thunk != &CallFree) {
            first->thunk(first, end, args...);
            return;
        }
        // The outermost raise. Nothing is marked removed when it begins (an idle list is swept
        // first), what its handlers remove or add counts from the next raise, and the entries it
        // runs over stay where they are until it ends (see Append), so it walks them as they were
        // without looking at them. Its state lives on its own stack, so raises in a row carry no
        // chain of loads and stores through the bus, and a handler that ends the bus leaves it
        // somewhere to report to.
        RaiseState state;
        raising = &state;
        OutermostRaise scope{this, state};
        first->thunk(first, end, args...);
    }

    bool Empty() const { return Count() == 0; }
    size_t Count() const { return entries.size() - removedCount; }
    void Clear() {
        if (Raising()) {
            for (Entry& e : entries)
                if (e.removedAt == 0) MarkRemoved(e);
            return;
        }
        // The callbacks go last, once the bus is empty: their captures may use it again.
        std::vector<Entry> old;
        old.swap(entries);
        removedCount = 0;
        generationCounter = 0;
        raising = nullptr;
        std::fill(heads.begin(), heads.end(), -1);
    }

private:
    static constexpr size_t kMethodBytes = 2 * sizeof(void*);
    struct Entry;
    using Callback = std::function<void(Args...)>;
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
        unsigned removedAt = 0;          // raise generation of a pending removal
        int older = -1;                  // the entry added before it in its bucket of the index
        const void* key = nullptr;       // what Remove matches: the handler object, or the caller's key
        std::unique_ptr<Callback> free;  // free callbacks only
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
        do (*static_cast<Callback*>(e->object))(args...);
        while (++e != end && e->thunk == &CallFree);
        if (e != end) e->thunk(e, end, args...);
    }
    // What the handlers still to come of a raise become when a handler ends the bus.
    static void Stopped(const Entry*, const Entry*, Args...) {}

    // The lists a raise still walks when its bus is destroyed under it.
    struct Orphan {
        std::vector<Entry> walked, entries;
    };
    // What the outermost raise has to do when it ends: nothing, fold in what its handlers
    // changed (removals, or entries that had to move while it ran), or free the lists it walked
    // when a handler ended the bus (`orphan`, set only then, so a raise stores one byte).
    enum Outcome : unsigned char { kUnchanged, kChanged, kEnded };
    struct RaiseState {
        Outcome outcome = kUnchanged;
        Orphan* orphan;
        RaiseState() {}
    };
    // Where `raising` points while the bus is idle with removed entries still in the list, so
    // that a raise needs one test to see that it has to sweep first. Never written.
    static inline RaiseState idleWithRemovals{};
    bool Raising() const { return raising != nullptr && raising != &idleWithRemovals; }

    // Ends the outermost raise, also by exception.
    // Apart from the state it points at, so that only the state is reachable from the handlers and
    // the bus stays in a register across them.
    struct OutermostRaise {
        const MulticastEvent* event;
        RaiseState& state;
        ~OutermostRaise() {
            if (state.outcome != kUnchanged) [[unlikely]]
                Finish(event, state);
            else event->raising = nullptr;
        }
    };

    // Out of line: raises that change nothing never come here.
    [[gnu::noinline]] static void Finish(const MulticastEvent* event, RaiseState& state) {
        if (state.outcome == kEnded) {
            delete state.orphan;  // the bus itself is gone
            return;
        }
        event->Tidy();
    }

    [[gnu::noinline]] void InvokeSlow(Args... args) const {
        if (raising != &idleWithRemovals) {
            InvokeNested(args...);
            return;
        }
        Compact();
        Invoke(args...);
    }

    // A raise from inside a handler: it skips the handlers removed before it began (the outer
    // raise still calls them), indexes the entries afresh after each call, and leaves the
    // clean-up to the outer raise. It stops when a handler ends the bus.
    void InvokeNested(Args... args) const {
        const RaiseState* outer = raising;  // on the outermost raise's stack: outlives the bus
        const size_t count = entries.size();
        const unsigned generation = generationCounter;
        for (size_t i = 0; i < count; ++i) {
            const Entry& e = entries[i];
            if (e.removedAt != 0 && e.removedAt <= generation) continue;
            e.thunk(&e, &e + 1, args...);
            if (outer->outcome == kEnded) return;
        }
    }

    // The end of a raise that changed the list: nothing of the handlers' runs until the list is
    // in order, then the callbacks removed during the raise are destroyed, last, touching
    // nothing of the bus after them (their captures may add, remove, raise or end the bus).
    void Tidy() const {
        raising = nullptr;
        walked = std::vector<Entry>();  // entries moved out of: no callbacks left in them
        if (removedCount == 0) return;
        std::vector<std::unique_ptr<Callback>> dying;
        for (Entry& e : entries)
            if (e.removedAt != 0 && e.free) dying.push_back(std::move(e.free));
        Compact();
    }

    // Drops the entries marked removed (none holds a callback any more) and indexes the rest.
    void Compact() const {
        std::erase_if(entries, [](const Entry& e) { return e.removedAt != 0; });
        removedCount = 0;
        generationCounter = 0;  // no marks are left to compare with
        raising = nullptr;
        Reindex(heads.size());
    }

    // While a raise runs, the entries it walks must not move: a list that is full moves to a
    // larger one and the raise's own stays behind, its thunks and objects as they were, until
    // the raise ends. The list keeps its capacity, so steady churn allocates nothing.
    void Append(Entry&& e) {
        if (entries.size() == entries.capacity()) [[unlikely]]
            MakeRoom();
        const size_t bucket = Bucket(e.key, e.thunk);
        e.older = heads[bucket];
        heads[bucket] = static_cast<int>(entries.size());
        entries.push_back(std::move(e));
    }

    [[gnu::noinline]] void MakeRoom() {
        if (Raising()) {
            std::vector<Entry> grown;
            grown.reserve(std::max<size_t>(4, 2 * entries.capacity()));
            for (Entry& e : entries) grown.push_back(std::move(e));
            // Only the first list of this raise is walked by it; a later one no raise walks.
            if (walked.capacity() == 0) walked = std::move(entries);
            entries = std::move(grown);
            raising->outcome = kChanged;
        } else if (removedCount > 0 && 2 * removedCount >= entries.size()) {
            Compact();  // at least half of the list was removed: sweeping pays for itself
        } else {
            entries.reserve(std::max<size_t>(4, 2 * entries.capacity()));
        }
        if (heads.size() < entries.capacity()) Reindex(std::bit_ceil(entries.capacity()));
    }

    // The index: for each bucket of (key, thunk), the entry added last, each entry linking to
    // the one added before it in its bucket, so Remove meets the newest first.
    size_t Bucket(const void* key, Thunk thunk) const {
        auto k = reinterpret_cast<std::uintptr_t>(key), t = reinterpret_cast<std::uintptr_t>(thunk);
        return static_cast<size_t>((((k >> 3) ^ (t >> 2)) * 0x9E3779B97F4A7C15ull) >> 32) & (heads.size() - 1);
    }
    void Reindex(size_t buckets) const {
        heads.assign(buckets, -1);
        if (buckets == 0) return;
        for (size_t i = 0; i < entries.size(); ++i) {
            Entry& e = entries[i];
            const size_t bucket = Bucket(e.key, e.thunk);
            e.older = heads[bucket];
            heads[bucket] = static_cast<int>(i);
        }
    }

    void MarkRemoved(Entry& e) const {
        // Raises that began before this removal still call the handler (they run the list as it
        // was); raises that begin later skip it until the list is compacted.
        e.removedAt = ++generationCounter;
        ++removedCount;
        if (Raising()) raising->outcome = kChanged;
        else raising = &idleWithRemovals;
    }

    template <class Match>
    void RemoveLast(const void* key, Thunk thunk, Match match) {
        if (heads.empty()) return;
        std::unique_ptr<Callback> dying;  // destroyed last, once the bus is in order
        for (int i = heads[Bucket(key, thunk)]; i >= 0;) {
            Entry& e = entries[static_cast<size_t>(i)];
            if (e.removedAt == 0 && e.key == key && e.thunk == thunk && match(e)) {
                const bool idle = !Raising();
                MarkRemoved(e);
                // A raise may still be calling it: it goes when the raise ends.
                if (idle) dying = std::move(e.free);
                return;
            }
            i = e.older;
        }
    }

    // Mutable so that a const raise can fold in the changes its handlers made.
    mutable std::vector<Entry> entries;
    mutable std::vector<Entry> walked;  // the entries the outermost raise walks, if they had to move
    mutable std::vector<int> heads;     // the index: a power of two of buckets, at least the capacity
    mutable size_t removedCount = 0;
    mutable RaiseState* raising = nullptr;  // the outermost raise's state, or idleWithRemovals
    mutable unsigned generationCounter = 0;
};
