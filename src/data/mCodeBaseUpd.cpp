#include "mCodeBaseUpd.h"

#include "core/mCodebaseStd.h"
#include "data/mCodeBaseDBd.h"

namespace mCodeBaseUpd {
namespace {

using mCodeBaseDBd::f_SQL_Standard_Execute_Return_Boo;

void addSystemCategoryIfMissing(const QString& category, const QString& insert)
{
    if (mCodeBaseDBd::fFetchSpecificCategory(category).none())
        f_SQL_Standard_Execute_Return_Boo(insert);
}

} // namespace

void sUpdates()
{
    s000_RunUpdates();
}

void s000_RunUpdates()
{
    s120_Update();
    s160_Update();
}

void s120_Update()
{
    // Fails harmlessly once the table exists.
    f_SQL_Standard_Execute_Return_Boo(QStringLiteral(
        "CREATE TABLE bas_sys_main (sys_pk INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,"
        "sys_updguid VARCHAR(50) NOT NULL,sys_sticky INTEGER DEFAULT 1,"
        "sys_id VARCHAR(10) DEFAULT NULL,sys_lastupdateid INTEGER DEFAULT NULL)"));
    // Records made before the column existed belong to vault items.
    if (f_SQL_Standard_Execute_Return_Boo(
            QStringLiteral("ALTER TABLE bas_doc_main ADD COLUMN doc_source INTEGER"))) {
        f_SQL_Standard_Execute_Return_Boo(
            QStringLiteral("UPDATE bas_doc_main SET doc_source = 0 WHERE doc_source IS NULL"));
    }
}

void s160_Update()
{
    addSystemCategoryIfMissing(
        QStringLiteral("^ Journal"),
        QStringLiteral("INSERT INTO bas_cat_main (cat_category) VALUES ('^ Journal')"));
    addSystemCategoryIfMissing(
        QStringLiteral("^ Snippets"),
        QStringLiteral("INSERT INTO bas_cat_main (cat_category) VALUES ('^ Snippets')"));
    if (mCodeBaseDBd::fCountSys() == std::optional<qint32>(0)) {
        f_SQL_Standard_Execute_Return_Boo(
            QStringLiteral("INSERT INTO bas_sys_main (sys_updguid, sys_id, sys_sticky) "
                           "VALUES ('Virgin','1','1')"));
    }
    s000_UpdateTheUpdateID(160);
}

void s000_UpdateTheUpdateID(qint32 step)
{
    if (!f_SQL_Standard_Execute_Return_Boo(
            QStringLiteral("UPDATE bas_sys_main SET sys_lastupdateid = %1").arg(step))) {
        mCodebaseStd::sDisplayWarningMessage(
            QStringLiteral("The System Record Was Not Updated ...\rPlease Contact Support ..."));
    }
}

} // namespace mCodeBaseUpd
