#include "UnhandledException.h"

#include "core/mCodebaseStd.h"

#include <QCoreApplication>

namespace UnhandledException {

void sWarn(const QString& exceptionText)
{
    mCodebaseStd::sDisplayWarningMessage(
        QStringLiteral("Error: 1999\nAn Unhandled Exception Occurred ...\n") +
        exceptionText.toUpper());
}

void sReport(const QString& exceptionText)
{
    sWarn(exceptionText);
    // Leaves modal loops too, so no window stays open over a program in an unknown state.
    QCoreApplication::exit(1);
}

} // namespace UnhandledException
