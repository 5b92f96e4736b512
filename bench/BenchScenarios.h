#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

class wMain;

// The in-process scenarios: each runs its work `runs` times on the real main window (or the
// real file engine) and prints its line of median, baseline, ratio and goal.
namespace BenchScenarios {

struct Context
{
    wMain* window = nullptr;
    QString databaseFile;
    int taskCount = 0;
    int runs = 5;
    // Milliseconds plain SQLite takes to read the statement's rows in a process of its own.
    std::function<double(const char* sql, const QByteArray& bound)> plainInOwnProcess;
    // Milliseconds plain SQLite takes to store the keys' positions, as plainSortUpdate does,
    // in a process of its own; the keys are read from the file before the clock starts.
    std::function<double(const QString& keysFile)> plainSortUpdateInOwnProcess;
};

// Plain SQLite counting every entry of the navigation list in one scan of the tasks.
extern const char* const kCountsSql;

// Prints one result line; `ratio` is median over baseline unless given.
void report(const QString& name, double median, double baseline, const QString& unit,
            const QString& goal, bool met);

// Milliseconds plain SQLite takes on a new connection to read the rows of the statement,
// every column touched; `write` runs first in a transaction of its own.
double plainSelect(const QString& file, const char* sql, const QByteArray& bound = {},
                   const char* write = nullptr);

// Milliseconds plain SQLite takes on a new connection to give the tasks of the keys, in
// their order, the positions 0, 1, 2 ... of the all-tasks list in one transaction.
double plainSortUpdate(const QString& file, const QList<qint32>& keys);

void pickHeadingAndAllTasks(const Context& context);
void dragToTheTop(const Context& context);
void countsOnActivation(const Context& context);
void quickSearchKeystroke(const Context& context);
void fileEncryption(const Context& context, int megabytes);

} // namespace BenchScenarios
