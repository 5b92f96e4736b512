#pragma once

#include "NewNameSheet.h"

#include <QPointer>

// The sheet that adds a vault category.
class wNewCategory : public NewNameSheet
{
    Q_OBJECT

public:
    // The open sheet, or a new one; the caller shows it.
    static wNewCategory* instance();

private:
    wNewCategory();
    Rows fExistingNames() const override;
    qint32 fInsert(const QString& name) const override;
    void sSetDirty() const override;
    void sAfterInsert(qint32 result) const override;

    static QPointer<wNewCategory> s_instance;
};
