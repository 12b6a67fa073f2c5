#pragma once
// The names of the decoration steps of the gloves and the ornament modes. The ornament's step
// counter holds these values; the gloves mode has no lighting step and counts 0 to 3.

enum class DecorModeType : int {
    ChooseBall = 0,
    ChooseColor = 1,
    DecorLighting = 2,
    DecorChristmas = 3,
    DecorSticker = 4,
};
