#include "mCodeBaseCsh.h"

#include "core/mCodeBaseCsh.h"

namespace pad::mCodeBaseCsh {
namespace {

bool g_connectStatus = false;

} // namespace

bool GETpDBCacheConnectStatus()
{
    return g_connectStatus;
}

void SETpDBCacheConnectStatus(bool value)
{
    g_connectStatus = value;
}

void SQL_s_Cache_FetchWindowPosition(const QString& windowName)
{
    // The cache's owner checks it as it starts; the pad may run long before it, or without it.
    ::mCodeBaseCsh::sZQDB_RenewUnsoundCache();
    SETpDBCacheConnectStatus(::mCodeBaseCsh::fFetchWindowPositionAlways(windowName));
}

void SQL_s_Cache_UpdateWindowPosition(const QString& windowName, qint32 height, qint32 width,
                                      qint32 left, qint32 top, qint32 transparency)
{
    ::mCodeBaseCsh::sZQDB_RenewUnsoundCache();
    SETpDBCacheConnectStatus(::mCodeBaseCsh::fUpdateWindowPositionAlways(windowName, height, width,
                                                                         left, top, transparency));
}

} // namespace pad::mCodeBaseCsh
