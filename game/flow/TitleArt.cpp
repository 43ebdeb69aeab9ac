/*
 * Covers the screen with one artwork, cutting off what overhangs, and keeps other UI elements
 * lined up with it. LoadManifest reads the artwork's size and its bakes, copies at several sizes;
 * Show chooses one, brings it to the screen's size and gives it to the Image. Place then positions
 * the elements from their artwork coordinates, using the same ArtScale as the picture, so the two
 * stay together. LateUpdate runs Show again when the screen size changes. A filled _Bakes is the
 * sign that the manifest is loaded.
 */
#include "game/flow/TitleArt.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/render/BakedTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/AssetFolder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

std::string TitleArt::DefaultFolder() {
    return engine::AssetFolder::Path() + "/title";
}

bool TitleArt::LoadManifest() {
    const std::string path = Folder + "/title.json";
    std::string error;
    const std::optional<std::string> text =
        engine::TextFile::Read(path, engine::FileKinds::ConfigFile, error);
    if (!text) {
        engine::Log::Error("The title artwork cannot be read: " + error);
        return false;
    }
    try {
        const auto doc = nlohmann::json::parse(*text);
        _ArtWidth = doc.at("Width").get<int>();
        _ArtHeight = doc.at("Height").get<int>();
        _Bakes.clear();
        for (const auto& b : doc.at("Bakes")) {
            // A missing key or a wrong type throws and ends in the handler below; only Crops may
            // be absent.
            Bake bake{b.at("Width"), b.at("Height"), b.at("File"), {}};
            if (b.contains("Crops"))
                for (const auto& c : b.at("Crops")) bake.Crops.push_back({c.at("Width"), c.at("File")});
            _Bakes.push_back(std::move(bake));
        }
    } catch (const nlohmann::json::exception& e) {
        engine::Log::Error(path + ": " + e.what());
        // Drops the bakes gathered before the error, since Start and LateUpdate take a non-empty
        // list as loaded.
        _Bakes.clear();
        return false;
    }
    // Choose relies on this ascending order.
    std::sort(_Bakes.begin(), _Bakes.end(), [](const Bake& a, const Bake& b) { return a.Height < b.Height; });
    if (_ArtWidth <= 0 || _ArtHeight <= 0 || _Bakes.empty()) {
        engine::Log::Error(path + ": no artwork size or no bakes");
        _Bakes.clear();
        return false;
    }
    return true;
}

// Takes the smallest bake that is tall enough: of 720, 1080 and 2160, a need of 1000 gives 1080. A
// need of 3000 gives 2160, the largest, which is then enlarged. The pointer refers into the vector
// and is valid only while the vector stays unchanged.
const TitleArt::Bake* TitleArt::Choose(const std::vector<Bake>& bakes, int neededHeight) {
    for (const Bake& b : bakes)
        if (b.Height >= neededHeight) return &b;
    return bakes.empty() ? nullptr : &bakes.back();
}

// Scales by area averaging and computes only the centred crop of the scaled picture. Each target
// pixel covers sx by sy source pixels, and partly covered ones count by their share: from 3
// columns to 2, sx is 1.5, so the first target column takes source column 0 with weight 1 and
// column 1 with 0.5. The crop must not exceed the target size, or the offsets turn negative.
std::vector<std::uint8_t> TitleArt::Reduce(const std::vector<std::uint8_t>& src, int srcW, int srcH, int dstW,
                                           int dstH, int cropW, int cropH) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(cropW) * cropH * 4, 0);
    const int offX = (dstW - cropW) / 2, offY = (dstH - cropH) / 2;
    if (srcW == dstW && srcH == dstH) {  // the bake has the size asked for: only the crop
        for (int y = 0; y < cropH; ++y)
            std::copy_n(&src[(static_cast<std::size_t>(y + offY) * srcW + offX) * 4],
                        static_cast<std::size_t>(cropW) * 4, &out[static_cast<std::size_t>(y) * cropW * 4]);
        return out;
    }
    const double sx = static_cast<double>(srcW) / dstW, sy = static_cast<double>(srcH) / dstH;
    for (int y = 0; y < cropH; ++y) {
        const double y0 = (y + offY) * sy, y1 = y0 + sy;
        for (int x = 0; x < cropW; ++x) {
            const double x0 = (x + offX) * sx, x1 = x0 + sx;
            double r = 0, g = 0, b = 0, a = 0, area = 0;
            // The srcH bound matters at the last row, where rounding can carry y1 slightly past
            // the source.
            for (int iy = static_cast<int>(y0); iy < srcH && iy < y1; ++iy) {
                const double wy = std::min<double>(iy + 1, y1) - std::max<double>(iy, y0);
                for (int ix = static_cast<int>(x0); ix < srcW && ix < x1; ++ix) {
                    const double w = wy * (std::min<double>(ix + 1, x1) - std::max<double>(ix, x0));
                    const std::uint8_t* p = &src[(static_cast<std::size_t>(iy) * srcW + ix) * 4];
                    // Colour is weighted by alpha so that transparent pixels do not bleed in:
                    // opaque red beside an equal area of transparent black stays 255 red at alpha
                    // 128, not a dark red.
                    const double pa = p[3] * w;
                    r += p[0] * pa;
                    g += p[1] * pa;
                    b += p[2] * pa;
                    a += pa;
                    area += w;
                }
            }
            std::uint8_t* q = &out[(static_cast<std::size_t>(y) * cropW + x) * 4];
            // With no alpha at all the colour stays zero, which also avoids dividing by zero.
            if (a > 0) {
                q[0] = static_cast<std::uint8_t>(std::lround(r / a));
                q[1] = static_cast<std::uint8_t>(std::lround(g / a));
                q[2] = static_cast<std::uint8_t>(std::lround(b / a));
            }
            q[3] = area > 0 ? static_cast<std::uint8_t>(std::lround(a / area)) : 0;
        }
    }
    return out;
}

// The larger ratio makes the artwork cover both sides. Artwork of 1600 x 900 on a 1000 x 900
// screen gets max(0.625, 1) = 1, so 300 columns are cut off at each side.
float TitleArt::ArtScale() const {
    if (_ArtWidth <= 0 || _ArtHeight <= 0) return 1.f;
    return std::max(static_cast<float>(engine::Screen::width()) / _ArtWidth,
                    static_cast<float>(engine::Screen::height()) / _ArtHeight);
}

void TitleArt::Start() {
    if (_Bakes.empty() && !LoadManifest()) return;
    Show(engine::Screen::width(), engine::Screen::height());
}

void TitleArt::LateUpdate() {
    if (_Bakes.empty()) return;
    if (engine::Screen::width() != _ShownWidth || engine::Screen::height() != _ShownHeight)
        Show(engine::Screen::width(), engine::Screen::height());
}

void TitleArt::Show(int width, int height) {
    // Recorded before reading, so a failed read is not repeated every frame but only at the next
    // size change.
    _ShownWidth = width;
    _ShownHeight = height;
    const float scale = ArtScale();
    // Rounding must not leave the artwork a pixel short of the screen, because the crop offsets
    // would turn negative.
    const int artW = std::max(width, static_cast<int>(std::lround(_ArtWidth * scale)));
    const int artH = std::max(height, static_cast<int>(std::lround(_ArtHeight * scale)));
    // Both callers make sure that _Bakes is not empty, so this is not null.
    const Bake* bake = Choose(_Bakes, artH);
    // A bake of the size the screen needs is shown as it is: only its middle part, the screen's size, is
    // read (the rows of a crop that cannot be centred exactly leave the extra one at the top). Any other
    // bake is read whole and reduced to the screen's size.
    bool cropped = false;
    // Judges by the size passed in, not the manifest's, and notes the result in cropped. With 5
    // surplus rows, y is 5 - 2 = 3, so 3 rows are cut above and 2 below.
    const auto window = [&](int w, int h) {
        cropped = w == artW && h == artH;
        if (!cropped) return engine::BakedTexture::Window{0, 0, w, h};
        return engine::BakedTexture::Window{(w - width) / 2, h - height - (h - height) / 2, width, height};
    };
    std::vector<std::uint8_t> pixels;
    int bw = 0, bh = 0;
    std::string error;
    // That middle part may be baked on its own (the whole height of a bake, at the common screen widths):
    // then it is read whole, which saves decoding the columns cut off.
    bool read = false;
    std::string file = bake->File;
    // Applies only when the artwork is exactly as high as the screen, so that nothing but columns
    // is cut off.
    if (bake->Width == artW && bake->Height == artH && height == artH)
        for (const Crop& crop : bake->Crops) {
            if (crop.Width != width) continue;
            const auto whole = [&](int w, int h) {
                cropped = w == width && h == height;
                return engine::BakedTexture::Window{0, 0, w, h};
            };
            // A file that reads but has another size than the screen leaves cropped false and is
            // rejected too.
            read = engine::BakedTexture::ReadWindow(Folder + "/" + crop.File, whole, bw, bh, pixels, error) &&
                   cropped;
            if (read) file = crop.File;
            if (!read)
                engine::Log::Warning("The title's middle part <" + crop.File + "> does not read (" +
                                     (error.empty() ? "another size" : error) +
                                     "); its bake is read instead");
            break;
        }
    if (!read &&
        !engine::BakedTexture::ReadWindow(Folder + "/" + bake->File, window, bw, bh, pixels, error)) {
        engine::Log::Error("The title artwork cannot be read: " + error);
        return;
    }
    // When cropped is set, the pixels already have the screen's size; otherwise they hold the
    // whole bake, bw by bh, and Reduce does both the scaling and the crop.
    auto texture = cropped ? std::make_shared<engine::Texture>(std::move(pixels), width, height)
                           : std::make_shared<engine::Texture>(
                                 Reduce(pixels, bw, bh, artW, artH, width, height), width, height);
    texture->SetName("title " + std::to_string(width) + "x" + std::to_string(height) + " from " + file);
    std::shared_ptr<engine::Sprite> sprite = engine::Sprite::Create(texture);
    if (auto* image = gameObject()->GetComponent<engine::Image>()) {
        image->sprite = sprite;
        image->color = engine::Color::White();
    }
    Place();
}

void TitleArt::Place() {
    engine::Canvas* canvas = nullptr;
    // Finds the nearest canvas, beginning with this object and going up through its parents.
    for (engine::GameObject* go = gameObject(); go && !canvas; go = go->parent())
        canvas = go->GetComponent<engine::Canvas>();
    // ArtScale gives screen pixels, while rects are set in canvas units; without a canvas the two
    // count as equal.
    const float perPixel = canvas ? 1.f / canvas->ScaleFactor() : 1.f;
    const float k = ArtScale() * perPixel;  // canvas units per artwork unit
    for (Placement& p : Placements) {
        engine::RectTransform* rect = p.Rect.Get();
        if (!rect) continue;
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        // Artwork coordinates run from the top left with y down, anchored positions from the
        // centre with y up. In artwork of 1600 x 900 with k = 0.5, the centre (1200, 225) lands at
        // (200, 112.5).
        rect->SetAnchoredPosition(
            {(p.Centre.x - _ArtWidth * 0.5f) * k, (_ArtHeight * 0.5f - p.Centre.y) * k});
        // An element with an OwnSize is scaled as a whole instead of resized, by width alone: an
        // own size of 200 and a wanted width of 100 give a scale of 0.5.
        if (p.OwnSize > 0.f) {
            const float s = p.Size.x * k / p.OwnSize;
            rect->transform().SetLocalScale({s, s, 1.f});
        } else {
            rect->SetSizeDelta({p.Size.x * k, p.Size.y * k});
        }
        // Computed from the stored artwork size each time, so repeated calls do not compound the
        // scaling.
        if (p.FontSize > 0.f)
            if (auto* text = rect->gameObject()->GetComponent<engine::Text>())
                text->fontSize = p.FontSize * k;
    }
}

}  // namespace game
