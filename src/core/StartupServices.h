#pragma once

// What the start-up sequence needs from the layers above the core: the main database
// and the main window. The program's entry registers the real ones; tests their own.
class StartupServices
{
public:
    virtual ~StartupServices() = default;
    // True when the main database named by the database setting is connected.
    virtual bool connectLastDB() = 0;
    // True when the last connect failed only because another program held the database.
    virtual bool lastDBBusy() = 0;
    // Brings the connected database's schema up to date.
    virtual void runSchemaUpdates() = 0;
    // Creates the main window when needed and shows it.
    virtual void showMainWindow() = 0;
};
