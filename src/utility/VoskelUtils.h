#pragma once

#include "platform/SqlConnection.h"

#include <QApplication>
#include <QString>

#include <memory>

namespace utility {

// The utility tool's application object: the database chosen for this run and the one
// connection the actions work on.
class VoskelUtils : public QApplication
{
    Q_OBJECT

public:
    VoskelUtils(int& argc, char** argv);

    // The Open event: runs the start-up sequence. False when the tool cannot run without
    // its cache; the program then quits.
    bool Event_Open();
    // Reports an exception that no routine caught and ends the program.
    bool Event_UnhandledException(const QString& exceptionText);

    bool GETpDBSQLiteConnected() const { return m_pDBSQLiteConnected; }
    void SETpDBSQLiteConnected(bool value) { m_pDBSQLiteConnected = value; }

    // URL path of the database file taken over from a location sheet; never saved.
    QString pSQLitePath;
    // Replaced on every connect.
    std::unique_ptr<platform::SqlConnection> dbSQLite;

    bool notify(QObject* receiver, QEvent* event) override;

private:
    bool sStartup();

    bool m_pDBSQLiteConnected = false;
};

// The application object, from anywhere.
VoskelUtils* App();

} // namespace utility
