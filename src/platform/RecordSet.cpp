#include "RecordSet.h"

namespace platform {

RecordSet::RecordSet(QStringList columns, QVector<QVector<QVariant>> rows)
    : m_columns(std::move(columns)), m_rows(std::move(rows))
{
}

QString RecordSet::columnName(int position) const
{
    return m_columns.value(position - 1);
}

QVariant RecordSet::field(int position) const
{
    if (eof() || position < 1 || position > m_columns.size())
        return {};
    return m_rows.at(m_current).value(position - 1);
}

int RecordSet::position(const QString& name) const
{
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return int(i) + 1;
    }
    return 0;
}

QVariant RecordSet::field(const QString& name) const
{
    return field(position(name));
}

} // namespace platform
