#include "mItemGuard.h"

#include "core/mCodebaseStd.h"
#include "data/mCodeBaseDBd.h"
#include "mainwindow/wMain.h"
#include "platform/TabPanel.h"

#include <QLineEdit>
#include <QTextEdit>

namespace mItemGuard {
namespace {

bool isEncrypted(const QString& text)
{
    return wMain::sameText(text.left(15), QStringLiteral("***ENCRYPTED***"));
}

// The stored text of the item the page's editor holds; empty for an item not stored yet.
QString storedText(wMain* w)
{
    switch (w->tp1->value()) {
    case 0:
        if (auto row = mCodeBaseDBd::fFetchItemByPK(w->edtPK->text()); row.found())
            return row->field(QStringLiteral("tdo_information")).toString();
        break;
    case 1:
        if (auto row = mCodeBaseDBd::fFetchVItemByPK(w->edtVPK->text()); row.found())
            return row->field(QStringLiteral("vau_information")).toString();
        break;
    case 2:
        if (auto rows = mCodeBaseDBd::fFetchAllMyRecords(); rows.found()) {
            for (rows->moveFirst(); !rows->eof(); rows->moveNext()) {
                if (rows->field(QStringLiteral("myy_pk")).toString() == w->edtMyPK->text())
                    return rows->field(QStringLiteral("myy_description")).toString();
            }
        }
        break;
    }
    return QString();
}

QString editorText(wMain* w)
{
    switch (w->tp1->value()) {
    case 0:
        return w->edtItem->toPlainText();
    case 1:
        return w->edtVItem->toPlainText();
    default:
        return w->edtMyDescription->toPlainText();
    }
}

} // namespace

bool fRefuseDecryptedSave(wMain* window)
{
    if (isEncrypted(editorText(window)) || !isEncrypted(storedText(window)))
        return false;
    mCodebaseStd::sDisplayInformationMessage(
        QStringLiteral("Please Encrypt the Item Again Before Linking it ..."));
    return true;
}

} // namespace mItemGuard
