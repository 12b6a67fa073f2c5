#pragma once
// The heat dial of the baking session: a keypad with the digits 0 to 9, a display and a submit
// key, with Pomko beside it asking for the heat in his speech bubble. Each key says its digit.
// The display shows what was typed, never more than maxHeat (a larger number becomes maxHeat).
// Submitting maxHeat is right (green flash, the dial shrinks away, OnSubmitCaculator once);
// anything else is wrong (red shake; what was typed stays). After a right heat the keys and the
// submit key take no more presses.
//
// Each key's digit comes from its scene object's name ("0" to "9"), read when the keys are
// wired; a key named otherwise is left unwired (logged).
//
// Set in the template: consoleText, numberButtons, submitBtn, characterAnimation (Pomko),
// startPomkoTrans, maxHeat. The dial itself starts at scale 0.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscriptions.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/characters/CharacterAnimation.h"

class HeatCaculatorItem : public Engine::Component {
public:
    static constexpr Engine::Color kWrongColor{1, 0, 0, 1};
    static constexpr Engine::Color kRightColor{0, 1, 0, 1};

    Engine::Ref<Engine::Text> consoleText;
    std::vector<Engine::Ref<Engine::Button>> numberButtons;
    Engine::Ref<Engine::Button> submitBtn;
    Engine::Ref<CharacterAnimation> characterAnimation;
    Engine::Ref<Engine::GameObject> startPomkoTrans;
    // The digit just pressed.
    std::string numberString;
    // Everything typed so far.
    std::string curString = "0";
    int number = 0;
    // The one accepted heat, and the most the display shows.
    int maxHeat = 200;
    Engine::Color startColor = Engine::Color::White();
    // A non-zero number has been typed.
    bool isChoosed = false;
    Engine::Vec2 endPomkoPos;

    // A digit key was pressed.
    void OnClickNumber(int digit);
    // The submit key was pressed.
    void OnSubmit();
    void OnCorrectNumber();
    void OnWrongNumber();

    // The digit of a key's name, or -1 when the name is not a single digit.
    static int DigitOf(const std::string& keyName);
    // True once the right heat was entered (the keys are locked).
    bool Accepted() const { return accepted; }

    static void Reflect(Engine::TypeBuilder<HeatCaculatorItem>& b);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    void Show(int value);
    void PointAt(const Engine::Ref<Engine::Button>& key);
    void SetKeysInteractable(bool on);
    Engine::Image* Bubble() const;

    Engine::Vec3 consoleScale{1, 1, 1};
    bool accepted = false;
    Engine::Subscriptions forLifetime;
};
