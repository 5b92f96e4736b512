/*
 * Fades a window to nothing by animating its opacity, and can tell beforehand whether the display
 * shows such a fade. That answer comes from the X server: the window's root gives a screen number,
 * the number gives a selection name, and an owner of that selection means a compositing manager
 * runs. A value set for tests replaces the whole query. The fade does not ask for the answer
 * itself, so that check is left to the caller.
 */
#include "WindowTransition.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace platform::WindowTransition {
namespace {

std::optional<bool> g_availableForTesting;

// xcb allocates its replies with malloc and leaves them to the caller, so they are released with
// free, not delete.
template <class T> using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

// The number of the X screen whose root holds the window.
int screenNumber(xcb_connection_t* connection, xcb_window_t window)
{
    XcbReply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr), &std::free);
    if (!tree)
        return 0;
    int number = 0;
    // Screens count from 0 in the order the setup lists them: a window under the second screen's
    // root gives 1. A failed query or an unmatched root counts as screen 0.
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem;
         xcb_screen_next(&it), ++number) {
        if (it.data->root == tree->root)
            return number;
    }
    return 0;
}

// A compositing manager owns the selection _NET_WM_CM_S<screen> while it runs.
bool compositorRunning(QWidget* window)
{
    // Other platforms (offscreen among them) may answer for X11 without a connection.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    // Tested before winId() is called below, which would create a native window where there is
    // none yet.
    if (!connection || !window || QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    const std::string name =
        "_NET_WM_CM_S" + std::to_string(screenNumber(connection, xcb_window_t(window->winId())));
    // The 1 asks for an existing atom only, so a name unknown to the server gives XCB_ATOM_NONE
    // instead of a new atom.
    XcbReply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(connection,
                              xcb_intern_atom(connection, 1, uint16_t(name.size()), name.c_str()),
                              nullptr),
        &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;
    XcbReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom),
                                      nullptr),
        &std::free);
    return owner && owner->owner != XCB_WINDOW_NONE;
}

} // namespace

bool isAvailable(QWidget* window)
{
    if (g_availableForTesting)
        return *g_availableForTesting;
    return compositorRunning(window);
}

void fadeOut(QWidget* window, int durationMs)
{
    // The event loop below handles other events, which may delete the window; this pointer is null
    // then.
    const QPointer<QWidget> target = window;
    // Without a duration the opacity stays as it was; it is not set to 0.
    if (!target || durationMs <= 0)
        return;
    QPropertyAnimation fade(window, "windowOpacity");
    fade.setDuration(durationMs);
    fade.setStartValue(window->windowOpacity());
    fade.setEndValue(0.0);
    QEventLoop loop;
    QObject::connect(&fade, &QAbstractAnimation::finished, &loop, &QEventLoop::quit);
    // The animation's clock may lag behind; the caller waits no longer than the fade lasts.
    QTimer::singleShot(durationMs, &loop, &QEventLoop::quit);
    fade.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The timer can end the loop before the animation's last step, so the end value is set here.
    if (target)
        target->setWindowOpacity(0.0);
}

void setAvailableForTesting(std::optional<bool> available)
{
    g_availableForTesting = available;
}

} // namespace platform::WindowTransition
