/*
 * Shares a message, with or without a picture of the current frame, through the share sheet. The
 * static entry points look for a usable manager with LiveOrTell and run a coroutine on it, which
 * ends in Open or, when the picture cannot be made, in Failed. The caller's `closed` is moved
 * along that path, so one place ends up answering it. Subject and ShareMessage are read only in
 * Open, after the coroutine's wait, so they must stay unchanged until then.
 */
#include "game/services/NativeShareManager.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/sdk/ShareSheet.h"
#include "engine/storage/DataFolder.h"
#include "game/localization/Localization.h"
#include "game/ui/MessageBoxDialog.h"

namespace game {

namespace {

// Writes `bytes` to `path` readable by the player only, through a file beside it renamed over the old
// one, so a share never attaches half a picture. False with the reason in `error`.
bool WritePrivately(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
    const std::string part = path + ".part";
    // O_TRUNC empties a ".part" file left by an interrupted attempt, and O_NOFOLLOW makes the open
    // fail if that name is a symbolic link.
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    // A write may take fewer bytes than asked. If 65536 of 100000 are taken, `done` becomes 65536
    // and the next round asks for the remaining 34464.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The reason is read before close and remove, since either may change errno.
            error = n < 0 ? std::strerror(errno) : "nothing was written";
            ::close(fd);
            std::remove(part.c_str());
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // close can still report a failed write, and in that case the rename is skipped, so an earlier
    // picture at `path` stays as it was.
    if (::close(fd) != 0 || std::rename(part.c_str(), path.c_str()) != 0) {
        error = std::strerror(errno);
        std::remove(part.c_str());
        return false;
    }
    return true;
}

}  // namespace

void NativeShareManager::Awake() {
    if (_Instance && _Instance.Get() != this) {
        engine::Log::Error("NativeShareManager::Instance already created");
        return;
    }
    _Instance = this;
}

void NativeShareManager::OnDestroy() {
    // An idle second manager fails this test, so destroying it leaves the live one registered.
    if (_Instance.Get() == this) _Instance.Reset();
}

std::string NativeShareManager::ScreenshotPath() {
    const std::string folder = engine::DataFolder::CachePath();
    return folder.empty() ? "" : (std::filesystem::path(folder) / ScreenshotName).string();
}

// Takes `closed` by reference and leaves it intact when a manager is found, so the caller can then
// move it into the coroutine.
NativeShareManager* NativeShareManager::LiveOrTell(Closed& closed) {
    NativeShareManager* manager = Instance();
    if (manager && manager->gameObject()->activeInHierarchy()) return manager;
    engine::Log::Error("NativeShareManager not found");
    if (closed) closed(false);
    return nullptr;
}

void NativeShareManager::TakeSSAndShare(Closed closed) {
    if (NativeShareManager* manager = LiveOrTell(closed))
        manager->StartCoroutine(manager->ScreenshotSequence(std::move(closed)));
}

void NativeShareManager::ShareMessageOnly(Closed closed) {
    if (NativeShareManager* manager = LiveOrTell(closed))
        manager->StartCoroutine(manager->MessageSequence(std::move(closed)));
}

engine::Coroutine NativeShareManager::ScreenshotSequence(Closed closed) {
    // The finished frame: the sequence goes on after this frame has been drawn.
    co_await engine::WaitEndOfFrame();
    std::shared_ptr<engine::Texture> frame = engine::RenderSystem::ReadFrame();
    if (!frame) {
        Failed("the frame could not be read", std::move(closed));
        co_return;
    }
    // 24-bit RGB: whatever the frame's alpha, the picture is opaque.
    std::vector<std::uint8_t>& pixels = frame->mutablePixels();
    // Visits bytes 3, 7, 11 and so on, the alpha of each four-byte pixel.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    frame->Apply();
    const std::vector<std::uint8_t> png = frame->EncodePng();
    // `pixels` refers into this texture and must not be used after the reset.
    frame.reset();
    const std::string path = ScreenshotPath();
    std::string error = png.empty() ? "it could not be encoded" : "";
    // An unusable folder replaces an encoding error as the reported reason. The write below is
    // tried only when neither has occurred.
    if (path.empty()) error = "the cache folder cannot be used";
    if (error.empty() && !WritePrivately(path, png, error)) error = "<" + path + ">: " + error;
    if (!error.empty()) {
        Failed("the screenshot was not written, " + error, std::move(closed));
        co_return;
    }
    Open(path, std::move(closed));
}

engine::Coroutine NativeShareManager::MessageSequence(Closed closed) {
    co_await engine::WaitFrame();
    Open("", std::move(closed));
}

void NativeShareManager::Open(const std::string& file, Closed closed) {
    // The callback captures `closed` but not `this`, so an answer that comes after the manager is
    // destroyed touches no dead object.
    engine::ShareSheet::Current().Share({Subject, ShareMessage, file},
                                        [closed = std::move(closed)](bool shown) {
                                            if (closed) closed(shown);
                                        });
}

void NativeShareManager::Failed(const std::string& why, Closed closed) {
    engine::Log::Error("Nothing was shared: " + why);
    MessageBoxDialog* box = MessageBoxDialog::Instance();
    // Without a message box the caller is told at once; with one, it is told when the box answers.
    // The box's own result is ignored, as nothing was shared either way.
    if (!box) {
        if (closed) closed(false);
        return;
    }
    box->Show(
        Localization::Get(StringName::ErrorTitle), Localization::Get(StringName::Ok),
        Localization::Get(StringName::ShareFailed),
        [closed = std::move(closed)](bool) {
            if (closed) closed(false);
        },
        false);
}

}  // namespace game
