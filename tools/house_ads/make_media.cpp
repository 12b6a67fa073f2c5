// Rasterises the house ad art (art/*.svg) to PNG and films a short video of each banner with
// snow falling over it and a jingle, into media/. Run through make_media.sh.
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "ClipWriter.h"

namespace {

// Turns four numbered pairs of SVG drawings into PNG files and each banner into a six-second film.
// Rasterise hands its caller an RGBA surface to free, or null if the drawing cannot be loaded,
// which ends the run with code 1. For the film the banner is drawn again at film size, and a
// callback given to ClipWriter::Write paints it with the flakes on top. Files are read from art
// and written to media under the first argument, or under the current folder.
SDL_Surface* Rasterise(const std::string& file, int w, int h) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string svg = ss.str();
    // Reads the string's memory in place, so svg must live until the stream is closed.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (!s) return nullptr;
    // RGBA32 means the bytes lie in the order R, G, B, A on every machine, as the clip writer
    // expects.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return rgba;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = argc > 1 ? argv[1] : ".";
    for (int n = 0; n < 4; ++n) {
        std::string id = std::to_string(n);
        SDL_Surface* icon = Rasterise(dir + "/art/icon_" + id + ".svg", 256, 256);
        SDL_Surface* banner = Rasterise(dir + "/art/banner_" + id + ".svg", 1200, 628);
        if (!icon || !banner) {
            std::fprintf(stderr, "art %d does not rasterise\n", n);
            return 1;
        }
        IMG_SavePNG(icon, (dir + "/media/icon_" + id + ".png").c_str());
        IMG_SavePNG(banner, (dir + "/media/banner_" + id + ".png").c_str());
        const int w = 640, h = 336;
        SDL_Surface* still = Rasterise(dir + "/art/banner_" + id + ".svg", w, h);
        // A fixed seed for each banner gives the same snowfall on every run.
        std::mt19937 rng(n + 1);
        struct Flake {
            float x, y, r, speed;
        };
        std::vector<Flake> flakes;
        for (int i = 0; i < 40; ++i)
            flakes.push_back({float(rng() % w), float(rng() % h), 2.0f + float(rng() % 4), 1.0f + float(rng() % 3)});
        bool ok = ClipWriter::Write(
            dir + "/media/video_" + id + ".mp4", w, h, 24, 24 * 6, [&](int frame, std::vector<uint8_t>& px) {
                auto* src = static_cast<uint8_t*>(still->pixels);
                // Copied row by row because the surface's pitch may be wider than the picture.
                // This also wipes the previous frame's flakes.
                for (int y = 0; y < h; ++y) std::memcpy(&px[size_t(y) * w * 4], src + y * still->pitch, size_t(w) * 4);
                for (auto& f : flakes) {
                    // Worked out from the frame number and wrapped at the bottom: y 300 at speed 2
                    // is at 360 - 336 = 24 in frame 30.
                    float fy = std::fmod(f.y + f.speed * frame, float(h));
                    float fx = f.x + 6 * std::sin((frame + f.x) * 0.05f);
                    for (int dy = -int(f.r); dy <= int(f.r); ++dy)
                        for (int dx = -int(f.r); dx <= int(f.r); ++dx) {
                            int X = int(fx) + dx, Y = int(fy) + dy;
                            // Leaves out pixels beyond the edges and outside the disc: with r = 2,
                            // the offset (2, 1) gives 5 > 4 and is skipped.
                            if (X < 0 || Y < 0 || X >= w || Y >= h || dx * dx + dy * dy > f.r * f.r) continue;
                            uint8_t* p = &px[(size_t(Y) * w + X) * 4];
                            p[0] = p[1] = p[2] = 250;
                        }
                }
            });
        SDL_FreeSurface(still);
        SDL_FreeSurface(icon);
        SDL_FreeSurface(banner);
        if (!ok) {
            std::fprintf(stderr, "video %d could not be written\n", n);
            return 1;
        }
    }
    return 0;
}
