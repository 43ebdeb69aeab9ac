/*
 * Watches for a long still press or the F12 key, opens a keypad panel and applies what was chosen
 * there. Each keypad press goes through SetInput, which keeps the typed text, the field and the
 * prompt in step. Nothing takes effect until OnApplyHandler, which sets the camera and HUD,
 * launches a valid new level and closes the panel. The component sits on the canvas object and
 * only the child root is switched off, so watching and coroutines go on while the panel is hidden.
 */
#include "game/flow/DebugPanel.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Coroutine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/GameOptions.h"
#include "game/common/HogRules.h"
#include "game/common/SceneName.h"
#include "game/flow/CleanupLoader.h"
#include "game/flow/GameAPI.h"
#include "game/profile/DataBase.h"
#include "game/profile/Profile.h"
#include "game/ui/UiKit.h"

namespace game {

namespace {

int LevelCount() {
    return static_cast<int>(DataBase::MetagameConfig().Levels.size());
}

// Switching a label's object off and on makes it lay its text out again.
void Redraw(engine::Text* label) {
    if (!label) return;
    label->gameObject()->SetActive(false);
    label->gameObject()->SetActive(true);
}

}  // namespace

// The whole text must be one number in range, and `level` is written only on success. With 30
// levels "29" passes, while "30", "-1", "3x" and an empty text fail; a number too large for int
// fails through the error code.
bool DebugPanel::ParseLevel(const std::string& value, int& level) {
    const char* end = value.data() + value.size();
    int parsed = 0;
    const auto [ptr, ec] = std::from_chars(value.data(), end, parsed);
    if (value.empty() || ec != std::errc() || ptr != end || parsed < 0 || parsed >= LevelCount())
        return false;
    level = parsed;
    return true;
}

void DebugPanel::Awake() {
    if (engine::GameObject* root = debugPanelUiHandle.Get()) root->SetActive(false);
    ResetLabel();
}

void DebugPanel::OnEnable() {
    if (const engine::Camera* camera = worldCamera.Get()) _startCameraRect = camera->rect;
    StartCoroutine(KeepCameraRect());
}

engine::Coroutine DebugPanel::KeepCameraRect() {
    co_await engine::WaitRealtime(5.f);
    // The camera is fetched again after the wait, since it may have been destroyed in those five
    // seconds.
    if (const engine::Camera* camera = worldCamera.Get()) _startCameraRect = camera->rect;
}

void DebugPanel::Update() {
    if (keyOpens && engine::Input::GetKeyDown(engine::KeyCode::F12)) Show();
    const engine::Touch touch =
        engine::Input::touchCount() > 0 ? engine::Input::GetTouch(0) : engine::Touch{};
    // A finger takes precedence over the mouse; an ended or cancelled touch no longer counts as
    // holding.
    const bool touching = engine::Input::touchCount() > 0 && touch.phase != engine::TouchPhase::Ended &&
                          touch.phase != engine::TouchPhase::Canceled;
    if (!touching && !engine::Input::GetMouseButton(0)) return;
    const bool wentDown =
        touching ? touch.phase == engine::TouchPhase::Began : engine::Input::GetMouseButtonDown(0);
    const engine::Vector2 position = touching ? touch.position : engine::Input::mousePosition();
    // Each new press starts a full countdown. Without this, the time used up by an earlier hold
    // would carry over and a short tap could open the panel.
    if (wentDown) _actualShowTime = showTime;
    // The check comes before the subtraction, so the panel opens on the frame after the countdown
    // reaches zero. With showTime 3 and frames of 0.5 s, six frames use the time up and the
    // seventh opens it.
    if (_actualShowTime <= 0.f) Show();
    _actualShowTime -= engine::Time::DeltaTime();
    // The limit is on the squared distance, so a move of 0.00001 or more counts as movement and
    // restarts the countdown.
    if ((position - _oldMousePosition).SqrMagnitude() >= 1e-10f) {
        _oldMousePosition = position;
        _actualShowTime = showTime;
    }
}

void DebugPanel::ResetLabel() {
    _stringCreator.Clear();
    // Levels count from zero, so a list of 30 gives "Select level from 0 to 29".
    _stringCreator + "Select level from 0 to " + (LevelCount() - 1);
    SetLabelText(
        _stringCreator.ToString().substr(0, static_cast<std::size_t>(_stringCreator.CurrentIndex())));
}

void DebugPanel::SetLabelText(const std::string& str) {
    engine::Text* label = levelsLabel.Get();
    if (!label) return;
    label->SetText(str);
    Redraw(label);
}

void DebugPanel::OnInputFieldValueChanged(const std::string& value) {
    // Only the validity matters here; the parsed number is dropped, and OnApplyHandler parses the
    // text again.
    int level = 0;
    if (ParseLevel(value, level))
        ResetLabel();
    else
        SetLabelText("Invalid Value");
}

void DebugPanel::SetInput(std::string value) {
    _input = std::move(value);
    if (engine::Text* field = inputField.Get()) field->SetText(_input);
    OnInputFieldValueChanged(_input);
}

void DebugPanel::TypeDigit(int digit) {
    // The length limit caps the input at 9999; further digits are ignored until one is taken back.
    if (digit < 0 || digit > 9 || static_cast<int>(_input.size()) >= MaxDigits) return;
    SetInput(_input + static_cast<char>('0' + digit));
}

void DebugPanel::Backspace() {
    if (!_input.empty()) SetInput(_input.substr(0, _input.size() - 1));
}

void DebugPanel::ClearInput() {
    SetInput("");
}

// Flips the flag and the caption only; the camera and HUD follow when Apply is pressed.
void DebugPanel::ToggleUi() {
    uiEnabledToggle = !uiEnabledToggle;
    if (engine::Text* caption = uiToggleCaption.Get())
        caption->SetText(uiEnabledToggle ? "UI: on" : "UI: off");
}

void DebugPanel::OnApplyHandler() {
    // On restores the placement last kept by OnEnable or KeepCameraRect; off gives the camera the
    // full screen.
    if (engine::Camera* camera = worldCamera.Get())
        camera->rect = uiEnabledToggle ? _startCameraRect : engine::Rect{0.f, 0.f, 1.f, 1.f};
    if (engine::GameObject* ui = uiCamera.Get()) ui->SetActive(uiEnabledToggle);
    // Only a level of the list is launched; anything else leaves play as it is.
    int level = 0;
    if (ParseLevel(_input, level)) {
        // The profile's current level is not launched again, so applying it changes only the UI
        // switch.
        if (level != Profile::Data().Level) Launch(level);
    } else if (!_input.empty()) {
        engine::Log::Warning("Debug panel: no level <" + _input + ">");
    }
    // Closing right after Launch does not stop its coroutine, because this component's own object
    // stays active.
    Close();
}

void DebugPanel::Launch(int level) {
    engine::Log::Info("Debug panel: jump to level " + std::to_string(level));
    // The level must be set up before any scene loading, as the clean-up scene reads the level
    // index and location scene from GameOptions.
    GameOptions::SetupLevel(level);
    if (GameAPI* api = GameAPI::Instance()) {
        api->LoadHog();
        return;
    }
    // No level launcher in this run (a game scene opened on its own): the same steps here.
    HogRules::Initialize();
    Profile::Save(false);
    StartCoroutine(LaunchSequence());
}

engine::Coroutine DebugPanel::LaunchSequence() {
    // The one-frame wait lets the button's handler finish and close the panel before the scenes
    // are replaced.
    co_await engine::WaitFrame();
    CleanupLoader::LoadScene(SceneName::Hog);
}

void DebugPanel::Close() {
    if (engine::GameObject* root = debugPanelUiHandle.Get()) root->SetActive(false);
}

void DebugPanel::Show() {
    engine::GameObject* root = debugPanelUiHandle.Get();
    // Update calls this on every further frame of a long hold, so an open panel returns here
    // without logging again.
    if (!root || root->activeSelf()) return;
    root->SetActive(true);
    engine::Log::Info("Debug panel open");
}

bool DebugPanel::IsShown() const {
    const engine::GameObject* root = debugPanelUiHandle.Get();
    return root && root->activeSelf();
}

DebugPanel* DebugPanel::Build(engine::Scene& scene, engine::Camera* camera, engine::GameObject* hud) {
    using engine::GameObject;
    using engine::Vector2;
    GameObject* canvasGO = scene.CreateRoot("DebugCanvas");
    engine::RectTransform::GetOrAdd(canvasGO);
    auto* canvas = canvasGO->AddComponent<engine::Canvas>();
    canvas->scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1920.f, 1080.f};
    canvas->matchWidthOrHeight = 1.f;
    canvas->sortingOrder = 30000;  // over the play screen and its dialogs
    canvasGO->AddComponent<engine::GraphicRaycaster>();
    auto* panel = canvasGO->AddComponent<DebugPanel>();
    panel->worldCamera = camera;
    panel->uiCamera = hud;

    // The buttons call the panel through a weak reference: a click never reaches a destroyed panel.
    const engine::WeakRef<DebugPanel> self(panel);
    auto call = [self](auto&& action) {
        // The handler holds its own copies of the reference and the action, so it stays valid
        // after Build returns.
        return [self, action] {
            if (DebugPanel* live = self.Get()) action(*live);
        };
    };
    std::shared_ptr<UiKit> kit = UiKit::ForCanvas(*canvas);
    GameObject* root = UiKit::Stretched("DebugPanelUi", canvasGO)->gameObject();
    root->AddComponent<engine::Image>()->color = UiKit::Dim;  // takes every pointer while open
    panel->debugPanelUiHandle = root;
    engine::RectTransform* box = UiKit::Centred("Panel", root, {820.f, 900.f});
    kit->SlicedImage(box, "panel", {0.96f, 0.93f, 0.86f, 1.f});
    GameObject* p = box->gameObject();
    panel->levelsLabel = UiKit::Label(p, "Levels", {740.f, 70.f}, {0.f, 370.f}, 40.f, UiKit::Ink, true);
    engine::RectTransform* field = UiKit::Centred("Input", p, {360.f, 96.f}, {0.f, 270.f});
    kit->SlicedImage(field, "panel", {1.f, 1.f, 1.f, 1.f});
    panel->inputField = UiKit::Label(field->gameObject(), "Value", {320.f, 80.f}, {}, 56.f, UiKit::Ink, true);

    // The keypad: 1-9 in three rows, then take back, 0, clear.
    const Vector2 key{150.f, 100.f};
    for (int i = 0; i < 12; ++i) {
        // Columns lie at x -170, 0 and 170, rows at y 140, 25, -90 and -205. Index 4 lands at (0,
        // 25).
        const float x = static_cast<float>(i % 3 - 1) * 170.f;
        const float y = 140.f - static_cast<float>(i / 3) * 115.f;
        // Indices 0 to 8 give digits 1 to 9 and index 10 gives 0; -1 marks the two command keys, 9
        // for take back and 11 for clear.
        const int digit = i < 9 ? i + 1 : (i == 10 ? 0 : -1);
        engine::Text* caption = nullptr;
        std::function<void()> onClick;
        std::string name;
        if (digit >= 0) {
            name = "Key" + std::to_string(digit);
            onClick = call([digit](DebugPanel& d) { d.TypeDigit(digit); });
        } else if (i == 9) {
            name = "KeyBack";
            onClick = call([](DebugPanel& d) { d.Backspace(); });
        } else {
            name = "KeyClear";
            onClick = call([](DebugPanel& d) { d.ClearInput(); });
        }
        kit->Button(p, name, UiKit::ButtonStyle::Secondary, key, {x, y}, onClick, &caption);
        // The digit test comes first, so only the command keys get "<" or "C".
        if (caption) caption->SetText(digit >= 0 ? std::to_string(digit) : (i == 9 ? "<" : "C"));
    }
    engine::Text* toggle = nullptr;
    kit->Button(p, "UiToggle", UiKit::ButtonStyle::Secondary, {300.f, 96.f}, {-170.f, -340.f},
                call([](DebugPanel& d) { d.ToggleUi(); }), &toggle);
    panel->uiToggleCaption = toggle;
    if (toggle) toggle->SetText("UI: on");
    engine::Text* apply = nullptr;
    panel->button = kit->Button(p, "Apply", UiKit::ButtonStyle::Primary, {300.f, 96.f}, {170.f, -340.f},
                                call([](DebugPanel& d) { d.OnApplyHandler(); }), &apply);
    if (apply) apply->SetText("Apply");
    panel->closeButton = kit->Button(p, "Close", UiKit::ButtonStyle::Close, {90.f, 90.f}, {370.f, 410.f},
                                     call([](DebugPanel& d) { d.Close(); }));
    return panel;
}

}  // namespace game
