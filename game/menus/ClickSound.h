#pragma once
// The click every menu button makes: SfxOtherType::Click on the sound manager's effects channel.
// Nothing when there is no sound manager (tools and tests that build a single panel).

#include "game/shell/SoundManager.h"

inline void PlayClickSound() {
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayOtherSfx(SfxOtherType::Click);
}
