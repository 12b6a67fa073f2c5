#pragma once
// Pictures that arrive as bytes (downloads): PNG or JPEG decoded with SDL2_image and written as a
// PNG file that Sprite::FromFile can use. The picture's size is read from its header before
// anything is decoded, so a small file that claims a huge picture is refused without allocating it.

#include <string>

namespace Engine {

struct DecodedImage {
    bool ok = false;
    int width = 0;
    int height = 0;
    std::string error;
};

// The width and height a PNG or JPEG header announces; false when it is neither or is cut short.
bool ReadImageHeaderSize(const std::string& bytes, int& width, int& height);

// Decodes `bytes` (PNG or JPEG, at most maxSide x maxSide pixels) and writes the picture as PNG to
// `pngPath` (under a temporary name first, renamed when written). Nothing is written on failure.
DecodedImage DecodeImageToPngFile(const std::string& bytes, const std::string& pngPath, int maxSide = 2048);

// True when the file holds a PNG or JPEG picture of at most maxSide x maxSide that decodes.
bool ImageFileDecodes(const std::string& path, int maxSide = 2048);

}  // namespace Engine
