#pragma once
// The kinds of mini-game whose data GameManager hands out; also tells the save manager which
// unlock list an unlocked item belongs to.

enum class DataSOType : int {
    HangMock = 0,
    Cooking = 1,
    WreathMode = 2,
    SockMode = 3,
    GlovesMode = 4,
    BearMode = 5,
};
