#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace platform {

// The rows of one query, copied out when the query ran, so a record set stays
// readable after its connection has gone. Fields are read by 1-based position in
// the statement's column list or by column name (ignoring letter case).
class RecordSet
{
public:
    RecordSet() = default;
    // The fields of all rows one after another, row by row.
    RecordSet(QStringList columns, QVector<QVariant> fields);

    int recordCount() const
    {
        return m_columns.isEmpty() ? 0 : int(m_fields.size() / m_columns.size());
    }
    int fieldCount() const { return int(m_columns.size()); }
    QString columnName(int position) const;
    // The 1-based position of the first column of that name in any letter case; 0 if none.
    int position(const QString& name) const;

    void moveFirst() { m_current = 0; }
    void moveNext() { ++m_current; }
    bool eof() const { return m_current >= recordCount(); }

    // NULL and positions or names that do not exist read as an invalid QVariant,
    // which gives "" as text and 0 as a number.
    const QVariant& field(int position) const;
    const QVariant& field(const QString& name) const;

private:
    QStringList m_columns;
    // One block for the whole result: a list of many thousand rows costs no allocation per
    // row beyond its texts.
    QVector<QVariant> m_fields;
    qsizetype m_current = 0;
};

} // namespace platform
