#pragma once
// The pop-up panels that GUIManager::OpenPanel opens by type.

enum class PanelType : int {
    Ads = 0,
    Gift = 1,
    Setting = 4,
    Intro = 5,
    Home = 7,
    Lose = 9,
};
