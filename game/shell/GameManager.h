#pragma once
// The game manager of the main scene: hands each mini-game its data asset, keeps the values
// several parts share (the running kind of mode, the wreath puzzle's step, the cake choices of the
// cooking chain), and offers two helpers of drag-and-drop code: moving an object to the pointer
// and fitting a picture into a box. Single instance (see SingleInstance).
//
// Set in the scene: dataSO, dataHangMockSO, dataSockSO, dataGlovesSO, puzzleDataSO and
// bearModeDataSO may be given there (as asset names); an asset given there is not loaded again.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/shell/CookingDataSO.h"
#include "game/shell/DataSOType.h"
#include "game/shell/GlovesDataSO.h"
#include "game/shell/HangMockDataSO.h"
#include "game/shell/PuzzleDataSO.h"
#include "game/shell/SockDataSO.h"

namespace Engine {
class Image;
}

class GameManager : public Engine::Component {
public:
    static Engine::Ref<GameManager> instance;

    // The kind of the mode that asked for its data last; stays after that mode has ended. The
    // save manager reads it to pick the unlock list.
    DataSOType curModeType = DataSOType::HangMock;
    // The wreath puzzle's current step (set by the wreath mode, read by the save manager).
    int curIdxSession = 0;
    // Per cake slot of the cooking chain, the chosen mould index; filled by the cooking sessions.
    std::vector<int> idxCakeItems;
    // The cached data assets; empty until asked for (or set in the scene).
    std::shared_ptr<CookingDataSO> dataSO;
    std::shared_ptr<HangMockDataSO> dataHangMockSO;
    std::shared_ptr<SockDataSO> dataSockSO;
    std::shared_ptr<GlovesDataSO> dataGlovesSO;
    std::shared_ptr<::PuzzleDataSO> puzzleDataSO;
    std::shared_ptr<::PuzzleDataSO> bearModeDataSO;
    // Longer side over shorter side of the last picture given to ScaleImage.
    float ratio = 0;

    // Makes `type` the running kind and, unless its asset is cached already, loads it:
    // HangMock "Hang Mock Data", Cooking "Cooking Data", WreathMode "Wreath Mode Data",
    // SockMode "Sock Data", GlovesMode "Gloves Data", BearMode "Bear Mode Data". A missing asset
    // leaves its field empty (the resources log it). A value outside the enumeration does nothing.
    void GetDataSO(DataSOType type);

    // Moves `_transform` to the pointer (the first touch, else the mouse): the pointer's world x
    // and y, and the world z of the object's parent.
    void GetCurrentPosition(Engine::GameObject* _transform);

    // Fits the image's picture into a box of width x height canvas units keeping its aspect: the
    // image first takes its picture's native size, then its longer side takes the box's size on
    // that side. Sets `ratio`. An image whose native size has no area is left as it is.
    void ScaleImage(Engine::Image* item, float width, float height);

    std::vector<int>& IdxCakeItems() { return idxCakeItems; }
    const std::shared_ptr<CookingDataSO>& DataSO() const { return dataSO; }
    const std::shared_ptr<HangMockDataSO>& DataHangMockSO() const { return dataHangMockSO; }
    const std::shared_ptr<::PuzzleDataSO>& PuzzleDataSO() const { return puzzleDataSO; }
    const std::shared_ptr<SockDataSO>& DataSockSO() const { return dataSockSO; }
    const std::shared_ptr<GlovesDataSO>& DataGlovesSO() const { return dataGlovesSO; }
    const std::shared_ptr<::PuzzleDataSO>& BearModeDataSO() const { return bearModeDataSO; }

    static void Reflect(Engine::TypeBuilder<GameManager>& b);

protected:
    void Awake() override;
};
