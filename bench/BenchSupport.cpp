/*
 * Sets the program up on a temporary folder whose settings name the benchmark database, and
 * supplies the memory readings, taken from Linux's /proc, and the median used for the results.
 */
#include "BenchSupport.h"

#include "core/mCodebaseStd.h"
#include "core/mGeneralSettings.h"
#include "platform/ProgramFolder.h"
#include "platform/UrlPath.h"

#include <QFile>

#include <algorithm>

namespace BenchSupport {

ProgramFolder::ProgramFolder(const QString& databaseFile)
{
    // The folder is deleted together with m_dir, so the object has to outlive everything that
    // reads these settings.
    platform::ProgramFolder::setPath(m_dir.path());
    platform::ProgramFolder::setInstallPath(m_dir.path());
    mCodebaseStd::sSetFileNameConstants();
    mGeneralSettings::sSavePrefs({}, {}, QStringLiteral("FALSE"),
                                 QStringLiteral("[SQLite] ") +
                                     platform::UrlPath::fromLocalFile(databaseFile),
                                 {}, QStringLiteral("FALSE"), {}, QStringLiteral("FALSE"),
                                 QStringLiteral("FALSE"));
}

Memory memory()
{
    Memory figures;
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return figures;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // Both labels are six characters long: "VmHWM:   81234 kB" leaves "81234 kB", and the
        // first word is the number.
        const auto kb = [&line] { return line.mid(6).trimmed().split(' ').value(0).toLongLong(); };
        if (line.startsWith("VmHWM:"))
            figures.peakKb = kb();
        else if (line.startsWith("VmRSS:"))
            figures.residentKb = kb();
    }
    return figures;
}

void resetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    // On Linux, writing 5 here sets the peak back to the current resident size.
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    // With an even count the two middle values are averaged: 1, 2, 3, 10 gives 2.5.
    return values.size() % 2 ? values.at(middle) : (values.at(middle - 1) + values.at(middle)) / 2;
}

} // namespace BenchSupport
