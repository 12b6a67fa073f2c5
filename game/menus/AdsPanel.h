#pragma once
// The prompt that asks the child whether to open something (a locked strip item, or the home
// screen's gift). It shows the thing's picture, as a black silhouette for a locked item, and on
// confirmation raises the bus event OnWatchAds with the id it was prepared for; the listeners
// react at once (the prompt itself shows no advertisement). Cancelling raises nothing.
//
// Set in the scene: cancelBtn, backBtn, confirmBtn, title (text), picture (image), pictureBtn
// (a button on the picture: a tap on the big picture does what the tick does) and background
// (the prompt's card). Main thread only.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscriptions.h"
#include "engine/core/TypeRegistry.h"
#include "engine/draw/Sprite.h"

namespace Engine {
class Button;
class Image;
class Text;
}  // namespace Engine

class AdsPanel : public Engine::Component {
public:
    Engine::Ref<Engine::Button> cancelBtn;
    Engine::Ref<Engine::Button> backBtn;
    Engine::Ref<Engine::Button> confirmBtn;
    Engine::Ref<Engine::Button> pictureBtn;
    Engine::Ref<Engine::Text> title;
    Engine::Ref<Engine::Image> picture;
    Engine::Ref<Engine::Image> background;

    // Prepares the prompt; the caller then opens it with GUIManager::OpenPanel(PanelType::Ads).
    // _idx: the id confirmation reports (-1 for the home gift). sprite: fitted into 500 x 390
    // canvas units. _title: the question (empty keeps the current text). isHideItem: tints the
    // picture black (a locked item) instead of showing it in full colour. The card is set to
    // 1378 x 940 and the title's font size to 120.
    void AssignItem(int _idx, std::shared_ptr<Engine::Sprite> sprite, const std::string& _title, bool isHideItem);

    // Click sound and close; nothing is raised.
    void OnCancelClick();
    // Click sound, close, then OnWatchAds(curIdx).
    void OnConfirmClick();

    int CurIdx() const { return curIdx; }

    static void Reflect(Engine::TypeBuilder<AdsPanel>& b);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int curIdx = -1;
    Engine::Subscriptions forLifetime;
};
