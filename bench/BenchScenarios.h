#pragma once

#include <QByteArray>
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
};

// Prints one result line; `ratio` is median over baseline unless given.
void report(const QString& name, double median, double baseline, const QString& unit,
            const QString& goal, bool met);

// Milliseconds plain SQLite takes on a new connection to read the rows of the statement,
// every column touched; `write` runs first in a transaction of its own.
double plainSelect(const QString& file, const char* sql, const QByteArray& bound = {},
                   const char* write = nullptr);

void pickHeadingAndAllTasks(const Context& context);
void quickSearchKeystroke(const Context& context);
void fileEncryption(const Context& context, int megabytes);

} // namespace BenchScenarios
