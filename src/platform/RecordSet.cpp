/*
 * Reads a query's result out of one flat list of values, one row at a time.
 */
#include "RecordSet.h"

namespace platform {

RecordSet::RecordSet(QStringList columns, QVector<QVariant> fields)
    : m_columns(std::move(columns)), m_fields(std::move(fields))
{
}

QString RecordSet::columnName(int position) const
{
    return m_columns.value(position - 1);
}

const QVariant& RecordSet::field(int position) const
{
    static const QVariant none;
    if (eof() || position < 1 || position > m_columns.size())
        return none;
    // With 3 columns, the second row (m_current 1) and position 2 give index 1 * 3 + 2 - 1 = 4.
    return m_fields.at(m_current * m_columns.size() + position - 1);
}

int RecordSet::position(const QString& name) const
{
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return int(i) + 1;
    }
    return 0;
}

const QVariant& RecordSet::field(const QString& name) const
{
    // An unknown name gives position 0, which reads as the invalid value.
    return field(position(name));
}

} // namespace platform
