#pragma once

#include <QObject>

class QRect;
class QWidget;

namespace platform {

// Where a program's windows open. Each lies wholly on the screen it opens on, the frame the
// window manager draws included; one that the code gives no place opens centred over the
// window it belongs to (its parent's, else the main window), as a dialog does. Left to
// itself, a window manager puts such a window in the screen's top left corner, or cascades
// it below the screen's edge (openbox does).
class WindowPlacement : public QObject
{
public:
    // The window that windows belonging to no other open over: the program's main window.
    static void setMainWindow(QWidget* window);

    // Before the window is first shown: from then on it is placed as above.
    static void watch(QWidget* window);

    // Gives the window the geometry, cut to the available area of the screen it mostly lies
    // on (the main screen when it lies on none) and moved fully onto that area; a window
    // whose minimum size is larger than that area has its limits lowered to it. A geometry
    // that fits is used exactly. A window not yet on screen is fitted again once its frame
    // is known.
    static void place(QWidget* window, const QRect& geometry);

    // Centres the window on the main screen's available area.
    static void centreOnMainScreen(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WindowPlacement(QWidget* window);

    QWidget* m_window;
};

} // namespace platform
