// The smallest SDL2 program that shows a picture like the game's first one: a window with SDL's
// default accelerated renderer, one PNG loaded with SDL2_image and drawn over the whole window,
// presented once. It prints the steady-clock time (ns) at which the picture was presented, so
// that ColdStartBench can measure exec to first picture beside the game's.
//
//     MinimalPngPicture PICTURE.png [WIDTH HEIGHT]     (default 1920 1080)
#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: MinimalPngPicture PICTURE.png [WIDTH HEIGHT]\n");
        return 2;
    }
    int width = argc > 3 ? std::atoi(argv[2]) : 1920;
    int height = argc > 3 ? std::atoi(argv[3]) : 1080;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no video: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "no window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Surface* picture = IMG_Load(argv[1]);
    SDL_Texture* texture = picture ? SDL_CreateTextureFromSurface(renderer, picture) : nullptr;
    if (!texture) {
        std::fprintf(stderr, "no picture: %s\n", SDL_GetError());
        return 1;
    }
    SDL_FreeSurface(picture);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    auto shown = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("%lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(shown).count()));
    std::fflush(stdout);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
