/*
 * Supplies the vault category's part of a sheet built on NewNameSheet: its texts, the names
 * already stored, the insert and the vault's dirty flag.
 */
#include "wNewCategory.h"

#include "core/Voskelpro.h"
#include "data/mCodeBaseDBd.h"

QPointer<wNewCategory> wNewCategory::s_instance;

wNewCategory* wNewCategory::instance()
{
    if (!s_instance)
        s_instance = new wNewCategory();
    return s_instance;
}

// The label reads "Heading" here too.
wNewCategory::wNewCategory()
    : NewNameSheet({QStringLiteral("New Category"), QStringLiteral("Category"),
                    QStringLiteral("sttCategory"), QStringLiteral("edtCategory"), 16,
                    QStringLiteral("Input the New Category ..."), QStringLiteral("cat_category")})
{
}

// The system categories ("^ ...") count too.
Rows wNewCategory::fExistingNames() const
{
    return mCodeBaseDBd::fFetchAllCategories4Export();
}

qint32 wNewCategory::fInsert(const QString& name) const
{
    return mCodeBaseDBd::fInsertCategory(QStringLiteral("Virgin"), name);
}

void wNewCategory::sSetDirty() const
{
    App()->SETpVDirtyWindow(true);
}

// Only a negative result sets the flag here; 0 or a positive result leaves it as it was.
void wNewCategory::sAfterInsert(qint32 result) const
{
    if (result < 0)
        App()->SETpVDirtyWindow(true);
}
