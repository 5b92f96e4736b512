#pragma once

#include <QApplication>
#include <QColor>
#include <QString>

class StartupServices;

// The application object: one for the whole run, carrying the state several windows share.
class Voskelpro : public QApplication
{
    Q_OBJECT

public:
    Voskelpro(int& argc, char** argv);

    // The framework's Open event: runs the start-up sequence.
    void Event_Open();
    // Reports an exception that no routine caught and ends the program.
    bool Event_UnhandledException(const QString& exceptionText);

    QString GETpDatabaseType() const { return m_pDatabaseType; }
    bool GETpDBConnected() const { return m_pDBConnected; }
    bool GETpDirtyWindow() const { return m_pDirtyWindow; }
    bool GETpVDirtyWindow() const { return m_pVDirtyWindow; }
    void SETpDatabaseType(const QString& value) { m_pDatabaseType = value; }
    void SETpDBConnected(bool value) { m_pDBConnected = value; }
    void SETpDirtyWindow(bool value) { m_pDirtyWindow = value; }
    void SETpVDirtyWindow(bool value) { m_pVDirtyWindow = value; }

    bool pEncryptionEnabled = true;
    bool pDontWriteWinPosZero = false;
    QString pfolFile; // local path of the file handed to the file encryption windows
    QColor pAltRowColour = QColor(0xE6, 0xED, 0xF5);
    // Another program held the database at start-up: the schema update steps run once it can
    // be read, before the main window fills its pages.
    bool pSchemaUpdatesDue = false;

    // Not owned; must outlive the start-up sequence.
    void setStartupServices(StartupServices* services) { m_services = services; }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void sStartup();
    void endProgram(int exitCode);

    QString m_pDatabaseType = QStringLiteral("\"N/A\"");
    bool m_pDBConnected = false;
    bool m_pDirtyWindow = false;
    bool m_pVDirtyWindow = false;
    StartupServices* m_services = nullptr;
};

// The application object, from anywhere.
Voskelpro* App();
