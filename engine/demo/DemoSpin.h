#pragma once
// Demo: turns its object about an axis at a steady speed (shows mirroring and foreshortening),
// and, when the object has a filled image, runs its fill from 0 to 1 every fillSeconds.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

class DemoSpin : public Component {
public:
    Vec3 axis{0, 1, 0};
    float degreesPerSecond = 0;
    float fillSeconds = 0;

    static void Reflect(TypeBuilder<DemoSpin>& b) {
        b.Field("axis", &DemoSpin::axis).Field("degreesPerSecond", &DemoSpin::degreesPerSecond);
        b.Field("fillSeconds", &DemoSpin::fillSeconds);
    }

protected:
    void Update() override;

private:
    float fillTime = 0;
};

}  // namespace Engine
