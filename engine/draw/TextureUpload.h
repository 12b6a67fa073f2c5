#pragma once
// Making a texture of a large picture kept in the raster folder straight from its file, a slice
// of rows at a time: the texture's storage is whole as soon as it is made, so the picture must
// not be whole in memory beside it (a screen-sized backdrop is 8 MB or more each).

#include <SDL.h>

#include <string>

#include "engine/draw/KeptPixels.h"

namespace Engine {

// A static texture of the kept pixels on `renderer`, made as SDL_CreateTextureFromSurface would
// make it from them. Null when the renderer cannot take their format or the texture cannot be
// made (SDL_GetError), or when the entry proved damaged on the way (`damaged` says why).
SDL_Texture* UploadKept(SDL_Renderer* renderer, const KeptPixels& pixels, std::string& damaged);

// Pictures of at least this many bytes go through the folder to their textures.
inline constexpr int kKeptUploadBytes = 1 << 20;

}  // namespace Engine
