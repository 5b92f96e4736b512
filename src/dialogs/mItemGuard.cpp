#include "mItemGuard.h"

#include "core/mCodebaseStd.h"
#include "data/mCodeBaseDBd.h"
#include "mainwindow/wMain.h"
#include "platform/TabPanel.h"

#include <QLineEdit>
#include <QTextEdit>

#include <optional>

namespace mItemGuard {
namespace {

bool isEncrypted(const QString& text)
{
    return wMain::sameText(text.left(15), QStringLiteral("***ENCRYPTED***"));
}

// The key of the item the page's editor holds; empty for an item not stored yet.
QString editorKey(wMain* w)
{
    switch (w->tp1->value()) {
    case 0:
        return w->edtPK->text();
    case 1:
        return w->edtVPK->text();
    default:
        return w->edtMyPK->text();
    }
}

// The stored text of the item the page's editor holds; empty for an item not stored yet,
// none when it could not be read (told as warning 3, of the link left unsaved).
std::optional<QString> storedText(wMain* w)
{
    const QString key = editorKey(w);
    switch (w->tp1->value()) {
    case 0: {
        auto row = mCodeBaseDBd::fFetchItemByPK(key);
        if (mCodeBaseDBd::fFetchFailed(row, 3))
            return std::nullopt;
        if (row.found())
            return row->field(QStringLiteral("tdo_information")).toString();
        break;
    }
    case 1: {
        auto row = mCodeBaseDBd::fFetchVItemByPK(key);
        if (mCodeBaseDBd::fFetchFailed(row, 3))
            return std::nullopt;
        if (row.found())
            return row->field(QStringLiteral("vau_information")).toString();
        break;
    }
    case 2: {
        auto rows = mCodeBaseDBd::fFetchAllMyRecords();
        if (mCodeBaseDBd::fFetchFailed(rows, 3))
            return std::nullopt;
        for (rows->moveFirst(); !rows->eof(); rows->moveNext()) {
            if (rows->field(QStringLiteral("myy_pk")).toString() == key)
                return rows->field(QStringLiteral("myy_description")).toString();
        }
        break;
    }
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
    if (isEncrypted(editorText(window)))
        return false;
    // A stored text that could not be read may be encrypted: the link waits, unsaved, as
    // the status line says.
    const std::optional<QString> stored = storedText(window);
    if (!stored) {
        window->sReportSaveAborted(editorKey(window));
        return true;
    }
    if (!isEncrypted(*stored))
        return false;
    mCodebaseStd::sDisplayInformationMessage(
        QStringLiteral("Please Encrypt the Item Again Before Linking it ..."));
    return true;
}

} // namespace mItemGuard
