/*
 * Turns pointer events into press clips and a click. Button tracks whether the pointer is over it
 * and held; FAB keeps no such state and clicks on every release.
 */
#include "game/ui/Button.h"

namespace game {

void Button::OnPointerDown(engine::PointerEventData&) {
    PlayClip(animDown);
    downed = true;
}

void Button::OnPointerUp(engine::PointerEventData&) {
    downed = false;
    // After a drag off the button, OnPointerExit has already played the up clip.
    if (!entered) return;
    PlayClip(animUp);
    clickedEvent.Raise();
}

void Button::OnPointerEnter(engine::PointerEventData&) {
    entered = true;
    if (exited && downed) PlayClip(animDown);
}

void Button::OnPointerExit(engine::PointerEventData&) {
    entered = false;
    exited = true;
    if (downed) PlayClip(animUp);
}

void FAB::OnPointerDown(engine::PointerEventData&) {
    PlayClip("fab_down");
}

void FAB::OnPointerUp(engine::PointerEventData&) {
    PlayClip("fab_up");
    clickedEvent.Raise();
}

}  // namespace game
