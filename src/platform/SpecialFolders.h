#pragma once

#include <QString>

// The user's special folders as local paths (no trailing "/").
namespace platform::SpecialFolders {

QString documents();
QString desktop();

} // namespace platform::SpecialFolders
