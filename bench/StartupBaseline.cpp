// The baseline of bench_startup: a minimal SDL2 program that makes the same drawing surface the game's
// headless run makes (a 1280x720 software renderer over a memory surface), presents one cleared frame
// and exits. It signals the presented frame the way the game does (DIFFGAME_FIRST_FRAME_FD).

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>

int main() {
    if (SDL_Init(0) != 0) return 1;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) return 1;
    SDL_SetRenderDrawColor(renderer, 64, 64, 64, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    if (const char* fd = std::getenv("DIFFGAME_FIRST_FRAME_FD")) {  // as the game signals its first frame
        const char byte = '1';
        if (write(std::atoi(fd), &byte, 1) != 1) return 1;
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    SDL_Quit();
    return 0;
}
