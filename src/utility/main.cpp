#include "core/FileTypes.h"
#include "utility/VoskelUtils.h"
#include "utility/wMain.h"
#include "platform/QuitSignal.h"

#include <QTimer>

int main(int argc, char** argv)
{
    FileTypes::_Initialize();
    utility::VoskelUtils app(argc, argv);
    platform::QuitSignal::install();
    // The Open event comes first: the main window reads its place from the cache that the
    // start-up sequence names and creates.
    QTimer::singleShot(0, &app, [&app] {
        if (app.Event_Open())
            utility::wMain::instance();
        else
            QCoreApplication::exit(0);
    });
    return app.exec();
}
