// The plain start-up that the window benchmark measures the game's against: the least an SDL program does
// to show one picture in a window (SDL and its image library only; the benchmark hands it the game's first
// picture, the splash screen), then it waits to be ended.
//
//   plain_start PICTURE
#include <SDL.h>
#include <SDL_image.h>

namespace {
constexpr int kWidth = 1024, kHeight = 768;
} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* w =
        SDL_CreateWindow("plain start", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight, 0);
    SDL_Surface* loaded = IMG_Load(argv[1]);
    SDL_Surface* screen = w ? SDL_GetWindowSurface(w) : nullptr;
    if (!loaded || !screen) return 1;
    SDL_BlitScaled(loaded, nullptr, screen, nullptr);
    SDL_UpdateWindowSurface(w);
    SDL_Event e;
    while (SDL_WaitEvent(&e) && e.type != SDL_QUIT) {
    }
    SDL_FreeSurface(loaded);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
