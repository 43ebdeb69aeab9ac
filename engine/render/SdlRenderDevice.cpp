#include "engine/render/SdlRenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

// The device copy of a texture. SDL frees a renderer's textures with the renderer, so the copy is only
// destroyed by us while its device is alive.
struct TextureCopy {
    SDL_Texture* texture = nullptr;
    std::shared_ptr<bool> deviceAlive;
    ~TextureCopy() {
        if (texture && deviceAlive && *deviceAlive) SDL_DestroyTexture(texture);
    }
};

SDL_BlendMode ToSdl(BlendMode blend) {
    switch (blend) {
        case BlendMode::Additive: return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply: return SDL_BLENDMODE_MUL;
        case BlendMode::Opaque: return SDL_BLENDMODE_NONE;
        default: return SDL_BLENDMODE_BLEND;
    }
}

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

}  // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer) : _Renderer(renderer) {
    _Alive = std::make_shared<bool>(true);
    SDL_RendererInfo info{};
    if (_Renderer && SDL_GetRendererInfo(_Renderer, &info) == 0 && info.name) _Name = info.name;
}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::CreateSoftware(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        Log::Error(std::string("Cannot make the drawing surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        Log::Error(std::string("Cannot make the software renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    auto device = std::make_unique<SdlRenderDevice>(renderer);
    device->_Surface = surface;
    device->_OwnsRenderer = true;
    return device;
}

SdlRenderDevice::~SdlRenderDevice() {
    *_Alive = false;
    if (_OwnsRenderer && _Renderer) SDL_DestroyRenderer(_Renderer);
    if (_Surface) SDL_FreeSurface(_Surface);
}

int SdlRenderDevice::width() const {
    int w = 0, h = 0;
    if (_Renderer) SDL_GetRendererOutputSize(_Renderer, &w, &h);
    return w;
}

int SdlRenderDevice::height() const {
    int w = 0, h = 0;
    if (_Renderer) SDL_GetRendererOutputSize(_Renderer, &w, &h);
    return h;
}

void SdlRenderDevice::SetClip(int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) {
        SDL_RenderSetClipRect(_Renderer, nullptr);
        return;
    }
    SDL_Rect r{x, y, w, h};
    SDL_RenderSetClipRect(_Renderer, &r);
}

void SdlRenderDevice::Clear(Color color) {
    SDL_SetRenderDrawBlendMode(_Renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_Renderer, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
    if (SDL_RenderIsClipEnabled(_Renderer)) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(_Renderer, &clip);
        SDL_RenderFillRect(_Renderer, &clip);
    } else {
        SDL_RenderClear(_Renderer);
    }
}

SDL_Texture* SdlRenderDevice::DeviceTexture(const Texture* texture) {
    if (!texture) return nullptr;
    auto& handle = texture->deviceHandle();
    const auto& alive = _Alive;
    auto* existing = static_cast<TextureCopy*>(handle.object.get());
    if (existing && existing->deviceAlive == alive && handle.owner == this) {
        if (handle.version == texture->version()) return existing->texture;
    } else {
        handle.object.reset();
        existing = nullptr;
    }
    if (!existing) {
        SDL_Texture* t = SDL_CreateTexture(_Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                           texture->width(), texture->height());
        if (!t) {
            Log::Error("Cannot upload texture <" + texture->name() + ">: " + SDL_GetError());
            return nullptr;
        }
        if (_Name != "software") SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        auto holder = std::make_shared<TextureCopy>();
        holder->texture = t;
        holder->deviceAlive = alive;
        handle.object = holder;
        handle.owner = this;
        existing = holder.get();
    }
    std::vector<std::uint8_t> converted(texture->pixels().size());
    SDL_ConvertPixels(texture->width(), texture->height(), SDL_PIXELFORMAT_ABGR8888, texture->pixels().data(),
                      texture->width() * 4, SDL_PIXELFORMAT_ARGB8888, converted.data(), texture->width() * 4);
    SDL_UpdateTexture(existing->texture, nullptr, converted.data(), texture->width() * 4);
    handle.version = texture->version();
    return existing->texture;
}

void SdlRenderDevice::DrawQuad(const Texture* texture, const Rect& src, const Rect& dst, bool flipX, bool flipY,
                               Color color, BlendMode blend) {
    SDL_Texture* t = DeviceTexture(texture);
    if (!t) return;
    if (blend == BlendMode::Alpha && texture->isOpaque() && color.a >= 1.f) blend = BlendMode::Opaque;
    SDL_SetTextureBlendMode(t, ToSdl(blend));
    SDL_SetTextureColorMod(t, ToByte(color.r), ToByte(color.g), ToByte(color.b));
    SDL_SetTextureAlphaMod(t, ToByte(color.a));
    SDL_Rect s{static_cast<int>(std::lround(src.x)), static_cast<int>(std::lround(src.y)),
               static_cast<int>(std::lround(src.width)), static_cast<int>(std::lround(src.height))};
    SDL_FRect d{dst.x, dst.y, dst.width, dst.height};
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    if (flip)
        SDL_RenderCopyExF(_Renderer, t, &s, &d, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    else
        SDL_RenderCopyF(_Renderer, t, &s, &d);
}

void SdlRenderDevice::DrawTriangles(const Texture* texture, const std::vector<DeviceVertex>& vertices,
                                    const std::vector<int>& indices, BlendMode blend) {
    if (vertices.empty() || indices.empty()) return;
    SDL_Texture* t = texture ? DeviceTexture(texture) : nullptr;
    if (texture && !t) return;
    std::vector<SDL_Vertex> v(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const auto& s = vertices[i];
        v[i].position = {s.x, s.y};
        v[i].color = {ToByte(s.color.r), ToByte(s.color.g), ToByte(s.color.b), ToByte(s.color.a)};
        v[i].tex_coord = {s.u, s.v};
    }
    if (t) {
        SDL_SetTextureBlendMode(t, ToSdl(blend));
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
    } else {
        SDL_SetRenderDrawBlendMode(_Renderer, ToSdl(blend));
    }
    SDL_RenderGeometry(_Renderer, t, v.data(), static_cast<int>(v.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

std::shared_ptr<Texture> SdlRenderDevice::ReadPixels() {
    const int w = width(), h = height();
    if (w <= 0 || h <= 0) return nullptr;
    auto out = std::make_shared<Texture>(w, h);
    SDL_RenderSetClipRect(_Renderer, nullptr);
    if (SDL_RenderReadPixels(_Renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, out->mutablePixels().data(), w * 4) != 0) {
        Log::Error(std::string("Cannot read the drawn frame: ") + SDL_GetError());
        return nullptr;
    }
    // The frame as shown is opaque; a transparent clear colour must not leak into a screenshot.
    auto& px = out->mutablePixels();
    for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    out->Apply();
    out->SetName("frame");
    return out;
}

}  // namespace engine
