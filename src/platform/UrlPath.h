#pragma once

#include <QString>

#include <optional>

// File locations are stored as percent-encoded file URL paths ("file:///home/a/My%20DB");
// a folder's URL ends in "/".
namespace platform::UrlPath {

QString fromLocalFile(const QString& localPath);
QString fromLocalFolder(const QString& localPath);

// The local path a URL path names, or no value when the text names no local file.
std::optional<QString> toLocalFile(const QString& urlPath);

} // namespace platform::UrlPath
