/*
 * Writes the offer's texts once at creation and reports each answer under one event name, with
 * "rate" or "close" as its result.
 */
#include "game/dialogs/RateUsDialog.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/common/Links.h"
#include "game/localization/Localization.h"
#include "game/profile/Profile.h"
#include "game/services/CustomAnalytics.h"

namespace game {

void RateUsDialog::Awake() {
    ModalDialog::Awake();
    if (_Instance && _Instance.Get() != this) engine::Log::Error("RateUsDialog::Instance is not null");
    _Instance = this;
    // Without localization the labels keep the text they were built with.
    if (!Localization::Instance()) return;
    if (engine::Text* t = TitleText.Get()) t->SetText(Localization::Get(StringName::RateAppTitle));
    if (engine::Text* t = MessageText.Get()) t->SetText(Localization::Get(StringName::RateAppMessage));
    if (engine::Text* t = RateText.Get()) t->SetText(Localization::Get(StringName::RateOK));
}

void RateUsDialog::OnDestroy() {
    if (_Instance.Get() == this) _Instance = nullptr;
}

void RateUsDialog::OnRate() {
    Links::Open(Links::StorePage());
    CustomAnalytics::Log("show_rate_dialogue", "result", "rate");
    // Skipped when there is no profile; the page still opens and the dialog still closes.
    if (Profile::Instance()) Profile::Data().Rated = true;
    // Calls the base version on purpose: this class's OnResume would also report "close".
    ModalDialog::OnResume();
}

void RateUsDialog::OnResume() {
    ModalDialog::OnResume();
    CustomAnalytics::Log("show_rate_dialogue", "result", "close");
}

}  // namespace game
