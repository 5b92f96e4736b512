#include "Voskelpro.h"

#include "core/StartupServices.h"
#include "core/mCodebaseStd.h"
#include "core/mGeneralSettings.h"

#include <exception>

Voskelpro::Voskelpro(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationVersion(QStringLiteral("%1.%2.%3")
                              .arg(VOSKEL_VERSION_MAJOR)
                              .arg(VOSKEL_VERSION_MINOR)
                              .arg(VOSKEL_VERSION_PATCH));
}

Voskelpro* App()
{
    return qobject_cast<Voskelpro*>(QCoreApplication::instance());
}

void Voskelpro::Event_Open()
{
    sStartup();
}

void Voskelpro::sStartup()
{
    using namespace mCodebaseStd;
    sSetFileNameConstants();
    sSetMainScreenResolution();
    sSetPlatformVariable();
    if (!sSetupLocalCache()) {
        endProgram(0);
        return;
    }
    mGeneralSettings::sLoadPrefs();
    sSetupLocalDB_InitNew();

    const QString pleaseSelect =
        QStringLiteral("Please Open or Select a Database from the Database Menu ...");
    // A database that cannot be reached now (a disk not mounted, a file briefly gone) stays
    // set: forgetting it would switch the next start to the empty starter database.
    if (!mGeneralSettings::GETpLastDB().isEmpty() && m_services && m_services->connectLastDB())
        m_services->runSchemaUpdates();
    else
        sDisplayInformationMessage(pleaseSelect);
    if (m_services)
        m_services->showMainWindow();
}

bool Voskelpro::Event_UnhandledException(const QString& exceptionText)
{
    mCodebaseStd::sDisplayWarningMessage(QStringLiteral("Error: 1999\n"
                                                        "An Unhandled Exception Occurred ...\n") +
                                         exceptionText.toUpper());
    endProgram(1);
    return false;
}

bool Voskelpro::notify(QObject* receiver, QEvent* event)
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

void Voskelpro::endProgram(int exitCode)
{
    // Leaves every running event loop, modal ones included.
    QCoreApplication::exit(exitCode);
}
