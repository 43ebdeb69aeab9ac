/*
 * Passes the game's requests to the system on to whichever provider is installed, and logs the
 * outcome. The provider sits in one process-wide slot; with the slot empty, a request is logged
 * and refused.
 */
#include "engine/platform/SystemServices.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Created on first use, so it also works when called while other static objects are being set up.
std::shared_ptr<SystemServices::Provider>& Current() {
    static std::shared_ptr<SystemServices::Provider> provider;
    return provider;
}

}  // namespace

std::shared_ptr<SystemServices::Provider> SystemServices::SetProvider(std::shared_ptr<Provider> provider) {
    // After the swap the parameter holds the former provider, which lets a caller put it back
    // later.
    std::swap(Current(), provider);
    return provider;
}

std::shared_ptr<SystemServices::Provider> SystemServices::provider() {
    return Current();
}

bool SystemServices::OpenUrl(const std::string& url) {
    // This own reference keeps the provider alive through the call, even if it is replaced
    // meanwhile.
    const std::shared_ptr<Provider> p = Current();
    if (!p) {
        Log::Warning("No system browser in this run; link not opened <" + Printable(url) + ">");
        return false;
    }
    std::string error;
    if (p->OpenUrl(url, error)) {
        Log::Info("Opened link <" + Printable(url) + ">");
        return true;
    }
    Log::Error("Could not open link <" + Printable(url) + ">: " + error);
    return false;
}

bool SystemServices::SendToBackground() {
    const std::shared_ptr<Provider> p = Current();
    if (!p) {
        Log::Warning("No window in this run; the game cannot go to the background");
        return false;
    }
    std::string error;
    if (p->SendToBackground(error)) return true;
    Log::Error("Could not send the game to the background: " + error);
    return false;
}

std::string SystemServices::Printable(const std::string& text) {
    constexpr std::size_t kMax = 200;
    std::string out;
    out.reserve(std::min(text.size(), kMax + 3));
    for (char c : text) {
        // A text of 250 characters gives 200 and the dots, 203 in all.
        if (out.size() == kMax) {
            out += "...";
            break;
        }
        const auto u = static_cast<unsigned char>(c);
        out += (u >= 0x20 && u < 0x7f) ? c : '?';
    }
    return out;
}

}  // namespace engine
