#pragma once

#include "WindowFrames.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

// A small screen, for the windows that must still fit on one: each wholly on it, frame and
// title bar included, so that its title-bar buttons can be reached. Run under an
// OpenboxDisplay of this size.
namespace SmallScreen {

inline const QSize kSize(1024, 700);

// A loaded machine may take long for what the window manager does; nothing here waits longer
// than it must.
constexpr int kWaitMs = 30000;

inline QString shown(const QRect& r)
{
    return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Waits until the window is mapped, the window manager has drawn its frame and that frame
// lies wholly on the screen; empty once it does, else where the frame was.
inline QString misfit(QWidget* window)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const auto fits = [&] {
        const QWindow* handle = window->windowHandle();
        return handle && handle->isExposed() && WindowFrames::isFramed(window) &&
               screen.contains(WindowFrames::frameOf(window));
    };
    if (QTest::qWaitFor(fits, kWaitMs))
        return QString();
    const QWindow* handle = window->windowHandle();
    return QString("%1 (\"%2\"), %3, framed at %4 around %5 on a screen of %6")
        .arg(window->metaObject()->className(), window->windowTitle(),
             handle && handle->isExposed() ? "mapped" : "not mapped",
             shown(WindowFrames::frameOf(window)), shown(window->geometry()), shown(screen));
}

} // namespace SmallScreen
