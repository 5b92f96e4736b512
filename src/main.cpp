/*
 * Wires the data, dialog and main window code into the application object, then runs the event
 * loop.
 */
#include "core/FileTypes.h"
#include "core/StartupServices.h"
#include "core/Voskelpro.h"
#include "data/mCodeBaseDBd.h"
#include "data/mCodeBaseUpd.h"
#include "dialogs/DialogOpeners.h"
#include "mainwindow/wMain.h"
#include "platform/QuitSignal.h"

#include <QTimer>

namespace {

// Forwards each startup step to the module that does it, so the application object needs only the
// interface.
class MainProgramStartup : public StartupServices
{
public:
    bool connectLastDB() override { return mCodeBaseDBd::fConnectLastDB(); }
    bool lastDBBusy() override { return mCodeBaseDBd::fLastDBBusy(); }
    void runSchemaUpdates() override { mCodeBaseUpd::sUpdates(); }
    void showMainWindow() override { wMain::instance()->Show(); }
};

} // namespace

int main(int argc, char** argv)
{
    FileTypes::_Initialize();
    Voskelpro app(argc, argv);
    platform::QuitSignal::install();
    // Lives in main until exec() returns, so the pointer given to the application stays valid
    // throughout the loop.
    MainProgramStartup startup;
    DialogOpeners::install();
    app.setStartupServices(&startup);
    // The application's Open event: the first event the loop handles.
    QTimer::singleShot(0, &app, &Voskelpro::Event_Open);
    return app.exec();
}
