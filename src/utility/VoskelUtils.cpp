/*
 * Runs the tool's start-up steps and sends event delivery through a wrapper that passes the text
 * of an uncaught exception on to be reported. The result of Event_Open is that of the cache
 * set-up, the last step of sStartup.
 */
#include "VoskelUtils.h"

#include "core/UnhandledException.h"
#include "core/mCodebaseStd.h"
#include "platform/FileWriter.h"
#include "utility/mCodebaseStd.h"
#include "utility/mProgramInfo.h"

namespace utility {

VoskelUtils::VoskelUtils(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationVersion(mProgramInfo::GETpProgramVersion());
}

VoskelUtils* App()
{
    // The cast gives null when there is no application object or it is of another class.
    return qobject_cast<VoskelUtils*>(QCoreApplication::instance());
}

bool VoskelUtils::Event_Open()
{
    return sStartup();
}

bool VoskelUtils::sStartup()
{
    ::mCodebaseStd::sSetPlatformVariable();
    ::mCodebaseStd::sSetMainScreenResolution();
    // The cache file name must be set before the cache is set up below.
    mCodebaseStd::sSetFileNameConstants();
    platform::FileWriter::removeLeftoversOfDeadWriters();
    // The tool's cache keeps window rows only.
    return ::mCodebaseStd::sSetupLocalCache(false);
}

bool VoskelUtils::Event_UnhandledException(const QString& exceptionText)
{
    UnhandledException::sReport(exceptionText);
    return false;
}

bool VoskelUtils::notify(QObject* receiver, QEvent* event)
{
    return UnhandledException::fDeliver(
        [&] { return QApplication::notify(receiver, event); },
        [this](const QString& text) { Event_UnhandledException(text); });
}

} // namespace utility
