/*
 * Draws the first picture a second time through a camera of its own and turns pointer positions on
 * that view into camera moves. Build subscribes a hidden object to the play's start; OnPlayStarted
 * then measures the picture, creates the camera and lets the comfort setting decide whether to
 * show the map. While it shows, LateUpdate fits the camera to the map's place on the screen and
 * redraws the frame from the first controller's camera, and pointer events go the other way
 * through MoveTo. Both directions share _Picture, the picture's size, which stays fixed after the
 * start.
 */
#include "game/play/OverviewMap.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/WorldController.h"
#include "game/common/ComfortSettings.h"
#include "game/play/LevelPlay.h"
#include "game/ui/UiKit.h"

namespace game {

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::Vector2;

constexpr float kMapDepth = 100.f;  // drawn after the pictures' cameras

// Lays a child out by its rectangle in the parent's local units, measured from the parent's bottom-left.
void Place(RectTransform* rt, const Rect& r) {
    // With both anchors and the pivot at the bottom-left, the size delta is the plain size and the
    // anchored position the plain corner, so r can be passed through unchanged.
    rt->SetAnchors({0.f, 0.f}, {0.f, 0.f});
    rt->SetPivot({0.f, 0.f});
    rt->SetSizeDelta({r.width, r.height});
    rt->SetAnchoredPosition({r.x, r.y});
}

RectTransform* Line(engine::GameObject* parent, const char* name, engine::Color color) {
    RectTransform* rt = UiKit::Element(name, parent, {0.f, 0.f}, {0.f, 0.f}, {1.f, 1.f}, {});
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    image->color = color;
    // The lines lie over the map; as raycast targets they would take the pointer in place of the
    // map's own area.
    image->raycastTarget = false;
    return rt;
}

// The four sides of a rectangle drawn as lines of width `w`, outside it (outside) or inside it.
void Outline(RectTransform* const (&sides)[4], const Rect& r, float w, bool outside) {
    // For a map 330 wide and w = 6, outside gives o = 6: the bottom line starts at (-6, -6), is
    // 342 long and ends where the map begins. Inside gives o = 0, so the lines eat into the
    // rectangle. The sides overlap at the corners, which leaves no gaps.
    const float o = outside ? w : 0.f;
    Place(sides[0], {r.x - o, r.y - o, r.width + 2.f * o, w});            // bottom
    Place(sides[1], {r.x - o, r.yMax() + o - w, r.width + 2.f * o, w});   // top
    Place(sides[2], {r.x - o, r.y - o, w, r.height + 2.f * o});           // left
    Place(sides[3], {r.xMax() + o - w, r.y - o, w, r.height + 2.f * o});  // right
}

}  // namespace

// In a picture 20 by 10, the point (5, -2.5) gives (0.75, 0.25). A picture without a size gives
// the centre instead of a division by zero. Points outside the picture give values beyond 0..1,
// which callers clamp themselves.
Vector2 OverviewMap::PictureToMap(Vector2 point, Vector2 picture) {
    if (picture.x <= 0.f || picture.y <= 0.f) return {0.5f, 0.5f};
    return {point.x / picture.x + 0.5f, point.y / picture.y + 0.5f};
}

Vector2 OverviewMap::MapToPicture(Vector2 map, Vector2 picture) {
    return {(map.x - 0.5f) * picture.x, (map.y - 0.5f) * picture.y};
}

OverviewMap* OverviewMap::Build(engine::GameObject* object, LevelPlay& play) {
    // The map's own area takes the pointer (so a tap on it never reaches the picture below) but draws
    // nothing: its camera draws the picture there, before the canvas.
    auto* hit = object->AddComponent<engine::Image>();
    hit->color = engine::Color::Clear();
    auto* map = object->AddComponent<OverviewMap>();
    map->Play = &play;
    for (int i = 0; i < 4; ++i) {
        map->_Border[i] = Line(object, "Border", UiKit::Ink);
        map->_Frame[i] = Line(object, "Frame", {0.99f, 0.97f, 0.9f, 1.f});
    }
    // The handler is called on the component even while its object is inactive, which is how the
    // hidden map gets shown. Build has to run before LevelPlay::Start raises the event, or the map
    // stays hidden.
    play.StartedEvent.Add(map, &OverviewMap::OnPlayStarted);
    ComfortSettings::ChangedEvent.Add(map, &OverviewMap::OnSettingsChanged);
    map->_Subscribed = true;
    // Hidden until play starts and the picture's size is known.
    object->SetActive(false);
    return map;
}

void OverviewMap::OnPlayStarted() {
    LevelPlay* play = Play.Get();
    WorldController* controller = play ? play->Controller.Get() : nullptr;
    engine::Camera* pictureCamera = controller ? controller->CameraWorld.Get() : nullptr;
    if (!pictureCamera || controller->backWidth <= 0.f) return;
    // An orthographic size is half the visible height, so the largest one, doubled, is taken as
    // the picture's full height.
    _Picture = {controller->backWidth, 2.f * controller->OrthographicSizeMax()};
    // The new camera shares the picture camera's parent, so local (0, 0) is the centre of the
    // picture for both, and the view's local position can be used directly as a picture point in
    // LateUpdate.
    engine::GameObject* cameraObject =
        engine::GameObject::Create("OverviewCamera", pictureCamera->gameObject()->parent());
    cameraObject->transform().SetLocalPosition({0.f, 0.f, pictureCamera->transform().localPosition().z});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->cullingMask = pictureCamera->cullingMask;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = pictureCamera->backgroundColor;
    camera->depth = pictureCamera->depth + kMapDepth;
    camera->orthographicSize = _Picture.y * 0.5f;
    _Camera = camera;

    // Keeps the picture's proportions: 20 by 10 world units on a width of 330 give a height of
    // 165.
    const float height = Width * _Picture.y / _Picture.x;
    RectTransform::GetOrAdd(gameObject())->SetSizeDelta({Width, height});
    RectTransform* sides[4];
    for (int i = 0; i < 4; ++i) {
        sides[i] = _Border[i].Get();
        if (!sides[i]) return;
    }
    Outline(sides, {0.f, 0.f, Width, height}, BorderLine, true);
    OnSettingsChanged();
    // With the setting off, the object was inactive already, so no OnDisable comes to switch off
    // the camera that was just created; it has to be done by hand.
    if (!gameObject()->activeSelf()) camera->SetEnabled(false);
}

void OverviewMap::OnSettingsChanged() {
    if (!_Camera) return;  // not started yet: play start shows it
    gameObject()->SetActive(ComfortSettings::Current().overviewMap);
}

void OverviewMap::OnEnable() {
    // The camera sits on an object outside the map's hierarchy, so hiding or showing the map does
    // not reach it; OnEnable and OnDisable carry the state over.
    if (engine::Camera* camera = _Camera.Get()) camera->SetEnabled(true);
}

void OverviewMap::OnDisable() {
    if (engine::Camera* camera = _Camera.Get()) camera->SetEnabled(false);
}

void OverviewMap::OnDestroy() {
    if (_Subscribed) {
        if (LevelPlay* play = Play.Get()) play->StartedEvent.Remove(this, &OverviewMap::OnPlayStarted);
        // ChangedEvent is static and outlives the map, so a handler left in it would be called on
        // a destroyed component.
        ComfortSettings::ChangedEvent.Remove(this, &OverviewMap::OnSettingsChanged);
        _Subscribed = false;
    }
    // Not a child of the map, so it would otherwise remain in the scene and go on drawing.
    if (engine::Camera* camera = _Camera.Get()) engine::Destroy(camera->gameObject());
}

// LateUpdate and MoveTo follow Play, its controller and the camera without further checks, so they
// must ask this first on every call.
bool OverviewMap::Ready() const {
    const LevelPlay* play = Play.Get();
    return _Camera && play && play->Controller && play->Controller->CameraWorld;
}

Rect OverviewMap::ScreenRect() const {
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return {};
    engine::Vector3 c[4];
    rt->GetWorldCorners(c);
    // Taking the minimum and maximum makes the result independent of the order of the corners.
    // They are used as screen pixels: LateUpdate divides them by the screen's size and MoveTo
    // compares them with pointer positions.
    const float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}),
                x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    const float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
                y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    return {x0, y0, x1 - x0, y1 - y0};
}

void OverviewMap::LateUpdate() {
    if (!Ready()) return;
    engine::Camera* camera = _Camera.Get();
    const float sw = static_cast<float>(engine::Screen::width()),
                sh = static_cast<float>(engine::Screen::height());
    const Rect screen = ScreenRect();
    if (sw <= 0.f || sh <= 0.f || screen.width <= 0.f || screen.height <= 0.f) return;
    // Pixels to viewport fractions: on a screen 1920 wide, a map from x = 1440 with a width of 480
    // gets x 0.75 and width 0.25.
    const Rect viewport{screen.x / sw, screen.y / sh, screen.width / sw, screen.height / sh};
    if (!(camera->rect == viewport)) camera->rect = viewport;
    // The whole picture fits, whatever rounding did to the map's shape.
    const float fit = std::max(_Picture.y * 0.5f, _Picture.x * 0.5f * screen.height / screen.width);
    // The first term fits the height, the second the width. A picture 20 by 10 on a map of 330 by
    // 170 pixels needs max(5, 5.15), so the width decides and a thin strip of background shows
    // above and below.
    if (camera->orthographicSize != fit) camera->orthographicSize = fit;

    // The frame: what the first picture's camera shows, cut to the picture.
    const engine::Camera* view = Play->Controller->CameraWorld.Get();
    const engine::Vector3 at = view->transform().localPosition();
    const float hh = view->orthographicSize, hw = view->orthographicSize * view->aspect();
    // With a picture 20 by 10, a camera at (5, 0), size 2.5 and aspect 1, the view runs from (2.5,
    // -2.5) to (7.5, 2.5), which is (0.625, 0.25) to (0.875, 0.75) on the map.
    const Vector2 lo = PictureToMap({at.x - hw, at.y - hh}, _Picture);
    const Vector2 hi = PictureToMap({at.x + hw, at.y + hh}, _Picture);
    const RectTransform* rt = GetComponent<RectTransform>();
    const Vector2 size = rt->size();
    const float x0 = std::clamp(lo.x, 0.f, 1.f) * size.x, x1 = std::clamp(hi.x, 0.f, 1.f) * size.x;
    const float y0 = std::clamp(lo.y, 0.f, 1.f) * size.y, y1 = std::clamp(hi.y, 0.f, 1.f) * size.y;
    RectTransform* frame[4];
    for (int i = 0; i < 4; ++i) {
        frame[i] = _Frame[i].Get();
        if (!frame[i]) return;
    }
    // At least two line widths, 8 units, each way, so that opposite sides of the frame never cross
    // when the view is tiny or lies outside the picture.
    const Rect want{x0, y0, std::max(x1 - x0, FrameLine * 2.f), std::max(y1 - y0, FrameLine * 2.f)};
    Outline(frame, want, FrameLine, false);
}

void OverviewMap::MoveTo(Vector2 screenPoint) {
    if (!Ready()) return;
    WorldController* controller = Play->Controller.Get();
    if (!controller->Enabled()) return;  // paused, in a dialog or won: the map only shows
    const Rect screen = ScreenRect();
    if (screen.width <= 0.f || screen.height <= 0.f) return;
    // Clamped because a drag can leave the map; the view then follows along the nearest edge. The
    // point under the pointer becomes the requested camera centre: three quarters across and one
    // quarter up a 20 by 10 picture asks for (5, -2.5).
    const Vector2 map{std::clamp((screenPoint.x - screen.x) / screen.width, 0.f, 1.f),
                      std::clamp((screenPoint.y - screen.y) / screen.height, 0.f, 1.f)};
    const Vector2 p = MapToPicture(map, _Picture);
    controller->SetCameraPosition({p.x, p.y, 0.f});
}

// Press, drag start and drag all use the absolute pointer position, so the view jumps to the point
// touched and then follows it, with no drag offset to keep between events.
void OverviewMap::OnPointerDown(engine::PointerEventData& eventData) {
    MoveTo(eventData.position);
}

void OverviewMap::OnBeginDrag(engine::PointerEventData& eventData) {
    MoveTo(eventData.position);
}

void OverviewMap::OnDrag(engine::PointerEventData& eventData) {
    MoveTo(eventData.position);
}

}  // namespace game
