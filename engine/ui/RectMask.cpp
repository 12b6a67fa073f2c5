#include "engine/ui/RectMask.h"

namespace Engine {

ENGINE_REGISTER_TYPE(RectMask)

}  // namespace Engine
