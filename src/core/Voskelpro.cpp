#include "Voskelpro.h"

#include "core/StartupServices.h"
#include "core/UnhandledException.h"
#include "core/mCodebaseStd.h"
#include "core/mGeneralSettings.h"
#include "platform/FileWriter.h"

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
    platform::FileWriter::removeLeftoversOfDeadWriters();
    sSetMainScreenResolution();
    sSetPlatformVariable();
    if (!sSetupLocalCache()) {
        endProgram(0);
        return;
    }
    try {
        mGeneralSettings::sLoadPrefs();
    } catch (const std::exception& e) {
        // A missing settings file that cannot be written now (a full disk) is no reason to
        // stop: the run goes on with the defaults, after the reason.
        UnhandledException::sWarn(QString::fromUtf8(e.what()));
    }
    sSetupLocalDB_InitNew();

    const QString pleaseSelect =
        QStringLiteral("Please Open or Select a Database from the Database Menu ...");
    // A database that cannot be reached now (a disk not mounted, a file briefly gone) stays
    // set: forgetting it would switch the next start to the empty starter database.
    const bool named = !mGeneralSettings::GETpLastDB().isEmpty() && m_services;
    const bool connected = named && m_services->connectLastDB();
    // One held by another program is fine, only not free yet: nothing to open or select.
    pSchemaUpdatesDue = named && !connected && m_services->lastDBBusy();
    if (connected)
        m_services->runSchemaUpdates();
    else if (!pSchemaUpdatesDue)
        sDisplayInformationMessage(pleaseSelect);
    if (m_services)
        m_services->showMainWindow();
}

bool Voskelpro::Event_UnhandledException(const QString& exceptionText)
{
    UnhandledException::sReport(exceptionText);
    return false;
}

bool Voskelpro::notify(QObject* receiver, QEvent* event)
{
    return UnhandledException::fDeliver(
        [&] { return QApplication::notify(receiver, event); },
        [this](const QString& text) { Event_UnhandledException(text); });
}

void Voskelpro::endProgram(int exitCode)
{
    // Leaves every running event loop, modal ones included.
    QCoreApplication::exit(exitCode);
}
