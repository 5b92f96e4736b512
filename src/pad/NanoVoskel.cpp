#include "NanoVoskel.h"

#include "core/mCodebaseStd.h"
#include "pad/mCodeBaseDBd.h"
#include "pad/mCodebaseStd.h"
#include "pad/mGeneralSettings.h"
#include "pad/myHotkey.h"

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
        mGeneralSettings::sLoadPrefs();
        mCodebaseStd::sSetupHotKeys();
        pVOSKELOnline = !mGeneralSettings::GETpLastDB().isEmpty() && mCodeBaseDBd::fConnectLastDB();
    } catch (...) {
        ::mCodebaseStd::sDisplayWarningMessage(QStringLiteral("Startup Exception: 1010"));
    }
}

bool NanoVoskel::Event_UnhandledException(const QString& exceptionText)
{
    ::mCodebaseStd::sDisplayWarningMessage(QStringLiteral("Error: 1999\n"
                                                          "An Unhandled Exception Occurred ...\n") +
                                           exceptionText.toUpper());
    QCoreApplication::exit(1);
    return false;
}

bool NanoVoskel::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        Event_UnhandledException(QString::fromUtf8(e.what()));
    } catch (...) {
        Event_UnhandledException(QStringLiteral("Unknown exception"));
    }
    return false;
}

} // namespace pad
