#include "WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace platform {
namespace {

constexpr const char* kName = "windowPlacement";

QPointer<QWidget> g_mainWindow;

const QScreen* screenFor(const QRect& geometry)
{
    const QScreen* best = QGuiApplication::primaryScreen();
    qint64 bestArea = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect common = screen->geometry().intersected(geometry);
        const qint64 area = qint64(common.width()) * common.height();
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    return best;
}

bool isNormal(const QWidget* window)
{
    return !(window->windowState() &
             (Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized));
}

// The frame the window manager has drawn around the window, as the window system tells it
// now: the widget's own copy is refreshed only when the window moves, and may still hold one
// measured before the frame was drawn or while it was being drawn.
QMargins frameMargins(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    const QMargins margins = handle ? handle->frameMargins() : QMargins();
    // Part drawn (a frame smaller than the window inside it): not known yet.
    if (margins.left() < 0 || margins.top() < 0 || margins.right() < 0 || margins.bottom() < 0)
        return {};
    return margins;
}

// The window it belongs to, when that one is there to be seen.
const QWidget* ownerOf(const QWidget* window)
{
    const QWidget* owner =
        window->parentWidget() ? window->parentWidget()->window() : g_mainWindow.data();
    return owner && owner != window && owner->isVisible() && isNormal(owner) ? owner : nullptr;
}

// A window made larger than the area can hold (a fixed size wider than a small screen, say)
// gets the area's size: its limits come down to it, and a fixed size stays fixed.
void fitLimits(QWidget* window, const QSize& area)
{
    const QSize minimum = window->minimumSize();
    const QSize fitting = minimum.boundedTo(area);
    if (fitting == minimum)
        return;
    const bool fixed = minimum == window->maximumSize();
    window->setMinimumSize(fitting);
    if (fixed)
        window->setMaximumSize(fitting);
}

void placeOverOwner(QWidget* window)
{
    QRect placed = window->geometry();
    if (const QWidget* owner = ownerOf(window))
        placed.moveCenter(owner->geometry().center());
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        placed.moveCenter(screen->availableGeometry().center());
    WindowPlacement::place(window, placed);
}

} // namespace

void WindowPlacement::setMainWindow(QWidget* window)
{
    g_mainWindow = window;
}

void WindowPlacement::watch(QWidget* window)
{
    if (!window->findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly))
        new WindowPlacement(window);
}

void WindowPlacement::place(QWidget* window, const QRect& geometry)
{
    const QScreen* screen = screenFor(geometry);
    if (!screen) {
        window->setGeometry(geometry);
        return;
    }
    // The frame must fit as well; until the window is first on screen it is unknown.
    const QWindow* handle = window->windowHandle();
    const bool onScreen = handle && handle->isExposed();
    if (!onScreen)
        watch(window);
    const QRect area = screen->availableGeometry().marginsRemoved(frameMargins(window));
    fitLimits(window, area.size());
    QRect placed(geometry.topLeft(),
                 geometry.size().boundedTo(area.size()).expandedTo(window->minimumSize()));
    placed.moveLeft(qMax(area.left(), qMin(placed.left(), area.right() + 1 - placed.width())));
    placed.moveTop(qMax(area.top(), qMin(placed.top(), area.bottom() + 1 - placed.height())));
    // A window on screen that fits is left alone: setting it again may shift it by its
    // frame. One not yet there is always given its place, or the window manager picks one.
    if (!onScreen || placed != window->geometry())
        window->setGeometry(placed);
}

void WindowPlacement::centreOnMainScreen(QWidget* window)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect placed = window->geometry();
        placed.moveCenter(screen->availableGeometry().center());
        place(window, placed);
    }
}

WindowPlacement::WindowPlacement(QWidget* window) : QObject(window), m_window(window)
{
    setObjectName(QLatin1String(kName));
    if (QWindow* handle = window->windowHandle(); handle && window->isVisible())
        handle->installEventFilter(this);
    else
        window->installEventFilter(this);
}

// At its first showing a window that the code has not placed is put over its owner; at its
// first exposure the window manager has framed it, and the frame is fitted onto the screen
// as well, so that its title bar stays in reach.
bool WindowPlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Show) {
        m_window->removeEventFilter(this);
        // A dialog that centred itself over its parent counts as not placed.
        if (!m_window->testAttribute(Qt::WA_Moved) && isNormal(m_window))
            placeOverOwner(m_window);
        if (QWindow* handle = m_window->windowHandle())
            handle->installEventFilter(this);
    } else if (watched == m_window->windowHandle() && event->type() == QEvent::Expose &&
               m_window->windowHandle()->isExposed()) {
        m_window->windowHandle()->removeEventFilter(this);
        if (isNormal(m_window))
            place(m_window, m_window->geometry());
        deleteLater();
    }
    return false;
}

} // namespace platform
