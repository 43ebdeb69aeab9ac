#pragma once
// The consent manager the start-up hands the player's data-processing consent to. At the very first
// start it asks the player with the consent dialog (accept, or close it to decline); the answer is kept in
// the key-value store
// ("ConsentChoice": "given" or "declined"), so later starts are settled at once without asking.

#include <functional>
#include <optional>

#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

namespace game {

class ConsentManager : public engine::Component {
public:
    static constexpr const char* StoreKey = "ConsentChoice";
    using Confirmed = std::function<void(bool given)>;

    /// The live manager, or null.
    static ConsentManager* Instance() { return _Instance.Get(); }
    /// The choice kept from an earlier start, if any.
    static std::optional<bool> StoredChoice();
    /// An answer given on the command line (--consent), taken instead of asking.
    static inline std::optional<bool> PresetAnswer;

    /// Becomes Instance.
    void Awake() override;
    /// Clears Instance when it is this one.
    void OnDestroy() override;

    /// Calls `confirmed` once consent is settled: at once with a kept or preset choice, else when the
    /// player has answered the question this shows. A newer request replaces a pending one.
    void HandleConsent(Confirmed confirmed);
    /// True while the question is on screen waiting for the player.
    bool IsAsking() const { return static_cast<bool>(_Pending); }
    /// The player's answer: kept in the store, the question closed, the pending request called.
    void Answer(bool given);

    /// The buttons of the question.
    void AcceptHandler() { Answer(true); }
    void DeclineHandler() { Answer(false); }

private:
    void ShowQuestion();

    Confirmed _Pending;
    engine::WeakRef<engine::GameObject> _Question;
    static inline engine::WeakRef<ConsentManager> _Instance;
};

}  // namespace game
