/*
 * Reads and writes the clipboard through SDL while its video subsystem is up, and a string in the
 * process otherwise; the choice is made afresh on each call.
 */
#include "engine/platform/Clipboard.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::string& HeadlessText() {
    static std::string text;
    return text;
}
bool HasVideo() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}
}  // namespace

bool Clipboard::SetText(const std::string& text) {
    if (!HasVideo()) {
        HeadlessText() = text;
        return true;
    }
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log::Error(std::string("The text could not be put on the clipboard: ") + SDL_GetError());
        return false;
    }
    return true;
}

std::string Clipboard::GetText() {
    if (!HasVideo()) return HeadlessText();
    char* text = SDL_GetClipboardText();
    std::string result = text ? text : "";
    // SDL allocates the returned text, so it is copied first and then released with SDL_free.
    SDL_free(text);
    return result;
}

}  // namespace engine
