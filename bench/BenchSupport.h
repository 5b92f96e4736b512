#pragma once

#include <QList>
#include <QString>
#include <QTemporaryDir>

// What the two benchmark programs share: a program folder whose database setting names the
// benchmark database, and the process's own memory figures.
namespace BenchSupport {

// A temporary folder beside the program, holding a settings file that names the database.
class ProgramFolder
{
public:
    explicit ProgramFolder(const QString& databaseFile);
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// Resident memory in kB: the peak since the last reset and now.
struct Memory
{
    qint64 peakKb = 0;
    qint64 residentKb = 0;
};
Memory memory();
// Starts the peak over from the memory resident now.
void resetPeakMemory();

double median(QList<double> values);

} // namespace BenchSupport
