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
    // Connects the main database of the settings and settles what a dead pad was sending to
    // it; whether it is online.
    bool fConnectLastDB();
    // The last connect met the database held by another program: it is there, only not free.
    bool isDatabaseBusy() const { return m_databaseBusy; }
    // The database could not yet say whether it holds the note a dead pad was sending to it:
    // no note shows or goes until it has.
    bool isSendingInDoubt() const { return m_sendingInDoubt; }
    // The hot key: shows the pad, once what a dead pad was sending is settled.
    void sShowPad();

    bool notify(QObject* receiver, QEvent* event) override;

protected:
    bool event(QEvent* event) override;

private:
    void sStartup();
    void sSettleSendings();
    bool fSendingsSettled();

    QString m_pDatabaseType = QStringLiteral("\"N/A\"");
    bool m_pDBConnected = false;
    bool m_quitting = false;
    bool m_databaseBusy = false;
    bool m_sendingInDoubt = false;
    bool m_holdingHotKey = false; // the start-up or a settling runs, perhaps under a message
    bool m_padWanted = false;     // the hot key was pressed meanwhile
};

// The application object, from anywhere in the pad.
NanoVoskel* App();

} // namespace pad
