/*
 * Turns taps on one picture into item picks and places the marks and pointers that go with them. A
 * tap travels from screen point through the picture's camera to a world point, is tested against
 * the groups from the top down, and a hit item is then marked, animated and announced through
 * events that carry a canvas point. Lookups by key rest on the map that Awake fills, and taps need
 * CameraWorld to be set. Found marks gather in FoundMarks as items are picked, until
 * BeforeWinHandler sorts them and schedules their win animation.
 */
#include "game/level/HogWorld.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "game/level/FoundManager.h"
#include "game/level/LocationAPI.h"
#include "game/profile/Profile.h"

namespace game {

// Equal x gives 0, so a stable sort leaves such marks in the order they were spawned.
int HogWorld::FoundComparer::Compare(const engine::GameObject* a, const engine::GameObject* b) const {
    if (!a || !b) return 0;
    const float ax = a->transform().position().x;
    const float bx = b->transform().position().x;
    return ax < bx ? -1 : (bx < ax ? 1 : 0);
}

// The item map is keyed by object name, while the pair map is keyed by group ID, which two items
// share. When two items have the same name, the one later in Groups replaces the earlier in the
// item map.
void HogWorld::Awake() {
    indexFound = 0;
    FoundMarks = {};
    _Dictionary.clear();
    _PairDictionary.clear();
    for (const auto& ref : Groups) {
        HogGroup* group = ref.Get();
        if (group && group->GroupType() == PhotoshopHog::GroupType::Item) _Dictionary[group->name()] = group;
    }
    // Pairs is read only here, so it has to be set before Awake runs for the pair map to be
    // filled.
    if (!Pairs) return;
    for (const auto& ref : Groups) {
        HogGroup* group = ref.Get();
        if (!group || group->GroupType() != PhotoshopHog::GroupType::Item) continue;
        const std::string& id = group->GroupID();
        if (id.empty()) {
            engine::Log::Error("Group ID is null <" + group->name() + ">");
            continue;
        }
        auto it = _PairDictionary.find(id);
        if (it != _PairDictionary.end()) {
            if (HogGroup* second = it->second.Group2.Get())
                engine::Log::Error("Group2 is not null <" + second->name() + " (HogGroup)>");
            // A third item with the same ID is reported under the name of the second and then
            // takes the second's place; the first stays.
            it->second.Group2 = group;
        } else {
            _PairDictionary.emplace(id, HogGroupPair(group, nullptr));
        }
    }
}

// Lookup without logging, for callers that treat a missing item as normal or word their own
// message. A group that has since been destroyed gives null, just like an unknown key.
HogGroup* HogWorld::LookUp(const std::string& id) const {
    auto it = _Dictionary.find(id);
    return it == _Dictionary.end() ? nullptr : it->second.Get();
}

HogGroup* HogWorld::GetItem(const std::string& id) const {
    HogGroup* group = LookUp(id);
    if (!group) engine::Log::Error("Item not found <" + id + ">");
    return group;
}

bool HogWorld::HasItem(const std::string& id) const {
    return LookUp(id) != nullptr;
}

bool HogWorld::TryGetItem(const std::string& id, HogGroup*& hogGroup) const {
    hogGroup = LookUp(id);
    return hogGroup != nullptr;
}

engine::Vector2 HogWorld::ScreenToWorld(engine::Vector2 screenPos, bool& ok) const {
    engine::Camera* camera = CameraWorld.Get();
    // The flag is needed because the zero vector returned without a camera is also a valid world
    // point; callers must test it before searching for groups.
    ok = camera != nullptr;
    if (!camera) {
        engine::Log::Error("Camera not set <" + name() + ">");
        return {};
    }
    return camera->ScreenToWorldPoint({screenPos.x, screenPos.y, 0.f}).XY();
}

engine::Vector2 HogWorld::WorldToScreen(engine::Vector3 worldPos) const {
    engine::Camera* camera = CameraWorld.Get();
    if (!camera) {
        engine::Log::Error("Camera not set <" + name() + ">");
        return {};
    }
    return camera->WorldToScreenPoint(worldPos).XY();
}

engine::Vector2 HogWorld::ToCanvas(engine::Vector2 screenPos) {
    LocationAPI* registry = LocationAPI::Instance();
    if (!registry) {
        engine::Log::Error("LocationAPI not found <ScreenToCanvas>");
        // Without the registry the screen point is passed on unconverted, so the pick or miss is
        // still reported.
        return screenPos;
    }
    return registry->ScreenToCanvas(screenPos);
}

engine::Vector2 HogWorld::GetItemCanvasPosition(const std::string& id) const {
    HogGroup* group = GetItem(id);
    if (!group) return {};
    return ToCanvas(WorldToScreen(group->Position()));
}

engine::Vector3 HogWorld::GetItemPosition(const HogGroup* group) const {
    if (!group) return {};
    const engine::Vector2 canvas = ToCanvas(WorldToScreen(group->Position()));
    return {canvas.x, canvas.y, 0.f};
}

HogGroup* HogWorld::GetHogGroupAtWorld(engine::Vector2 p) const {
    // From the top of the drawing order down; the first group that takes the point wins.
    const engine::WeakRef<HogGroup>* const first = Groups.data();
    for (const engine::WeakRef<HogGroup>* it = first + Groups.size(); it != first;) {
        HogGroup* group = (--it)->Get();
        if (group && group->Check(p)) return group;
    }
    return nullptr;
}

HogGroup* HogWorld::GetHogGroup(engine::Vector2 screenPos) const {
    bool ok = false;
    const engine::Vector2 world = ScreenToWorld(screenPos, ok);
    return ok ? GetHogGroupAtWorld(world) : nullptr;
}

HogGroup* HogWorld::GetNearestHogGroup(engine::Vector2 screenPos) const {
    bool ok = false;
    const engine::Vector2 world = ScreenToWorld(screenPos, ok);
    if (!ok) return nullptr;
    HogGroup* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (auto it = Groups.rbegin(); it != Groups.rend(); ++it) {
        HogGroup* group = it->Get();
        float distance = 0.f;
        // A group that yields no distance is left out of the search altogether.
        if (!group || !group->GetSquareDistance(world, distance)) continue;
        // The strict comparison lets the group drawn on top win a tie: with squared distances 9, 4
        // and 4 from the top down, the second is kept.
        if (!best || distance < bestDistance) {
            best = group;
            bestDistance = distance;
        }
    }
    return best;
}

bool HogWorld::IsVisibleObject(const std::string& id) const {
    HogGroup* group = GetItem(id);
    engine::Camera* camera = CameraWorld.Get();
    if (!group || !camera) {
        if (!camera) engine::Log::Error("Camera not set <" + name() + ">");
        return false;
    }
    // Only the group's position is tested, so an item partly out of view still counts as visible
    // while that point is inside. Pixels are divided by the screen size to match the camera's
    // rectangle: on a screen 1920 wide, x = 960 becomes 0.5, which passes for a rectangle starting
    // at 0.5.
    const engine::Vector3 screen = camera->WorldToScreenPoint(group->Position());
    const float vx = screen.x / static_cast<float>(engine::Screen::width());
    const float vy = screen.y / static_cast<float>(engine::Screen::height());
    const engine::Rect& r = camera->rect;
    return vx >= r.xMin() && vx <= r.xMax() && vy >= r.yMin() && vy <= r.yMax();
}

std::optional<std::string> HogWorld::GetItem(engine::Vector2 pos) const {
    HogGroup* group = GetHogGroup(pos);
    if (!group) return std::nullopt;
    return group->name();
}

HogGroup* HogWorld::PickItemByPosition(engine::Vector2 pos) {
    HogGroup* group = GetHogGroup(pos);
    // The search has already stopped at the topmost hit, so a group of another type lying over an
    // item makes the tap pick nothing.
    if (!group || group->GroupType() != PhotoshopHog::GroupType::Item) return nullptr;
    const engine::Vector2 canvas = ToCanvas(pos);
    // In this mode the tap is only announced: no mark, no pick animation and neither of the two
    // picked events.
    if (PairsMode) {
        PairPickedEvent.Raise(group, canvas);
        return group;
    }
    // Listeners may destroy things at the end of the frame only, so the group outlives this call.
    engine::WeakRef<HogGroup> picked = group;
    SpawnTakeEffect(group->Position());
    group->PlayPickAnimation();
    // Copied so that the string handed to the listeners stays valid whatever they do to the group.
    const std::string id = group->GroupID();
    ItemPickedByNameEvent.Raise(id);
    // The by-name listeners run first; if the group is gone after them, the pick ends here rather
    // than passing on a dead pointer.
    if (!picked) return nullptr;
    ItemPickedEvent.Raise(group, canvas);
    // Read through the weak reference again, so the caller gets null when the last listeners
    // removed the group, even though the item was picked.
    return picked.Get();
}

void HogWorld::MissedTap(engine::Vector2 pos) {
    MissedEvent.Raise(ToCanvas(pos));
}

// Does the same as a tap on the item but skips the hit test and ignores PairsMode, so the item may
// be covered or out of view.
void HogWorld::PickItemByID(const std::string& itemID) {
    HogGroup* group = GetItem(itemID);
    if (!group) return;
    engine::WeakRef<HogGroup> picked = group;
    SpawnTakeEffect(group->Position());
    group->PlayPickAnimation();
    const engine::Vector2 screen = WorldToScreen(group->Position());
    const std::string id = itemID;  // the caller's string may belong to a listener's data
    ItemPickedByNameEvent.Raise(id);
    if (!picked) return;
    ItemPickedEvent.Raise(picked.Get(), screen);
}

// Raises no event, unlike the other two ways to pick; announcing this copy too would send the pick
// back to the picture it came from.
void HogWorld::PickDoubleItemByIDHandler(const std::string& itemID) {
    HogGroup* group = GetItem(itemID);
    if (!group) return;
    SpawnTakeEffect(group->Position());
    group->PlayPickAnimation();
}

void HogWorld::SpawnTakeEffect(engine::Vector3 worldPos) {
    // Slots 0 to 4 are filled in turn. A sixth pick is still animated and announced by the
    // callers, but gets no mark.
    if (indexFound > kMaxFoundMarks - 1) return;
    LocationAPI* registry = LocationAPI::Instance();
    engine::GameObject* templ = registry ? registry->FoundTemplate.Get() : nullptr;
    if (!templ) {
        engine::Log::Error("Found template not found <" + name() + ">");
        return;
    }
    // Only x and y come from the item; the depth stays the template's, so the mark keeps its
    // intended place in front of the picture.
    const float z = templ->transform().localPosition().z;
    engine::GameObject* mark = engine::Instantiate(templ, gameObject(), {worldPos.x, worldPos.y, z});
    mark->transform().SetRotationZ(0.f);
    mark->SetLayerRecursively(gameObject()->layer());
    // Templates are kept inactive in the level scene; a mark is shown.
    mark->SetActive(true);
    if (auto* found = mark->GetComponent<FoundManager>())
        found->OnStart();
    else
        engine::Log::Error("FoundManager not found <" + mark->name() + ">");
    FoundMarks[static_cast<std::size_t>(indexFound)] = mark;
    // Counted only after a mark was really made, so a missing template uses up no slot.
    ++indexFound;
}

engine::Vector3 HogWorld::SpawnEffect(engine::GameObject* templ, engine::Vector2 at, const char* what) {
    if (!templ) {
        engine::Log::Error(std::string(what) + " template not found <" + name() + ">");
        // The point is returned even when nothing could be spawned, with z = 0, so the caller can
        // still aim its camera there.
        return {at.x, at.y, 0.f};
    }
    const engine::Vector3 position{at.x, at.y, templ->transform().localPosition().z};
    engine::GameObject* effect = engine::Instantiate(templ, gameObject(), position);
    effect->transform().SetRotationZ(0.f);
    effect->SetLayerRecursively(gameObject()->layer());
    effect->SetActive(true);
    return position;
}

// An empty result means the item is missing; a missing registry or template is logged by
// SpawnEffect and still gives a position.
std::optional<engine::Vector3> HogWorld::SpawnHintEffect(const std::string& itemID) {
    HogGroup* group = GetItem(itemID);
    if (!group) return std::nullopt;
    LocationAPI* registry = LocationAPI::Instance();
    return SpawnEffect(registry ? registry->HintEffectTemplate.Get() : nullptr, group->Position().XY(),
                       "Hint");
}

std::optional<engine::Vector3> HogWorld::SpawnTutorialHintEffect(const std::string& itemID, int index) {
    // Looked up without the error log, as a picture may lack the tutorial item; that is only worth
    // a warning.
    HogGroup* group = LookUp(itemID);
    if (!group) {
        engine::Log::Warning("Tutorial item not found <" + itemID + "> in <" + name() + ">");
        return std::nullopt;
    }
    LocationAPI* registry = LocationAPI::Instance();
    engine::GameObject* templ = nullptr;
    if (registry)
        templ = index == 1   ? registry->TutorialHintEffectTemplate.Get()
                : index == 2 ? registry->TutorialHint2EffectTemplate.Get()
                             : registry->TutorialHint3EffectTemplate.Get();
    engine::Vector2 at = group->Position().XY();
    // The offset becomes part of the returned point. On level 0 an item at (100, 200) gives (110,
    // 120); on later levels the pointer sits on the item itself.
    if (Profile::Data().Level == 0) at += TutorialFirstLevelOffset;
    return SpawnEffect(templ, at, "Tutorial hint");
}

std::optional<engine::Vector3> HogWorld::SpawnTutorialZoomEffect() {
    HogGroup* group = LookUp(TutorialZoomItem);
    if (!group) {
        engine::Log::Warning("Tutorial item not found <" + std::string(TutorialZoomItem) + "> in <" + name() +
                             ">");
        return std::nullopt;
    }
    LocationAPI* registry = LocationAPI::Instance();
    return SpawnEffect(registry ? registry->TutorialZoomEffectTemplate.Get() : nullptr,
                       group->Position().XY() + TutorialZoomOffset, "Tutorial zoom");
}

void HogWorld::EnableCollision(const std::string& itemID) {
    if (HogGroup* group = GetItem(itemID)) group->SetEnableCollision(true);
}

void HogWorld::DisableCollision(const std::string& itemID) {
    if (HogGroup* group = GetItem(itemID)) group->SetEnableCollision(false);
}

void HogWorld::BeforeWinHandler() {
    // Destroyed marks are dropped before sorting: the comparer calls a missing object equal to
    // everything, which is no consistent order for a sort.
    std::vector<engine::GameObject*> marks;
    for (const auto& ref : FoundMarks)
        if (auto* mark = ref.Get()) marks.push_back(mark);
    if (marks.empty()) return;
    std::stable_sort(marks.begin(), marks.end(), FoundComparer());
    // Emptied first, so that after the survivors are written back from slot 0 no old reference
    // remains behind them.
    FoundMarks = {};
    for (std::size_t k = 0; k < marks.size(); ++k) FoundMarks[k] = marks[k];

    auto* first = marks.front()->GetComponent<FoundManager>();
    // The whole sequence starts from half the leftmost mark's found time, or from 0 when that mark
    // has no FoundManager.
    const float base = first ? first->GetFoundTime() * 0.5f : 0.f;
    for (std::size_t k = 0; k < marks.size(); ++k) {
        auto* found = marks[k]->GetComponent<FoundManager>();
        if (!found) {
            engine::Log::Error("FoundManager not found <" + marks[k]->name() + ">");
            continue;
        }
        // Marks follow each other 0.125 apart: with a found time of 1 the base is 0.5 and the
        // delays are 0.625, 0.75, 0.875 and so on. A mark skipped above still uses up its step,
        // leaving a gap.
        found->DelayBeforeWin(base + 0.125f * static_cast<float>(k + 1), static_cast<int>(k));
    }
}

}  // namespace game
