/*
 * Reuses the whole sheet with another file name; its own instance pointer keeps it apart from the
 * base class's sheet.
 */
#include "wSQLiteDBpro.h"

#include "utility/wMain.h"

namespace utility {

QPointer<wSQLiteDBpro> wSQLiteDBpro::s_instance;

wSQLiteDBpro* wSQLiteDBpro::instance()
{
    if (!s_instance)
        s_instance = new wSQLiteDBpro(wMain::instance());
    return s_instance;
}

wSQLiteDBpro::wSQLiteDBpro(QWidget* parent) : wSQLiteDB(QStringLiteral("Voskelpro_DB"), parent)
{
    setObjectName(QStringLiteral("wSQLiteDBpro"));
}

} // namespace utility
