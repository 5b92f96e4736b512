#include "mWindowGeometry.h"

#include "core/mCodeBaseCsh.h"
#include "core/mCodeBaseGlv.h"
#include "core/mGeneralSettings.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace mWindowGeometry {
namespace {

// Fetches the window's row into the shared values; the size never below the window's minimum.
QRect fetched(const QWidget* window, const QString& windowName)
{
    using namespace mCodeBaseGlv;
    mCodeBaseCsh::SQL_s_Cache_FetchWindowPosition(windowName);
    return QRect(GETpWinLeft(), GETpWinTop(), qMax(GETpWinWidth(), window->minimumWidth()),
                 qMax(GETpWinHeight(), window->minimumHeight()));
}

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

// The window manager frames a window only once it is shown. At the window's first exposure
// its frame is known, and is fitted onto the screen as well, so its title bar stays in reach.
class FrameFitter : public QObject
{
public:
    static constexpr const char* kName = "frameFitter";

    explicit FrameFitter(QWidget* window) : QObject(window), m_window(window)
    {
        setObjectName(QLatin1String(kName));
        if (QWindow* handle = window->windowHandle())
            handle->installEventFilter(this);
        else
            window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Show && m_window->windowHandle()) {
            m_window->removeEventFilter(this);
            m_window->windowHandle()->installEventFilter(this);
        } else if (watched == m_window->windowHandle() && event->type() == QEvent::Expose &&
                   m_window->windowHandle()->isExposed()) {
            m_window->windowHandle()->removeEventFilter(this);
            if (!(m_window->windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized)))
                sPlaceOnScreen(m_window, m_window->geometry());
            deleteLater();
        }
        return false;
    }

private:
    QWidget* m_window;
};

int clearOfTheEdge(int value, int nearest)
{
    return value >= 0 && value < nearest ? nearest : value;
}

} // namespace

void sPlaceOnScreen(QWidget* window, const QRect& stored)
{
    const QScreen* screen = screenFor(stored);
    if (!screen) {
        window->setGeometry(stored);
        return;
    }
    // The frame must fit as well; until the window is first on screen it is unknown.
    const QWindow* handle = window->windowHandle();
    if (!(handle && handle->isExposed()) &&
        !window->findChild<QObject*>(QLatin1String(FrameFitter::kName), Qt::FindDirectChildrenOnly))
        new FrameFitter(window);
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                           frame.right() - inner.right(), frame.bottom() - inner.bottom());
    const QRect area = screen->availableGeometry().marginsRemoved(margins);
    QRect placed(stored.topLeft(),
                 stored.size().boundedTo(area.size()).expandedTo(window->minimumSize()));
    // Too big to fit even so (a minimum beyond the screen): its top left corner stays in view.
    placed.moveLeft(qMax(area.left(), qMin(placed.left(), area.right() + 1 - placed.width())));
    placed.moveTop(qMax(area.top(), qMin(placed.top(), area.bottom() + 1 - placed.height())));
    // A shown window that fits is left alone: setting it again may shift it by its frame.
    if (!window->isVisible() || placed != window->geometry())
        window->setGeometry(placed);
}

void sCentreOnMainScreen(QWidget* window)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = window->geometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
}

void sRestore(QWidget* window, const QString& windowName)
{
    if (mGeneralSettings::isOn(mGeneralSettings::GETpSaveWindowSettings()))
        sPlaceOnScreen(window, fetched(window, windowName));
}

void sRestoreSheet(QWidget* window, const QString& windowName)
{
    if (mCodeBaseGlv::GETpPlatform().compare(QLatin1String("M"), Qt::CaseInsensitive) != 0)
        sRestore(window, windowName);
}

void sRestoreExport(QWidget* window, const QString& windowName)
{
    QRect geometry = fetched(window, windowName);
    geometry.moveTo(clearOfTheEdge(geometry.x(), 20), clearOfTheEdge(geometry.y(), 60));
    sPlaceOnScreen(window, geometry);
}

void sStore(const QWidget* window, const QString& windowName)
{
    // A full-screen window is stored at the size it returns to, not the screen's.
    const QRect geometry = window->isFullScreen() ? window->normalGeometry() : window->geometry();
    mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition(windowName, geometry.height(), geometry.width(),
                                                   geometry.x(), geometry.y(), 100);
}

} // namespace mWindowGeometry
