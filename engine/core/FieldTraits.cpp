/*
 * Reads and writes field values that need more than a plain conversion. Bad input becomes a logged
 * warning instead of stopping the load, and closures queued through Defer wait in one list until
 * RunDeferred runs them in order.
 */
#include "engine/core/FieldTraits.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Engine {

void LoadContext::RunDeferred() {
    // Resolving may not add more work, but be safe if it does.
    for (size_t i = 0; i < deferred.size(); ++i) {
        // Moved out before the call: a Defer made inside fn may reallocate the vector, which would
        // destroy the closure while it runs.
        auto fn = std::move(deferred[i]);
        fn();
    }
    deferred.clear();
}

void LoadContext::Warn(const std::string& message) const {
    Log::Warning(source.empty() ? message : source + ": " + message);
}

std::string SaveContext::PathOf(const GameObject* go) const {
    if (!go) return "";
    return pathOf ? pathOf(go) : go->Path();
}

// A failure can leave out partly written: [1, "x", 3] stores the 1 and then returns false. Callers
// therefore read into a local array and assign only on true.
bool ReadFloats(const nlohmann::json& j, float* out, int count, LoadContext& ctx) {
    if (!j.is_array() || static_cast<int>(j.size()) != count) {
        ctx.Warn("expected an array of " + std::to_string(count) + " numbers");
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (!j[i].is_number()) {
            ctx.Warn("expected numbers");
            return false;
        }
        out[i] = j[i].get<float>();
    }
    return true;
}

void FieldTraits<Color>::FromJson(Color& c, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_string()) {
        if (!Color::Parse(j.get<std::string>(), c)) ctx.Warn("bad colour " + j.get<std::string>());
        return;
    }
    float f[4] = {1, 1, 1, 1};
    if (j.is_array() && j.size() == 3 && ReadFloats(j, f, 3, ctx)) c = {f[0], f[1], f[2], 1};
    else if (ReadFloats(j, f, 4, ctx)) c = {f[0], f[1], f[2], f[3]};
}

}  // namespace Engine
