#pragma once

#include "platform/SqlConnection.h"

#include <QtTest>

#include <functional>

// Runs a user action the way SQLite tests its own error paths: once without a fault, then
// once for each statement the action runs with that statement failing as it does while
// another program holds the database (SQLITE_BUSY), each time followed by the same action
// again without a fault.
struct StatementFaultRun
{
    // Puts the database and the window back in the state before the action.
    std::function<void()> prepare;
    // The user's action.
    std::function<void()> act;
    // After a run whose nth statement failed: the database holds the state before or the
    // state after (never a third), no success was shown for what was not stored, and the
    // editor kept every key and mark.
    std::function<void(int nth)> checkFailed;
    // After a run without a fault, also the repeat after each failed run: the state after.
    std::function<void()> checkDone;
};

// The number of statements the action ran without a fault; -1 once a check has failed.
inline int runWithEachStatementFailing(const StatementFaultRun& run)
{
    const auto failed = [] { return QTest::currentTestFailed(); };
    run.prepare();
    platform::SqlConnection::setStatementFault(0);
    run.act();
    const int statements = platform::SqlConnection::statementCount();
    run.checkDone();
    if (failed())
        return -1;
    if (statements == 0) {
        QTest::qFail("the action ran no statement", __FILE__, __LINE__);
        return -1;
    }
    for (int nth = 1; nth <= statements; ++nth) {
        run.prepare();
        if (failed())
            return -1;
        platform::SqlConnection::setStatementFault(nth);
        run.act();
        platform::SqlConnection::setStatementFault(0);
        run.checkFailed(nth);
        if (failed()) {
            qWarning("with statement %d of %d failing", nth, statements);
            return -1;
        }
        run.act();
        run.checkDone();
        if (failed()) {
            qWarning("repeated without a fault after statement %d of %d failed", nth, statements);
            return -1;
        }
    }
    return statements;
}
