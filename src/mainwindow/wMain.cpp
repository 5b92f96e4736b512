#include "wMain.h"

#include "core/mMenu.h"
#include "core/mProgramInfo.h"
#include "core/wAbout.h"

#include <QGuiApplication>
#include <QScreen>

QPointer<wMain> wMain::s_instance;

wMain* wMain::instance()
{
    if (!s_instance)
        s_instance = new wMain();
    return s_instance;
}

wMain::wMain()
{
    setAttribute(Qt::WA_DeleteOnClose);
    UpdateTokenSink::setCurrent(this);
    setWindowTitle(mProgramInfo::GETpProgramName());
    setMinimumSize(936, 538);
    resize(936, 538);
    setMenuBar(mMenu::instance());
    mMenu::instance()->setHandler(QStringLiteral("HelpAbout"), [] {
        wAbout::instance()->Show();
        return true;
    });
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void wMain::Show()
{
    show();
    raise();
    activateWindow();
}
