#pragma once

#include "platform/RecordSet.h"

#include <QString>

#include <memory>
#include <utility>

// What a fetch gave: the rows it read (perhaps none), or nothing because the read failed.
// It has no truth value of its own: a caller says which it asks, found() or failed(), so
// a read that failed is never taken for one that found no row.
class Rows
{
public:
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
    // No read was made (no database set): no row, and nothing failed.
    Rows() = default;
    Rows(platform::RecordSet rows) : m_rows(std::move(rows)) {}

    bool failed() const { return m_failure != nullptr; }
    // Read, with at least one row.
    bool found() const { return !failed() && m_rows.recordCount() > 0; }
    // Read, without a row.
    bool none() const { return !failed() && m_rows.recordCount() == 0; }

    // The rows read; none after a failure.
    platform::RecordSet& operator*() { return m_rows; }
    const platform::RecordSet& operator*() const { return m_rows; }
    platform::RecordSet* operator->() { return &m_rows; }
    const platform::RecordSet* operator->() const { return &m_rows; }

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
    struct Failure
    {
        int code = 0;
        QString message;
        bool told = false;
    };

    platform::RecordSet m_rows;
    std::shared_ptr<Failure> m_failure;
};
