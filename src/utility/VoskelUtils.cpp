#include "VoskelUtils.h"

#include "core/mCodebaseStd.h"
#include "utility/mCodebaseStd.h"
#include "utility/mProgramInfo.h"

#include <exception>

namespace utility {

VoskelUtils::VoskelUtils(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationVersion(mProgramInfo::GETpProgramVersion());
}

VoskelUtils* App()
{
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
    mCodebaseStd::sSetFileNameConstants();
    // The tool's cache keeps window rows only.
    return ::mCodebaseStd::sSetupLocalCache(false);
}

bool VoskelUtils::Event_UnhandledException(const QString& exceptionText)
{
    ::mCodebaseStd::sDisplayWarningMessage(QStringLiteral("Error: 1999\n"
                                                          "An Unhandled Exception Occurred ...\n") +
                                           exceptionText.toUpper());
    QCoreApplication::exit(1);
    return false;
}

bool VoskelUtils::notify(QObject* receiver, QEvent* event)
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

} // namespace utility
