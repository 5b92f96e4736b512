/*
 * Builds the small fixed-size window that shows a download's progress, one at a time. instance()
 * makes it, lets Event_Open() adjust it and shows it; the bar starts at 0 and the labels empty,
 * and being public they can be filled from outside. Associate() makes the updater a child of the
 * window, so the two are destroyed together. Cancel and the close box both lead to closeEvent(),
 * which closes the updater before the window goes.
 */
#include "wAutoUpdate.h"

#include "core/cAutoUpdate.h"
#include "core/mCodeBaseGlv.h"
#include "platform/Fonts.h"
#include "platform/WindowFrame.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

// Turns null by itself when the window is deleted, so the next instance() call builds a new one
// instead of returning a dangling pointer.
QPointer<wAutoUpdate> wAutoUpdate::s_instance;

wAutoUpdate* wAutoUpdate::instance()
{
    if (!s_instance) {
        s_instance = new wAutoUpdate();
        s_instance->Event_Open();
        s_instance->show();
    }
    return s_instance;
}

wAutoUpdate::wAutoUpdate()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("wAutoUpdate"));
    setWindowTitle(QStringLiteral("Downloading ..."));
    platform::WindowFrame::set(this, platform::WindowFrame::Sheet,
                               platform::WindowFrame::CloseButton |
                                   platform::WindowFrame::MinimizeButton);
    setFixedSize(400, 160);

    pbDownload = new QProgressBar(this);
    pbDownload->setObjectName(QStringLiteral("pbDownload"));
    pbDownload->setGeometry(20, 70, 360, 20);
    pbDownload->setRange(0, 100);
    pbDownload->setValue(0);
    pbDownload->setTextVisible(false);

    stTitle = new QLabel(this);
    stTitle->setObjectName(QStringLiteral("stTitle"));
    stTitle->setGeometry(20, 38, 360, 20);
    stTitle->setFont(platform::Fonts::font(QStringLiteral("System"), 0, true));

    stProgress = new QLabel(this);
    stProgress->setObjectName(QStringLiteral("stProgress"));
    stProgress->setGeometry(20, 92, 360, 20);
    stProgress->setFont(platform::Fonts::font(QStringLiteral("System"), 10));

    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(300, 124, 80, 20);
    btnCancel->setAutoDefault(false);
    connect(btnCancel, &QPushButton::clicked, this, &wAutoUpdate::btnCancel_Action);
}

void wAutoUpdate::Event_Open()
{
    // The match ignores case, so "l" counts too. The button grows from 20 to 30 downwards: its top
    // stays at 124 and its bottom edge comes to 154, still inside the window's 160.
    if (mCodeBaseGlv::GETpPlatform().compare(QLatin1String("L"), Qt::CaseInsensitive) == 0)
        btnCancel->resize(btnCancel->width(), 30);
}

void wAutoUpdate::Associate(cAutoUpdate* updater)
{
    // Without this return, handing in the updater already held would delete it and then store the
    // dead pointer.
    if (Updater == updater)
        return;
    delete Updater;
    Updater = updater;
    Updater->setParent(this);
}

void wAutoUpdate::btnCancel_Action()
{
    close();
}

void wAutoUpdate::closeEvent(QCloseEvent* event)
{
    // A download the window no longer shows is stopped and its partial file removed.
    if (Updater)
        Updater->Close();
    event->accept();
}
