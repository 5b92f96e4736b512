#pragma once

#include "../data/MainDatabaseFixture.h"
#include "../mainwindow/MainWindowDriver.h"

#include "platform/ListBox.h"
#include "platform/SqlConnection.h"

#include <QLineEdit>
#include <QScopeGuard>

#include <functional>

// What the item dialogs' tests share: the contact manager's database and loading a task
// into the main window's editor as a click on its row does.
namespace DialogTestSupport {

// Names the contact manager's database and the attachments folder in the settings, keeping
// the main database's.
inline void setPaths(const QString& fennarseUrl, const QString& docsUrl = {})
{
    mGeneralSettings::sSavePrefs({}, {}, "FALSE", mGeneralSettings::GETpLastDB(), fennarseUrl,
                                 "FALSE", docsUrl, "FALSE", "FALSE");
}

// Lists the Inbox and picks the task with that title.
inline void loadInboxTask(wMain* window, const QString& title)
{
    MainWindowDriver::pick(window, "Inbox");
    const int row = MainWindowDriver::rowOf(window->lstItems, title, 1);
    if (row < 0)
        qFatal("no task %s", qPrintable(title));
    window->lstItems->setListIndex(row);
}

// Runs the action while another program holds the database from `begin` on ("BEGIN IMMEDIATE":
// reads pass and writes are refused; "BEGIN EXCLUSIVE": nothing passes), waiting only briefly
// for its lock. False when the hold could not be taken.
inline bool whileHeld(const QString& path, const QString& begin,
                      const std::function<void()>& action)
{
    platform::SqlConnection otherProgram(path);
    const int busyTimeout = platform::SqlConnection::busyTimeout();
    const auto restore = qScopeGuard([&] { platform::SqlConnection::setBusyTimeout(busyTimeout); });
    platform::SqlConnection::setBusyTimeout(50);
    if (!otherProgram.connect() || !otherProgram.execute(begin))
        return false;
    action();
    otherProgram.rollback();
    return true;
}

} // namespace DialogTestSupport
