// What the SDL backend needs to know of the desktop's window manager.
#pragma once

struct SDL_Window;

namespace engine::sdl {

// True when the window is on an X11 display where no window manager runs (a bare X server, a kiosk, a
// test's Xvfb). There SDL's full screen is only a request that nobody answers: SDL takes the window to be
// as large as the screen while it keeps its size. False on a display with a window manager, on other
// video systems, and when it cannot be told.
bool withoutWindowManager(SDL_Window* window);

}  // namespace engine::sdl
