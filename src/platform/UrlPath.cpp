/*
 * Converts between local paths and their encoded file URLs, treating anything unusable as no
 * value.
 */
#include "UrlPath.h"

#include <QUrl>

namespace platform::UrlPath {

QString fromLocalFile(const QString& localPath)
{
    return QUrl::fromLocalFile(localPath).toString(QUrl::FullyEncoded);
}

QString fromLocalFolder(const QString& localPath)
{
    QString url = fromLocalFile(localPath);
    if (!url.endsWith('/'))
        url += '/';
    return url;
}

std::optional<QString> toLocalFile(const QString& urlPath)
{
    if (urlPath.isEmpty())
        return std::nullopt;
    const QUrl url(urlPath, QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile())
        return std::nullopt;
    QString local = url.toLocalFile();
    if (local.isEmpty())
        return std::nullopt;
    // "/home/a/" becomes "/home/a", undoing the slash fromLocalFolder adds; the root "/" is kept,
    // as it would otherwise end up empty.
    if (local.size() > 1 && local.endsWith('/'))
        local.chop(1);
    return local;
}

} // namespace platform::UrlPath
