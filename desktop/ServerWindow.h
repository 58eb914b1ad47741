// What the display server itself says of the window, for the few cases where SDL's own idea can be wrong
// (on X11 without a window manager a fullscreen request is never answered, yet SDL takes it as done).
#pragma once

struct SDL_Window;

namespace frontend {

// The window's size in window pixels as the display server has it; false when it cannot be asked (not
// X11, or the server does not answer).
bool serverWindowSize(SDL_Window* window, int* width, int* height);

} // namespace frontend
