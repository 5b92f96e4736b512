#include "core/FileTypes.h"
#include "pad/NanoVoskel.h"
#include "platform/QuitSignal.h"

#include <QTimer>

int main(int argc, char** argv)
{
    FileTypes::_Initialize();
    pad::NanoVoskel app(argc, argv);
    platform::QuitSignal::install();
    // The application's Open event: the first event the loop handles.
    QTimer::singleShot(0, &app, &pad::NanoVoskel::Event_Open);
    return app.exec();
}
