#pragma once
// Making a texture from a picture that is freed right after: a large one goes up a slice of rows
// at a time, and each slice's memory is given back to the system as soon as it is up, so that the
// picture and its texture (a screen-sized backdrop is 8 MB or more each) are never both whole in
// memory at the moment a new screen's textures are made.

#include <SDL.h>

namespace Engine {

// A static texture of `picture` on `renderer`, as SDL_CreateTextureFromSurface makes it; null on
// failure (SDL_GetError). The picture's pixels may read as zero afterwards: free it next.
SDL_Texture* UploadAndGiveBack(SDL_Renderer* renderer, SDL_Surface& picture);

// Pictures of at least this many bytes go up in slices.
inline constexpr int kSlicedUploadBytes = 1 << 20;

}  // namespace Engine
