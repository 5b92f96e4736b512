#pragma once

#include <QString>

#include <exception>

// The last resort of each program's event delivery: an exception that escaped a handler is
// shown, and the program ends with exit code 1 rather than aborting without a word.
namespace UnhandledException {

// The "Error: 1999" warning with the exception's text.
void sWarn(const QString& exceptionText);

// The warning, then every running event loop ends.
void sReport(const QString& exceptionText);

// Returns deliver()'s result; an exception escaping it goes to report with its text, and the
// event counts as not handled. A template, as it wraps the delivery of every event.
template <typename Deliver, typename Report> bool fDeliver(Deliver&& deliver, Report&& report)
{
    try {
        return deliver();
    } catch (const std::exception& e) {
        report(QString::fromUtf8(e.what()));
    } catch (...) {
        report(QStringLiteral("Unknown exception"));
    }
    return false;
}

} // namespace UnhandledException
