#pragma once
// SDL_image's pictures and SDL_ttf's lines arrive as SDL surfaces of any pixel format; the
// engine draws its own 0xAARRGGBB pixels. One copy for both.
#include "eng/Image.h"

struct SDL_Surface;

namespace eng {

// The surface's pixels as an image; the surface is freed either way. False when it could not
// be converted (SDL_GetError says why).
bool takeSurfaceImage(SDL_Surface* surface, Image& out);

}  // namespace eng
