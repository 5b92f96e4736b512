#include "UnhandledException.h"

#include "core/mCodebaseStd.h"

#include <QCoreApplication>

namespace UnhandledException {

void sReport(const QString& exceptionText)
{
    mCodebaseStd::sDisplayWarningMessage(
        QStringLiteral("Error: 1999\nAn Unhandled Exception Occurred ...\n") +
        exceptionText.toUpper());
    // Leaves modal loops too, so no window stays open over a program in an unknown state.
    QCoreApplication::exit(1);
}

} // namespace UnhandledException
