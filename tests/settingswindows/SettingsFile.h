#pragma once

#include "core/mCodeBaseCsh.h"
#include "core/mGeneralSettings.h"
#include "platform/SqlConnection.h"

#include <QFile>
#include <QtTest>

// The settings file and the window cache as the settings windows leave them, read past
// the code under test.
namespace SettingsFile {

// The file's lines for the nine values in file order.
inline QStringList linesFor(const QStringList& values)
{
    QStringList lines;
    const QStringList keys = mGeneralSettings::keys();
    for (int i = 0; i < keys.size(); ++i)
        lines << QString("<%1>%2</%1>").arg(keys.at(i), values.value(i));
    return lines;
}

// Writes the file and loads it as the start-up does.
inline void write(const QStringList& values)
{
    QFile file(mGeneralSettings::settingsFilePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write the settings file");
    file.write((linesFor(values).join('\n') + '\n').toUtf8());
    file.close();
    mGeneralSettings::sLoadPrefs();
}

inline QStringList lines()
{
    QFile file(mGeneralSettings::settingsFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return mGeneralSettings::splitLines(file.readAll());
}

// The cache rows as "name|height|width|left|top|transparency", in stored order.
inline QStringList cacheRows()
{
    platform::SqlConnection db(mCodeBaseCsh::cacheFilePath());
    auto rows = db.connect() ? db.select("SELECT * FROM csh_win_main") : std::nullopt;
    if (!rows)
        qFatal("cannot read the cache");
    QStringList result;
    for (; !rows->eof(); rows->moveNext()) {
        QStringList fields;
        for (int i = 1; i <= 6; ++i)
            fields << rows->field(i).toString();
        result << fields.join('|');
    }
    return result;
}

inline void addCacheRow(const QString& name, int height, int width, int left, int top,
                        int transparency)
{
    platform::SqlConnection db(mCodeBaseCsh::cacheFilePath());
    if (!db.connect() || !db.execute("INSERT INTO csh_win_main VALUES (?, ?, ?, ?, ?, ?)",
                                     {name, height, width, left, top, transparency}))
        qFatal("cannot write the cache");
}

} // namespace SettingsFile
