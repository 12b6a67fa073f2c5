// Large pictures are made in bands of rows by rewriting the picture's view: the bands put
// together must look like the picture made whole, wherever its view lies.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/draw/Sprite.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// Shapes across every band boundary: a stroked circle, a gradient over the whole height, a
// diagonal, rows of dots; in the coordinates of a 1000 x 500 view starting at (x0, y0).
std::string Body(int x0, int y0) {
    auto at = [](int v) { return std::to_string(v); };
    std::string body = "<defs><linearGradient id=\"g\" x1=\"0\" y1=\"" + at(y0) + "\" x2=\"0\" y2=\"" + at(y0 + 500) +
                       "\" gradientUnits=\"userSpaceOnUse\"><stop offset=\"0%\" stop-color=\"#14262e\"/>"
                       "<stop offset=\"100%\" stop-color=\"#f2c14e\"/></linearGradient></defs>"
                       "<rect x=\"" +
                       at(x0) + "\" y=\"" + at(y0) +
                       "\" width=\"1000\" height=\"500\" fill=\"url(#g)\"/>"
                       "<circle cx=\"" +
                       at(x0 + 500) + "\" cy=\"" + at(y0 + 250) +
                       "\" r=\"220\" fill=\"#d94040\" "
                       "stroke=\"#2b2233\" stroke-width=\"9\"/>"
                       "<path d=\"M" +
                       at(x0 + 20) + " " + at(y0 + 10) + " L" + at(x0 + 980) + " " + at(y0 + 490) +
                       "\" stroke=\"#ffffff\" stroke-width=\"5\"/>";
    for (int i = 0; i < 20; ++i)
        body +=
            "<circle cx=\"" + at(x0 + 40 + i * 47) + "\" cy=\"" + at(y0 + 30 + i * 23) + "\" r=\"6.5\" fill=\"#fff\"/>";
    return body + "</svg>";
}

class RasterBands : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEchoToStderr(false);
        dir = fs::temp_directory_path() / ("pomko-bands-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::shared_ptr<Sprite> Make(const std::string& svg) {
        std::ofstream(dir / "big.svg", std::ios::binary) << svg;
        return Sprite::FromFile("big", (dir / "big.svg").string());
    }
    fs::path dir;
    LogCapture log;
};

TEST_F(RasterBands, APictureIsCutOnlyWhereItsViewAllowsIt) {
    const std::string plain =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="500" viewBox="0 0 1000 500">)";
    struct Case {
        std::string root;
        PixelSize size;
        int bands;
    };
    const Case cases[] = {
        {plain, {2000, 1000}, 3},
        {plain, {2800, 1400}, Sprite::kMaxBands},
        {plain, {500, 250}, 1},   // small: made whole
        {plain, {2000, 600}, 1},  // stretched to another aspect: made whole, then stretched
        {R"(<svg width="1000" height="500" viewBox="0 0 1000 500" preserveAspectRatio="xMinYMin slice">)",
         {2000, 1000},
         1},
        {R"(<svg width="1000" height="500" viewBox="0 0 500 500">)", {2000, 1000}, 1},  // centred view
        {R"(<svg width="1000" height="500">)", {2000, 1000}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root + " at " + std::to_string(c.size.x) + "x" + std::to_string(c.size.y));
        auto sprite = Make(c.root + Body(0, 0));
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->Bands(c.size), c.bands);
    }
}

TEST_F(RasterBands, TheBandsPutTogetherLookLikeThePictureMadeWhole) {
    struct Case {
        std::string root;
        int x0, y0;
    };
    const Case cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="500" viewBox="0 0 1000 500">)", 0, 0},
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="500" viewBox="-300,40,1000,500">)", -300, 40},
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="500" height="250" viewBox="100 -200 1000 500">)", 100, -200},
        {R"(<svg xmlns='http://www.w3.org/2000/svg' height='500' width='1000'>)", 0, 0},
    };
    const PixelSize size{2000, 1000};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        std::string svg = c.root + Body(c.x0, c.y0);
        auto sprite = Make(svg);
        ASSERT_NE(sprite, nullptr);
        ASSERT_GT(sprite->Bands(size), 1);
        std::string error;
        SDL_Surface* banded = sprite->RasteriseNow(size, error);
        SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
        SDL_Surface* drawn = IMG_LoadSizedSVG_RW(rw, size.x, size.y);
        SDL_RWclose(rw);
        ASSERT_NE(banded, nullptr) << error;
        ASSERT_NE(drawn, nullptr);
        ASSERT_EQ(drawn->w, size.x);
        ASSERT_EQ(drawn->h, size.y);
        SDL_Surface* whole = SDL_ConvertSurfaceFormat(drawn, banded->format->format, 0);
        // A band starts its edges afresh where the whole picture has stepped down to them, so
        // the edge pixels of long slanted lines differ a little; a band out of place or cut
        // from the wrong part of the view differs over whole shapes.
        long off = 0;
        for (int y = 0; y < size.y; ++y) {
            auto* a = static_cast<const Uint8*>(banded->pixels) + y * banded->pitch;
            auto* b = static_cast<const Uint8*>(whole->pixels) + y * whole->pitch;
            for (int x = 0; x < size.x; ++x)
                for (int i = x * 4; i < x * 4 + 4; ++i)
                    if (std::abs(a[i] - b[i]) > 24) {
                        ++off;
                        break;
                    }
        }
        EXPECT_LT(off, size.x * size.y / 100) << "pixels that differ clearly";
        for (SDL_Surface* s : {banded, drawn, whole}) SDL_FreeSurface(s);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
