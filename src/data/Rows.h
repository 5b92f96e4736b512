#pragma once

#include "platform/RecordSet.h"

#include <QString>
#include <QtGlobal>

#include <memory>
#include <utility>

// What a fetch gave: the rows it read (perhaps none), or nothing because the read failed.
// It has no truth value of its own: a caller says which it asks, found() or failed(), so
// a read that failed is never taken for one that found no row.
class Rows
{
public:
    // With strict reads (every test turns them on) the rows of a failed read taken before
    // failed(), found() or none() was asked stop the program at that read; otherwise they
    // read as no row.
    static void setStrictReads(bool strict) { s_strictReads = strict; }

    // A read that failed with SQLite's code and message, not yet told to the user.
    static Rows failure(int code, const QString& message)
    {
        Rows rows;
        rows.m_failure = std::make_shared<Failure>(Failure{code, message, false});
        return rows;
    }
    // A read that failed and has been told already.
    static Rows toldFailure()
    {
        Rows rows = failure(0, QString());
        rows.m_failure->told = true;
        return rows;
    }
    // A statement SQLite rejected as it stands, told already: read again, it fails again.
    static Rows rejectedStatement()
    {
        Rows rows = toldFailure();
        rows.m_failure->rejected = true;
        return rows;
    }
    // No read was made (no database set): no row, and nothing failed.
    Rows() = default;
    Rows(platform::RecordSet rows) : m_rows(std::move(rows)) {}

    bool failed() const
    {
        m_asked = true;
        return m_failure != nullptr;
    }
    // Failed for good: the statement was rejected (see rejectedStatement).
    bool rejected() const { return failed() && m_failure->rejected; }
    // Read, with at least one row.
    bool found() const { return !failed() && m_rows.recordCount() > 0; }
    // Read, without a row.
    bool none() const { return !failed() && m_rows.recordCount() == 0; }

    // The rows read; none after a failure.
    platform::RecordSet& operator*()
    {
        checkAsked();
        return m_rows;
    }
    const platform::RecordSet& operator*() const
    {
        checkAsked();
        return m_rows;
    }
    platform::RecordSet* operator->() { return &**this; }
    const platform::RecordSet* operator->() const { return &**this; }

    // Whether the failure still has to be told, and marks it told: a failure is told once,
    // however many copies of the result pass it on.
    bool takeUntoldFailure(int& code, QString& message) const
    {
        if (!m_failure || m_failure->told)
            return false;
        m_failure->told = true;
        code = m_failure->code;
        message = m_failure->message;
        return true;
    }

private:
    void checkAsked() const
    {
        if (s_strictReads && m_failure && !m_asked)
            qFatal("The rows of a fetch that failed were read without asking failed(), found() "
                   "or none() first");
    }

    struct Failure
    {
        int code = 0;
        QString message;
        bool told = false;
        bool rejected = false;
    };

    static inline bool s_strictReads = false;

    platform::RecordSet m_rows;
    std::shared_ptr<Failure> m_failure;
    mutable bool m_asked = false;
};
