#include "NanoVoskel.h"

#include "core/UnhandledException.h"
#include "core/mCodebaseStd.h"
#include "data/mDatabase_SQLite.h"
#include "pad/mCodeBaseDBd.h"
#include "pad/mCodebaseStd.h"
#include "pad/mGeneralSettings.h"
#include "pad/mInboxSteps.h"
#include "pad/myHotkey.h"
#include "pad/wNanoVoskel.h"
#include "platform/FileWriter.h"

#include <QScopedValueRollback>

#include <exception>

namespace pad {

NanoVoskel::NanoVoskel(int& argc, char** argv) : QApplication(argc, argv)
{
    // The pad lives on without a window, until Quit.
    setQuitOnLastWindowClosed(false);
}

NanoVoskel::~NanoVoskel() = default;

NanoVoskel* App()
{
    return qobject_cast<NanoVoskel*>(QCoreApplication::instance());
}

void NanoVoskel::Event_Open()
{
    sStartup();
}

void NanoVoskel::sStartup()
{
    try {
        mCodebaseStd::sSetFileNameConstants();
        platform::FileWriter::removeLeftoversOfDeadWriters();
        mInboxSteps::sFinishInterrupted();
        try {
            mGeneralSettings::sLoadPrefs();
        } catch (const std::exception& e) {
            // The pad writes the settings file only for the main program, when it is missing:
            // that it cannot (a full disk) is told, and the pad comes up on its hot key all
            // the same, with the defaults.
            UnhandledException::sWarn(QString::fromUtf8(e.what()));
        }
        mCodebaseStd::sSetupHotKeys();
        fConnectLastDB();
    } catch (...) {
        ::mCodebaseStd::sDisplayWarningMessage(QStringLiteral("Startup Exception: 1010"));
    }
}

bool NanoVoskel::fConnectLastDB()
{
    pVOSKELOnline = !mGeneralSettings::GETpLastDB().isEmpty() && mCodeBaseDBd::fConnectLastDB();
    m_databaseBusy = !pVOSKELOnline && ::mDatabase_SQLite::fLastDBBusy();
    return pVOSKELOnline;
}

bool NanoVoskel::Event_UnhandledException(const QString& exceptionText)
{
    UnhandledException::sReport(exceptionText);
    return false;
}

bool NanoVoskel::event(QEvent* event)
{
    if (event->type() != QEvent::Quit)
        return QApplication::event(event);
    // Quit closes every window first; the pad asks before a note it could not write is lost.
    const QScopedValueRollback quitting(m_quitting, true);
    // A closed pad has no window to ask from: it shows again with the note, as at the hot key.
    if (noteUnsaved)
        wNanoVoskel::instance()->Show();
    return QApplication::event(event);
}

bool NanoVoskel::notify(QObject* receiver, QEvent* event)
{
    return UnhandledException::fDeliver(
        [&] { return QApplication::notify(receiver, event); },
        [this](const QString& text) { Event_UnhandledException(text); });
}

} // namespace pad
