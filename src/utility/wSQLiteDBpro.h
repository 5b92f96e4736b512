#pragma once

#include "utility/wSQLiteDB.h"

namespace utility {

// The same sheet for a database of the current product: the file "Voskelpro_DB".
class wSQLiteDBpro : public wSQLiteDB
{
    Q_OBJECT

public:
    static wSQLiteDBpro* instance();

private:
    explicit wSQLiteDBpro(QWidget* parent);

    static QPointer<wSQLiteDBpro> s_instance;
};

} // namespace utility
