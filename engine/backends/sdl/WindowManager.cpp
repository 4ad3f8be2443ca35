// The window manager check on X11. The X library's functions are looked up at run time from the library
// SDL itself uses, so that the program needs no X library of its own to build or to run elsewhere.
#include "sdl/WindowManager.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace engine::sdl {

bool withoutWindowManager(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    void* lib = SDL_LoadObject("libX11.so.6");
    if (!lib) {
        SDL_ClearError();
        return false;
    }
    using InternAtom = Atom (*)(Display*, const char*, Bool);
    using GetWindowProperty = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                                      unsigned long*, unsigned char**);
    using Free = int (*)(void*);
    auto internAtom = reinterpret_cast<InternAtom>(SDL_LoadFunction(lib, "XInternAtom"));
    auto getProperty = reinterpret_cast<GetWindowProperty>(SDL_LoadFunction(lib, "XGetWindowProperty"));
    auto xfree = reinterpret_cast<Free>(SDL_LoadFunction(lib, "XFree"));
    bool without = false;
    if (internAtom && getProperty && xfree) {
        // A window manager of our time names its own window on the root window under this property
        // (and the name exists on the display only once one has).
        Atom check = internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
        without = true;
        if (check != None) {
            Atom type = None;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            if (getProperty(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType, &type, &format,
                            &items, &after, &data) == Success &&
                items == 1 && format == 32)
                without = false;
            if (data) xfree(data);
        }
    } else {
        SDL_ClearError();
    }
    SDL_UnloadObject(lib);
    return without;
#else
    (void)window;
    return false;
#endif
}

}  // namespace engine::sdl
