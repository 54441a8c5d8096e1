/*
 * Sends synthetic pointer and key input through the X server's XTest extension, whose three calls
 * are looked up at run time with dlopen and dlsym instead of being linked. The constructor opens
 * the default display and fills the private struct's pointers. isAvailable must be true before
 * click, type or controlReturn, which call those pointers without checking them. Each action ends
 * with XFlush so the events reach the server before the caller goes on to wait.
 */
#include "xinput.h"

#include <QByteArray>

#include <dlfcn.h>
#include <X11/keysym.h>
#include <X11/Xlib.h>

namespace quorvel::tools {

// XTest's headers are not installed here, its library is: the three calls are looked up.
struct XInput::Private {
    Display *display = nullptr;
    void *library = nullptr;
    int (*fakeMotion)(Display *, int, int, int, unsigned long) = nullptr;
    int (*fakeButton)(Display *, unsigned int, Bool, unsigned long) = nullptr;
    int (*fakeKey)(Display *, unsigned int, Bool, unsigned long) = nullptr;

    void key(KeySym symbol, bool press)
    {
        // The keysym is turned into the keycode of the server's current keymap; the delay of 0
        // sends the event at once.
        fakeKey(display, XKeysymToKeycode(display, symbol), press ? True : False, 0);
    }
};

XInput::XInput()
    : d(std::make_unique<Private>())
{
    d->display = XOpenDisplay(nullptr);
    d->library = dlopen("libXtst.so.6", RTLD_NOW);
    if (!d->library)
        return;
    d->fakeMotion = reinterpret_cast<decltype(d->fakeMotion)>(dlsym(d->library, "XTestFakeMotionEvent"));
    d->fakeButton = reinterpret_cast<decltype(d->fakeButton)>(dlsym(d->library, "XTestFakeButtonEvent"));
    d->fakeKey = reinterpret_cast<decltype(d->fakeKey)>(dlsym(d->library, "XTestFakeKeyEvent"));
}

XInput::~XInput()
{
    if (d->display)
        XCloseDisplay(d->display);
    if (d->library)
        dlclose(d->library);
}

bool XInput::isAvailable() const
{
    return d->display && d->fakeMotion && d->fakeButton && d->fakeKey;
}

void XInput::click(QPoint screenPosition)
{
    // Screen -1 moves the pointer on the current screen.
    d->fakeMotion(d->display, -1, screenPosition.x(), screenPosition.y(), 0);
    d->fakeButton(d->display, 1, True, 0);
    d->fakeButton(d->display, 1, False, 0);
    XFlush(d->display);
}

void XInput::type(const char *text)
{
    for (const char *c = text; *c; ++c) {
        // XStringToKeysym takes keysym names, and a single letter is its own name, but a space is
        // not.
        const KeySym symbol = *c == ' ' ? XK_space : XStringToKeysym(QByteArray(1, *c).constData());
        d->key(symbol, true);
        d->key(symbol, false);
    }
    XFlush(d->display);
}

void XInput::controlReturn()
{
    // Control is pressed first and released last, so Return arrives with the modifier held.
    d->key(XK_Control_L, true);
    d->key(XK_Return, true);
    d->key(XK_Return, false);
    d->key(XK_Control_L, false);
    XFlush(d->display);
}

} // namespace quorvel::tools
