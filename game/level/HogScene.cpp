/*
 * Decides which items differ between two pictures, shows each of them in only one picture, and
 * keeps track of what is left to find, hint and collect. Generate fills _RemainingItems, either by
 * a draw or from all items in pair mode, and SetupDifferencesGame then moves the entries into
 * _UIItems. Groups of the two pictures are matched by index when they are shown or hidden in bulk,
 * and by item ID for single entries. A collected entry leaves a null in its _UIItems slot unless a
 * replacement takes it, so code that reads the list has to test each entry.
 */
#include "game/level/HogScene.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "game/common/GameOptions.h"
#include "game/common/LocationGameType.h"
#include "game/level/HogConfig.h"
#include "game/level/HogGroup.h"
#include "game/level/HogWorld.h"
#include "game/level/SubtractiveRandom.h"
#include "game/profile/Profile.h"

namespace game {

namespace {

bool IsItem(const HogGroup* g) {
    return g && g->GroupType() == PhotoshopHog::GroupType::Item;
}

// Gives null for a missing world, an index past the end or an empty reference, so loops over the
// first picture's groups can use the same index on a shorter second list.
HogGroup* GroupAt(HogWorld* world, std::size_t i) {
    return world && i < world->Groups.size() ? world->Groups[i].Get() : nullptr;
}

}  // namespace

void HogScene::Awake() {
    // A second scene is logged but still becomes the instance. OnDestroy therefore clears the
    // instance only when it is this scene.
    if (_Instance) engine::Log::Error("HogScene already exits");
    _Instance = this;
}

void HogScene::OnDestroy() {
    if (_Instance.Get() == this) _Instance.Reset();
}

// Level index 3 gives "Level 3", or "Level 3 <attic>" when the location scene is named attic.
std::string HogScene::LevelName() const {
    const std::string& location = GameOptions::LocationSceneName();
    return "Level " + std::to_string(GameOptions::LevelIndex()) +
           (location.empty() ? "" : " <" + location + ">");
}

void HogScene::SetCollision(HogWorld* world, const std::string& id, bool on) {
    if (!world) return;
    if (on)
        world->EnableCollision(id);
    else
        world->DisableCollision(id);
}

// Accepts null, so callers can pass on the result of a lookup that may have found nothing.
void HogScene::HideGroup(HogGroup* group) {
    if (!group) return;
    group->gameObject()->SetActive(false);
    group->SetEnableCollision(false);
}

void HogScene::Generate() {
    _HintItemIndex = 0;
    _RemainingItems.clear();
    _UIItems.clear();
    if (Pairs)
        GeneratePairs();
    else
        GenerateUsual();
}

void HogScene::GenerateUsual() {
    DrawDifferences();
    if (GameOptions::LevelBaseConfig().GameType == LocationGameType::Differences)
        SetupDifferencesGame();
    else
        engine::Log::Error("Not implemented!");
}

void HogScene::GeneratePairs() {
    if (GameOptions::LevelBaseConfig().GameType != LocationGameType::Differences) return;
    HogWorld* w = World.Get();
    HogWorld* w2 = World2.Get();
    if (!w) return;
    for (std::size_t i = 0; i < w->Groups.size(); ++i) {
        HogGroup* g = GroupAt(w, i);
        if (!IsItem(g)) continue;
        g->Show();
        // The partner is found by index alone, so both pictures must list their groups in the same
        // order.
        if (HogGroup* g2 = GroupAt(w2, i)) g2->Show();
        _RemainingItems.push_back(std::make_shared<ItemWorldPair>(g->name(), w, g->GroupID()));
    }
    _TotalItems = static_cast<std::int32_t>(_RemainingItems.size());
    SetupDifferencesGame();
}

// Shows all groups of both pictures and puts the chosen differences into _RemainingItems. Nothing
// is hidden yet; SetupDifferencesGame does that.
void HogScene::DrawDifferences() {
    HogWorld* w = World.Get();
    HogWorld* w2 = World2.Get();
    std::vector<std::string> candidates;
    if (w) {
        for (std::size_t i = 0; i < w->Groups.size(); ++i) {
            HogGroup* g1 = GroupAt(w, i);
            HogGroup* g2 = GroupAt(w2, i);
            if (g1) g1->Show();
            if (g2) g2->Show();
            if (IsItem(g1)) candidates.push_back(g1->name());
        }
    }
    const LevelBaseConfig& config = GameOptions::LevelBaseConfig();
    if (config.UseRandomItems) {
        // A CustomSeed of 0 means the level index is the seed, so a level draws the same
        // differences each time as long as its groups keep their order and number.
        _LastSeed = config.CustomSeed != 0 ? config.CustomSeed : GameOptions::LevelIndex();
        SubtractiveRandom generator(_LastSeed);
        int count = DifferencesCount;
        if (static_cast<int>(candidates.size()) < count) {
            engine::Log::Error(LevelName() + ": only " + std::to_string(candidates.size()) +
                               " items to draw " + std::to_string(count) +
                               " differences from; using them all");
            // Without this limit the loop below would go on drawing from an empty list.
            count = static_cast<int>(candidates.size());
        }
        for (int k = 0; k < count; ++k) {
            const int j = generator.Draw(static_cast<std::int32_t>(candidates.size()));
            const std::string key = candidates[static_cast<std::size_t>(j)];
            // Removing the drawn key prevents repeats and shrinks the next range: from A, B, C, D
            // a draw of 1 takes B, and the next draw is made among A, C, D.
            candidates.erase(candidates.begin() + j);
            _RemainingItems.push_back(std::make_shared<ItemWorldPair>(key, w));
        }
    } else {
        // Found keys leave candidates, so a key listed twice is not found the second time. This
        // list only serves to tell that case from a key the picture does not have.
        std::vector<std::string> used;
        for (const std::string& key : config.RequiredItems) {
            auto it = std::find(candidates.begin(), candidates.end(), key);
            if (it == candidates.end()) {
                const bool twice = std::find(used.begin(), used.end(), key) != used.end();
                engine::Log::Error(LevelName() + ": required item <" + key + "> " +
                                   (twice ? "is listed twice" : "is not an item of the picture") +
                                   "; skipped");
                continue;
            }
            candidates.erase(it);
            used.push_back(key);
            _RemainingItems.push_back(std::make_shared<ItemWorldPair>(key, w));
        }
    }
    // The total is taken now because SetupDifferencesGame empties _RemainingItems.
    _TotalItems = static_cast<std::int32_t>(_RemainingItems.size());
}

void HogScene::SetupDifferencesGame() {
    HogWorld* w = World.Get();
    HogWorld* w2 = World2.Get();
    if (!w || !w2) {
        engine::Log::Error(LevelName() + ": the level scene needs both pictures");
        return;
    }
    const int level = Profile::Data().Level;
    w2->gameObject()->SetActive(true);

    // On these levels all items vanish from both pictures first, and the loop below brings back
    // only the differences. On higher levels the other items stay visible.
    if (level >= 0 && level <= 8) {
        for (std::size_t i = 0; i < w->Groups.size(); ++i) {
            if (!IsItem(GroupAt(w, i))) continue;
            HideGroup(GroupAt(w, i));
            HideGroup(GroupAt(w2, i));
        }
    }

    // Walking backwards reverses the order: entries drawn as A, B, C stand in _UIItems as C, B, A.
    for (auto it = _RemainingItems.rbegin(); it != _RemainingItems.rend(); ++it) {
        Entry entry = *it;
        _UIItems.push_back(entry);
        HogGroup* g1 = nullptr;
        HogGroup* g2 = nullptr;
        w->TryGetItem(entry->ID, g1);
        w2->TryGetItem(entry->ID, g2);
        // Chance picks the picture that keeps the item, and WorldIndex records it: 0 for the first
        // picture, 1 for the second.
        if (engine::Random::Value() <= 0.5f) {
            entry->WorldIndex = 0;
            HideGroup(g2);
            if (g1) g1->Show();
        } else {
            entry->WorldIndex = 1;
            HideGroup(g1);
            if (g2) g2->Show();
        }
        // This has to follow Show and HideGroup, since both switch the group's taps off. Both
        // pictures are enabled because HogGroup::Check ignores whether the object is active, so
        // the place where the item is missing can be hit too.
        SetCollision(w, entry->ID, true);
        SetCollision(w2, entry->ID, true);
        entry->World = w;
        entry->World2 = w2;
    }
    _RemainingItems.clear();

    if (level >= 1 && level <= 8) {
        // Level 8 adds 12 items, level 7 adds 10 and levels 1 to 6 add 5.
        int count = level == 8 ? 12 : level == 7 ? 10 : 5;
        // Only items hidden above that are not differences can be added.
        int available = 0;
        for (std::size_t i = 0; i < w->Groups.size(); ++i) {
            HogGroup* g = GroupAt(w, i);
            // A difference hidden in the first picture is inactive as well, but its taps were
            // switched on above; the EnableCollision test is what keeps it from being counted.
            if (IsItem(g) && !g->EnableCollision() && !g->gameObject()->activeSelf()) ++available;
        }
        if (available < count) {
            engine::Log::Error(LevelName() + ": " + std::to_string(count) +
                               " extra items asked for but only " + std::to_string(available) +
                               " can be shown; showing those");
            // The loop below ends only after showing count items, so asking for more than are
            // available would make it run forever.
            count = available;
        }
        const int groupCount = static_cast<int>(w->Groups.size());
        for (int shown = 0; shown < count;) {
            const int i = engine::Random::Range(0, groupCount);
            HogGroup* g = GroupAt(w, static_cast<std::size_t>(i));
            // Draws again when the index hits a non-item, a difference or an item already visible.
            // Show makes a group active, so no extra is counted twice.
            if (!IsItem(g) || g->EnableCollision() || g->gameObject()->activeSelf()) continue;
            // Show leaves the taps off, so the extra items are visible in both pictures but cannot
            // be hit.
            g->Show();
            if (HogGroup* g2 = GroupAt(w2, static_cast<std::size_t>(i))) g2->Show();
            ++shown;
        }
    }
}

// Puts a random remaining entry into the collected item's slot, or null when none remain, as is
// the case after SetupDifferencesGame. The slot itself is kept, so the other entries do not move
// and _HintItemIndex still points at the same place.
HogScene::Entry HogScene::CollectUIItem(const std::string& itemID) {
    Entry replacement;
    if (!_RemainingItems.empty()) {
        const int i = engine::Random::Range(0, static_cast<int>(_RemainingItems.size()));
        replacement = _RemainingItems[static_cast<std::size_t>(i)];
        _RemainingItems.erase(_RemainingItems.begin() + i);
    }
    for (Entry& e : _UIItems) {
        if (e && e->ID == itemID) {
            e = replacement;
            break;
        }
    }
    if (replacement) SetCollision(replacement->World.Get(), replacement->ID, true);
    return replacement;
}

void HogScene::CollectUIPair(const std::string& pairID) {
    if (!_RemainingItems.empty()) engine::Log::Error("not supported");
    for (Entry& e : _UIItems) {
        if (e && e->PairID == pairID) {
            e = nullptr;
            return;
        }
    }
    engine::Log::Error("Pair not found: <" + pairID + ">");
}

void HogScene::CollectItem(const std::string& itemID) {
    if (itemID.empty()) return;
    if (HogWorld* w = World.Get()) w->PickItemByID(itemID);
}

void HogScene::AutoPick() {
    // Null slots are filtered out first, so a single draw is sure to land on an item and each one
    // has the same chance.
    std::vector<Entry> inPlay;
    for (const Entry& e : _UIItems)
        if (e) inPlay.push_back(e);
    if (inPlay.empty()) {
        engine::Log::Error("No items to hint");
        return;
    }
    const int r = engine::Random::Range(0, static_cast<int>(inPlay.size()));
    inPlay[static_cast<std::size_t>(r)]->Pick();
}

// Picks in rounds until no entry is left or a round fails to lower the count. If 5 entries become
// 2, another round runs; if those 2 remain, it logs an error and stops.
void HogScene::Win() {
    HogWorld* w = World.Get();
    if (!w) return;
    auto countInPlay = [this] {
        return std::count_if(_UIItems.begin(), _UIItems.end(), [](const Entry& e) { return e != nullptr; });
    };
    for (;;) {
        const auto before = countInPlay();
        if (before == 0) return;
        // The IDs are copied because collecting a pick changes _UIItems, which must not happen
        // while it is being looped over.
        std::vector<std::string> keys;
        for (const Entry& e : _UIItems)
            if (e) keys.push_back(e->ID);
        for (const std::string& key : keys) w->PickItemByID(key);
        // Each pick is collected by the play screen; without it listening nothing would ever empty.
        if (countInPlay() >= before) {
            engine::Log::Error(LevelName() + ": Win() picked items that nothing collected; stopped");
            return;
        }
    }
}

void HogScene::GenerateUIItems(bool icons) {
    std::size_t target = icons ? HogConfig::IconCount : HogConfig::WordCount;
    // The target cannot exceed what both lists hold together: with 3 listed and 4 remaining it is
    // at most 7. Null slots in _UIItems count towards it.
    target = std::min(target, _UIItems.size() + _RemainingItems.size());
    while (_UIItems.size() < target && !_RemainingItems.empty()) {
        const int i = engine::Random::Range(0, static_cast<int>(_RemainingItems.size()));
        _UIItems.push_back(_RemainingItems[static_cast<std::size_t>(i)]);
        _RemainingItems.erase(_RemainingItems.begin() + i);
    }
    EnableUIItemsCollision();
}

void HogScene::EnableUIItemsCollision() {
    for (const Entry& e : _UIItems) {
        if (!e) continue;
        SetCollision(e->World.Get(), e->ID, true);
        // An entry with a second ID covers two groups of the same picture, and both have to be
        // switched together.
        if (!e->SecondID.empty()) SetCollision(e->World.Get(), e->SecondID, true);
    }
}

void HogScene::DisableUIItemsCollision() {
    for (const Entry& e : _UIItems) {
        if (!e) continue;
        SetCollision(e->World.Get(), e->ID, false);
        if (!e->SecondID.empty()) SetCollision(e->World.Get(), e->SecondID, false);
    }
}

void HogScene::GenerateTutorial() {
    if (GameOptions::LevelIndex() != 0) return;
    auto it = std::find_if(_RemainingItems.begin(), _RemainingItems.end(),
                           [](const Entry& e) { return e && e->ID == "guitar"; });
    // If "guitar" was not drawn, the first entry gives up its place instead, so the number of
    // entries in the two lists together stays the same. With an empty list begin equals end and
    // nothing is erased.
    if (it == _RemainingItems.end()) it = _RemainingItems.begin();
    if (it != _RemainingItems.end()) _RemainingItems.erase(it);
    _UIItems.push_back(std::make_shared<ItemWorldPair>("guitar", World.Get()));
}

void HogScene::GenerateRemainingItemsTest() {
    HogWorld* w = World.Get();
    if (!w) return;
    for (std::size_t i = 0; i < w->Groups.size(); ++i) {
        HogGroup* g = GroupAt(w, i);
        if (IsItem(g)) _UIItems.push_back(std::make_shared<ItemWorldPair>(g->name(), w));
    }
    _TotalItems = static_cast<std::int32_t>(_UIItems.size());
}

bool HogScene::AnyInPlay() const {
    return std::any_of(_UIItems.begin(), _UIItems.end(), [](const Entry& e) { return e != nullptr; });
}

// Hints take turns through the slots, starting at _HintItemIndex and skipping nulls. With slots A,
// null, null, D and index 2, D is chosen and the index wraps to 0, so the next hint is for A.
HogScene::HintTarget HogScene::UseHint() {
    if (!AnyInPlay()) {
        engine::Log::Error("No items to hint");
        return std::nullopt;
    }
    const std::size_t size = _UIItems.size();
    std::size_t chosen = size;
    for (std::size_t i = static_cast<std::size_t>(std::max(_HintItemIndex, 0)); i < size && chosen == size;
         ++i)
        if (_UIItems[i]) chosen = i;
    // Runs only if nothing was found from the index to the end. AnyInPlay has made sure there is
    // an entry, so chosen is a valid index after this loop.
    for (std::size_t i = 0; i < size && chosen == size; ++i)
        if (_UIItems[i]) chosen = i;
    _HintItemIndex = chosen + 1 >= size ? 0 : static_cast<std::int32_t>(chosen + 1);

    const Entry entry = _UIItems[chosen];  // the effects' callbacks may change the list
    HintTarget target;
    if (HogWorld* w = entry->World.Get()) {
        target = w->SpawnHintEffect(entry->ID);
        if (!entry->SecondID.empty()) {
            const HintTarget second = w->SpawnHintEffect(entry->SecondID);
            // Two groups give the point halfway between them: x values of 2 and 6 return 4. If
            // only one effect has a position, that one is returned.
            if (target && second)
                target = (*target + *second) * 0.5f;
            else if (second)
                target = second;
        }
    } else {
        engine::Log::Error("No picture to hint <" + entry->ID + "> in");
    }
    // The second picture gets its effect too, but the returned position comes from the first
    // picture only.
    if (HogWorld* w2 = entry->World2.Get()) w2->SpawnHintEffect(entry->ID);
    return target;
}

void HogScene::HintItem(const std::string& itemID) {
    auto it =
        std::find_if(_UIItems.begin(), _UIItems.end(), [&](const Entry& e) { return e && e->ID == itemID; });
    if (it == _UIItems.end()) {
        engine::Log::Error("Can not hint item <" + itemID + ">");
        return;
    }
    // The slot found is not null, so UseHint's search stops right at it. The hints that follow
    // continue from the next slot.
    _HintItemIndex = static_cast<std::int32_t>(it - _UIItems.begin());
    UseHint();
}

// Spawns the effect in both pictures and returns the first picture's position. Nothing is spawned
// once every entry has been collected.
HogScene::HintTarget HogScene::UseTutorialTap(const char* itemID, int index) {
    if (!AnyInPlay()) {
        engine::Log::Error("No items to hint");
        return std::nullopt;
    }
    HintTarget target;
    if (HogWorld* w = World.Get()) target = w->SpawnTutorialHintEffect(itemID, index);
    if (HogWorld* w2 = World2.Get()) w2->SpawnTutorialHintEffect(itemID, index);
    return target;
}

HogScene::HintTarget HogScene::UseTutorialHint() {
    return UseTutorialTap(TutorialTapItem, 1);
}

HogScene::HintTarget HogScene::UseTutorialHint2() {
    return UseTutorialTap(TutorialTapItem2, 2);
}

HogScene::HintTarget HogScene::UseTutorialZoom2() {
    return UseTutorialTap(HogWorld::TutorialZoomItem, 3);
}

HogScene::HintTarget HogScene::UseTutorialZoom() {
    HintTarget target;
    if (HogWorld* w = World.Get()) target = w->SpawnTutorialZoomEffect();
    if (HogWorld* w2 = World2.Get()) w2->SpawnTutorialZoomEffect();
    return target;
}

std::shared_ptr<engine::Sprite> HogScene::GetIcon(const std::string& id) const {
    HogWorld* w = World.Get();
    HogGroup* g = nullptr;
    // A group without an icon is treated like an unknown ID: the error is logged and null
    // returned.
    if (w && w->HasItem(id) && w->TryGetItem(id, g) && g && g->Icon()) return g->Icon();
    engine::Log::Error("Icon not found <" + id + ">");
    return nullptr;
}

}  // namespace game
