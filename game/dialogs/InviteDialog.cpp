/*
 * Counts invitations to friends and pays hints at the goal. OnInvite notes the time and opens a
 * share; the return to the game reaches OnApplicationPause, which judges the time away and may
 * call InviteCounted. The count lives in the profile, and Refresh redraws the stars and caption
 * from it.
 */
#include "game/dialogs/InviteDialog.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/dialogs/Sharing.h"
#include "game/localization/Localization.h"
#include "game/profile/DataBase.h"
#include "game/profile/Profile.h"
#include "game/services/CustomAnalytics.h"

namespace game {

namespace {

int InviteCount() {
    return Profile::Instance() ? Profile::Data().InviteCount : 0;
}

}  // namespace

int InviteDialog::MaxInvite() {
    return DataBase::MetagameConfig().MaxInvite;
}

void InviteDialog::Awake() {
    ModalDialog::Awake();
    if (_Instance && _Instance.Get() != this) engine::Log::Error("InviteDialog::Instance is not null");
    _Instance = this;
    Refresh();
}

void InviteDialog::OnDestroy() {
    if (_Instance.Get() == this) _Instance = nullptr;
}

void InviteDialog::Refresh() {
    // With an InviteCount of 2, stars 0, 1 and 2 are lit.
    const int lit = InviteCount() + 1;
    for (std::size_t i = 0; i < invitedStars.size(); ++i)
        if (engine::GameObject* star = invitedStars[i].Get()) star->SetActive(static_cast<int>(i) < lit);
    if (!Localization::Instance()) return;
    // The player fills one place, so a MaxInvite of 5 is reached at 4 counted invitations.
    const bool reached = InviteCount() >= MaxInvite() - 1;
    if (engine::Text* t = inviteText.Get())
        t->SetText(Localization::Get(reached ? StringName::Ok : StringName::Invite));
}

void InviteDialog::Show() {
    Refresh();
    ModalDialog::Show();
}

void InviteDialog::OnInvite() {
    if (InviteCount() >= MaxInvite() - 1) {
        OnResume();
        return;
    }
    // The time and the flag are set before the share opens, so they are ready whenever the pause
    // and return arrive.
    timeStartShare = engine::Time::RealtimeSinceStartup();
    inviteStarted = true;
    Sharing::ShareMessageOnly(Localization::Get(StringName::FriendHelpSubject),
                              Localization::Get(StringName::FriendHelpMessage));
}

void InviteDialog::OnResume() {
    ModalDialog::OnResume();
    CustomAnalytics::Log("show_invite_dialogue", "result", "close");
}

void InviteDialog::OnApplicationPause(bool paused) {
    // Going to the background is ignored, and so is a return with no share open.
    if (paused || !inviteStarted) return;
    // Cleared before judging, so one share counts at most once however often the game is paused
    // afterwards.
    inviteStarted = false;
    if (engine::Time::RealtimeSinceStartup() - timeStartShare > ShareCountsAfter) InviteCounted();
}

void InviteDialog::InviteCounted() {
    if (!Profile::Instance()) return;
    ProfileData& data = Profile::Data();
    data.InviteCount += 1;
    CustomAnalytics::Log("show_invite_dialogue", "result", "invite");
    // Once this holds, OnInvite opens no further share, so the dialog does not pay the hints
    // again.
    if (data.InviteCount >= MaxInvite() - 1) {
        Profile::ChangeResourceAmount(DifferenceResourceName::Hint, DataBase::MetagameConfig().HintForInvite);
        // The hints are a reward the player has seen: they must not depend on a later save point.
        Profile::Save(false);
    }
    Refresh();
    // Raised last, so listeners find the new count and any hints already in the profile.
    UpdateInviteEvent.Raise();
}

}  // namespace game
