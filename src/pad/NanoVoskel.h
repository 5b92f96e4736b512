#pragma once

#include "platform/HotKey.h"

#include <QApplication>
#include <QString>

#include <memory>

namespace pad {

class myHotkey;

// The pad's application object: one for the whole run. The program starts without a
// window and keeps running after the pad window closes, waiting for the hot key.
class NanoVoskel : public QApplication
{
    Q_OBJECT

public:
    NanoVoskel(int& argc, char** argv);
    ~NanoVoskel() override;

    // The framework's Open event: runs the start-up sequence.
    void Event_Open();
    // Reports an exception that no routine caught and ends the program.
    bool Event_UnhandledException(const QString& exceptionText);

    QString GETpDatabaseType() const { return m_pDatabaseType; }
    bool GETpDBConnected() const { return m_pDBConnected; }
    void SETpDatabaseType(const QString& value) { m_pDatabaseType = value; }
    void SETpDBConnected(bool value) { m_pDBConnected = value; }

    std::unique_ptr<myHotkey> keyHotKey;
    std::unique_ptr<platform::CarbonHotKey> pHotKey;
    QString pText;              // the note while the pad window is closed
    bool pVOSKELOnline = false; // the main database opened at start-up
    // The last auto-save of the note failed: the auto-save file is older than the note.
    bool noteUnsaved = false;

    // True while Quit closes the windows.
    bool isQuitting() const { return m_quitting; }
    // Connects the main database of the settings; whether it is online.
    bool fConnectLastDB();
    // The last connect met the database held by another program: it is there, only not free.
    bool isDatabaseBusy() const { return m_databaseBusy; }

    bool notify(QObject* receiver, QEvent* event) override;

protected:
    bool event(QEvent* event) override;

private:
    void sStartup();

    QString m_pDatabaseType = QStringLiteral("\"N/A\"");
    bool m_pDBConnected = false;
    bool m_quitting = false;
    bool m_databaseBusy = false;
};

// The application object, from anywhere in the pad.
NanoVoskel* App();

} // namespace pad
