#pragma once
// A float tween's setter kept with its type rather than behind a std::function: a small callable
// that copies as plain bytes (a lambda capturing a pointer, `this` or a few references) is stored
// in place with the one function of its kind that calls it. The tween update hands a run of
// tweens whose setters are of one kind to that function in one call, so each setter is called
// inline rather than through a pointer per tween.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>

namespace Engine {

// Calls the setters whose states are at states[0..n) (or, of a kind that fits in a pointer, are
// the pointers' own bytes) with values[0..n), in that order, and returns how many it called. It stops after a setter
// that changed `changes` (the tween manager counts every change that can concern a tween waiting for its value: a kill,
// a new ease...).
using FloatSetterBatch = size_t (*)(void* const* states, const float* values, size_t n, const uint32_t& changes);

struct InlineFloatSetter {
    FloatSetterBatch batch = nullptr;  // null: no setter
    alignas(8) unsigned char state[16] = {};
    // The state fits in a pointer and is handed over as one (so a tween keeps it in its record).
    bool inPointer = false;

    // What `batch` takes for this setter.
    void* State() {
        if (!inPointer) return state;
        void* bytes;
        std::memcpy(&bytes, state, sizeof bytes);
        return bytes;
    }
};

// A callable the tweens keep in place: see InlineFloatSetter.
template <class F>
concept InlineFloatSetterFn = std::is_class_v<F> && std::is_trivially_copyable_v<F> &&
                                  std::is_trivially_destructible_v<F> &&
                                  sizeof(F) <= sizeof(InlineFloatSetter::state) &&
                              alignof(F) <= 8 && std::is_invocable_v<const F&, float>;

namespace FloatSetterDetail {

template <class F>
size_t Batch(void* const* states, const float* values, size_t n, const uint32_t& changes) {
    const uint32_t seen = changes;
    for (size_t k = 0; k < n; ++k) {
        (*std::launder(static_cast<const F*>(states[k])))(values[k]);
        if (changes != seen) return k + 1;
    }
    return n;
}

template <class F>
size_t BatchInPointers(void* const* states, const float* values, size_t n, const uint32_t& changes) {
    const uint32_t seen = changes;
    for (size_t k = 0; k < n; ++k) {
        alignas(F) unsigned char bytes[sizeof(F)];
        std::memcpy(bytes, &states[k], sizeof(F));
        (*std::launder(reinterpret_cast<const F*>(bytes)))(values[k]);
        if (changes != seen) return k + 1;
    }
    return n;
}

}  // namespace FloatSetterDetail

template <InlineFloatSetterFn F>
InlineFloatSetter MakeInlineFloatSetter(const F& fn) {
    InlineFloatSetter s;
    ::new (static_cast<void*>(s.state)) F(fn);
    s.inPointer = sizeof(F) <= sizeof(void*) && alignof(F) <= alignof(void*);
    if (s.inPointer) s.batch = &FloatSetterDetail::BatchInPointers<F>;
    else s.batch = &FloatSetterDetail::Batch<F>;
    return s;
}

}  // namespace Engine
