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
#include <utility>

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
    {
        // A press during the start-up's messages brings the pad up once they are answered,
        // after the start has settled what a dead pad was sending.
        const QScopedValueRollback holding(m_holdingHotKey, true);
        sStartup();
    }
    if (std::exchange(m_padWanted, false))
        sShowPad();
}

void NanoVoskel::sStartup()
{
    try {
        mCodebaseStd::sSetFileNameConstants();
        platform::FileWriter::removeLeftoversOfDeadWriters();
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
    sSettleSendings();
    return pVOSKELOnline;
}

// Only a database the pad may send to in this run holds a note back: one it cannot reach at
// all cannot be given the note twice, and its note waits for a run that reaches it.
void NanoVoskel::sSettleSendings()
{
    const mInboxSteps::Left left = mInboxSteps::fSettle(pVOSKELOnline);
    m_sendingInDoubt = left == mInboxSteps::Left::InDoubt && (pVOSKELOnline || m_databaseBusy);
    // A closed pad opens with its own note, not with the stored one the auto-save still holds.
    if (left == mInboxSteps::Left::StoredNote && !wNanoVoskel::isOpen() && !noteUnsaved) {
        pText.clear();
        noteUnsaved = true;
    }
}

// Whether nothing is left in doubt. A database held at the last connect is connected again
// to settle, and says why when it still is held.
bool NanoVoskel::fSendingsSettled()
{
    sSettleSendings();
    if (m_sendingInDoubt && !pVOSKELOnline)
        fConnectLastDB();
    return !m_sendingInDoubt;
}

void NanoVoskel::sShowPad()
{
    if (m_holdingHotKey) {
        m_padWanted = true;
        return;
    }
    if (!wNanoVoskel::isOpen()) {
        const QScopedValueRollback holding(m_holdingHotKey, true);
        const bool settled = fSendingsSettled();
        // The presses made while this one was answered are answered with it.
        m_padWanted = false;
        if (!settled)
            return;
    }
    wNanoVoskel::instance()->Show();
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
