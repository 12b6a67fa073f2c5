/*
 * Builds a number from key presses and compares it with maxHeat on submit. Start wires the keys to
 * OnClickNumber and OnSubmit, which share curString (the typed text) and number (its value);
 * accepted shuts both once the heat is right. Awake records the figure's place and the display's
 * colour and scale before anything changes them, and the entry and the right and wrong reactions
 * go back to those values. The hint pointer moves between a digit key and submit as typing
 * proceeds.
 */
#include "game/modes/cooking/HeatCaculatorItem.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "game/characters/TutorialManager.h"
#include "game/modes/cooking/CookingShared.h"
#include "game/shell/EventManager.h"

ENGINE_REGISTER_TYPE(HeatCaculatorItem)

namespace {
// The key hinted at while nothing (or something wrong) is typed.
constexpr size_t kHintKey = 5;
}  // namespace

void HeatCaculatorItem::Reflect(Engine::TypeBuilder<HeatCaculatorItem>& b) {
    b.Field("consoleText", &HeatCaculatorItem::consoleText)
        .Field("numberButtons", &HeatCaculatorItem::numberButtons)
        .Field("submitBtn", &HeatCaculatorItem::submitBtn)
        .Field("characterAnimation", &HeatCaculatorItem::characterAnimation)
        .Field("startPomkoTrans", &HeatCaculatorItem::startPomkoTrans)
        .Field("maxHeat", &HeatCaculatorItem::maxHeat);
}

// "7" gives '7' - '0' = 7; "10" and an empty name fail the length test, which also keeps
// keyName[0] from being read on an empty name.
int HeatCaculatorItem::DigitOf(const std::string& keyName) {
    if (keyName.size() != 1 || keyName[0] < '0' || keyName[0] > '9') return -1;
    return keyName[0] - '0';
}

Engine::Image* HeatCaculatorItem::Bubble() const {
    CharacterAnimation* figure = characterAnimation.Get();
    return figure ? figure->BubbleImg() : nullptr;
}

void HeatCaculatorItem::Awake() {
    if (CharacterAnimation* figure = characterAnimation.Get()) {
        // The figure's place in the template is the goal of its entry, so it must be saved before
        // the figure is moved to its starting point.
        endPomkoPos = figure->GetGameObject()->Position().XY();
        if (Engine::GameObject* start = startPomkoTrans.Get()) figure->GetGameObject()->SetPosition(start->Position());
    }
    if (Engine::Text* text = consoleText.Get()) {
        startColor = text->GetColor();
        consoleScale = text->GetGameObject()->LocalScale();
    }
}

void HeatCaculatorItem::OnEnable() {
    if (Engine::Text* text = consoleText.Get()) text->SetText("0");
    Engine::Tweens::Scale(GetGameObject(), 1, 1).SetEase(Engine::Ease::OutBack);
    if (CharacterAnimation* figure = characterAnimation.Get()) {
        Engine::Ref<HeatCaculatorItem> self = this;
        Engine::Tweens::MoveY(figure->GetGameObject(), endPomkoPos.y, 1).OnComplete([self] {
            HeatCaculatorItem* dial = self.Get();
            Engine::Image* bubble = dial ? dial->Bubble() : nullptr;
            // The heat may be accepted while the figure is still moving in; OnCorrectNumber has
            // then hidden the bubble already, and it must not come back.
            if (bubble && !dial->accepted) bubble->GetGameObject()->SetActive(true);
        });
    }
    // kHintKey is a position in numberButtons, not a digit, so the order of that list in the
    // template decides which key is hinted at.
    if (numberButtons.size() > kHintKey) PointAt(numberButtons[kHintKey]);
}

void HeatCaculatorItem::Start() {
    // The digit is taken from each key when it is wired, so a press never depends on what the UI
    // has selected at that moment.
    for (const auto& key : numberButtons) {
        Engine::Button* button = key.Get();
        if (!button) continue;
        int digit = DigitOf(button->GetGameObject()->Name());
        if (digit < 0) {
            Engine::Log::Warningf("HeatCaculatorItem: key \"{}\" is not named by a digit",
                                  button->GetGameObject()->Name());
            continue;
        }
        forLifetime.Listen(button->onClick, [this, digit] { OnClickNumber(digit); });
    }
    if (Engine::Button* submit = submitBtn.Get()) forLifetime.Listen(submit->onClick, [this] { OnSubmit(); });
}

void HeatCaculatorItem::Show(int value) {
    if (Engine::Text* text = consoleText.Get()) text->SetText(std::to_string(value));
}

void HeatCaculatorItem::PointAt(const Engine::Ref<Engine::Button>& key) {
    Engine::Button* button = key.Get();
    if (!button) return;
    if (auto* tutorial = Cooking::Tutorial()) tutorial->StartPointer(button->GetGameObject()->Position(), true);
}

// With maxHeat 200, the presses 2, 5, 0 turn curString from "0" into "02", "025" and "0250", read
// as 2, 25 and 250; the last is over the limit, so text, display and number become 200. As the
// limit is also the accepted heat, typing past it ends on the right answer. Leading zeros stay in
// the text but do not show, because the display is written from the number.
void HeatCaculatorItem::OnClickNumber(int digit) {
    if (accepted || digit < 0 || digit > 9) return;
    numberString = std::to_string(digit);
    curString += numberString;
    // The display never holds more than maxHeat, so the typed text stays a few digits long.
    number = std::stoi(curString);
    Cooking::PlayDigit(digit);
    if (number > maxHeat) {
        Show(maxHeat);
        curString = std::to_string(maxHeat);
        // OnSubmit compares number, not the text, so it has to be capped along with curString.
        number = maxHeat;
    } else {
        if (number != 0) isChoosed = true;
        Show(number);
    }
    // isChoosed stays set after a wrong submit, so the next digit brings the pointer back from the
    // hint key to submit.
    if (isChoosed) PointAt(submitBtn);
}

void HeatCaculatorItem::OnSubmit() {
    if (accepted) return;
    // Nothing typed leaves number at 0, which counts as a wrong answer unless maxHeat is itself 0.
    if (number == maxHeat) {
        Cooking::PlaySfx(SfxOtherType::Correct);
        OnCorrectNumber();
    } else {
        Cooking::PlaySfx(SfxOtherType::Incorrect);
        OnWrongNumber();
    }
}

void HeatCaculatorItem::OnWrongNumber() {
    Engine::Text* text = consoleText.Get();
    if (text) {
        Engine::GameObject* display = text->GetGameObject();
        // A second wrong press restarts the shake from the display's own size.
        Engine::Tweens::Kill(display);
        // Tweens are killed by their target: the scale tweens run on the display's object, the
        // colour tween on the text, so both need a call.
        Engine::Tweens::Kill(text);
        // A shake cut short leaves the display somewhere between its own size and the grown one;
        // without this reset the new shake would start from there.
        display->SetLocalScale(consoleScale);
        text->SetColor(kWrongColor);
        // From a scale of 1 the display grows to 1.2 in 0.5 s and shrinks back in another 0.5 s.
        // It stays red until the second half ends.
        Engine::Vec3 grown = consoleScale + Engine::Vec3{0.2f, 0.2f, 0.2f};
        Engine::Ref<HeatCaculatorItem> self = this;
        Engine::Tweens::Scale(display, grown, 0.5f).OnComplete([self] {
            HeatCaculatorItem* dial = self.Get();
            Engine::Text* t = dial ? dial->consoleText.Get() : nullptr;
            if (!t) return;
            Engine::Tweens::Scale(t->GetGameObject(), dial->consoleScale, 0.5f).OnComplete([self] {
                HeatCaculatorItem* d = self.Get();
                if (d && d->consoleText) d->consoleText->SetColor(d->startColor);
            });
        });
    }
    if (numberButtons.size() > kHintKey) PointAt(numberButtons[kHintKey]);
}

// Empty entries in the key list are skipped, as they are when the keys are wired.
void HeatCaculatorItem::SetKeysInteractable(bool on) {
    for (const auto& key : numberButtons)
        if (Engine::Button* button = key.Get()) button->SetInteractable(on);
    if (Engine::Button* submit = submitBtn.Get()) submit->SetInteractable(on);
}

// With a display, the flash runs twice for 0.5 s and the dial then shrinks for 0.5 s, so
// OnSubmitCaculator comes about 1.5 s after the press. Without one there is neither flash nor
// shrinking, and the event is raised at once.
void HeatCaculatorItem::OnCorrectNumber() {
    // Locked at once: a second press on submit must not raise OnSubmitCaculator again.
    accepted = true;
    SetKeysInteractable(false);
    Cooking::StopTutorial();
    Engine::Ref<HeatCaculatorItem> self = this;
    if (Engine::Text* text = consoleText.Get()) {
        Engine::Tweens::Kill(text);
        Engine::Tweens::Color(text, kRightColor, 0.5f).SetLoops(2, Engine::LoopType::Restart).OnComplete([self] {
            HeatCaculatorItem* dial = self.Get();
            if (!dial) return;
            // Restart loops end on the target colour, so the text would stay green without this.
            if (dial->consoleText) dial->consoleText->SetColor(dial->startColor);
            // The last callback captures nothing: raising the event does not need the dial.
            Engine::Tweens::Scale(dial->GetGameObject(), 0, 0.5f).OnComplete([] {
                EventManager::OnSubmitCaculator.Invoke();
            });
        });
    } else {
        EventManager::OnSubmitCaculator.Invoke();
    }
    // Runs at the press, not after the flash, so the bubble goes and the figure leaves while the
    // display is still green.
    if (Engine::Image* bubble = Bubble()) bubble->GetGameObject()->SetActive(false);
    if (CharacterAnimation* figure = characterAnimation.Get(); figure && startPomkoTrans)
        Engine::Tweens::MoveY(figure->GetGameObject(), startPomkoTrans->Position().y, 1);
}
