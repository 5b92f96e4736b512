// The quick search: every change of the search field's text lists the items of the page
// shown whose title or text holds it.

#include "wMain.h"

#include "core/mCodebaseStd.h"
#include "data/mCodeBaseDBd.h"
#include "platform/ListBox.h"
#include "platform/TabPanel.h"

#include <QLineEdit>
#include <QSignalBlocker>

namespace {

// The search text as the titles and texts are stored (apostrophes, double quotes and
// semicolons encoded), with LIKE's wildcards and its escape character standing for
// themselves.
QString searchPattern(const QString& text)
{
    QString pattern = QString::fromUtf8(mCodebaseStd::fSQLFriendlyEncode(text.toUpper()));
    pattern.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    pattern.replace(QLatin1Char('%'), QLatin1String("\\%"));
    pattern.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return pattern;
}

// The keys of the rows found, each row's first field.
QList<qint32> keysOf(const mCodeBaseDBd::Rows& found)
{
    QList<qint32> keys;
    if (!found.found())
        return keys;
    platform::RecordSet rows = *found;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        keys << rows.field(1).toInt();
    return keys;
}

} // namespace

void wMain::bindSearchEvents()
{
    connect(edtSearch, &QLineEdit::textChanged, this, &wMain::edtSearch_TextChange);
    edtSearch->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edtSearch, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { sShowEditMenu(edtSearch, position); });
}

void wMain::edtSearch_TextChange()
{
    if (tp1->value() == 0)
        sSearchTasks(edtSearch->text());
    else if (tp1->value() == 1)
        sSearchVault(edtSearch->text());
}

// The list that the search replaced does not come back when the text is emptied.
void wMain::sSearchTasks(const QString& text)
{
    mCodeBaseDBd::Rows tasks;
    if (!text.isEmpty())
        tasks = mCodeBaseDBd::fFetchItemsByQSearch(searchPattern(text));
    // A search that could not read leaves the list as it was.
    if (mCodeBaseDBd::fDisplayFailed(tasks))
        return;
    {
        const QSignalBlocker noSelectionHandling(lstItems);
        lstItems->deleteAllRows();
    }
    // Rows of no one kind of list: their order is never stored.
    pItemsSortColumn = 0;
    lstItems->setHeading(0, QStringLiteral("^"));
    if (text.isEmpty()) {
        lstItems->setHeading(1, QStringLiteral("Tasks"));
        return;
    }
    QList<platform::ListBoxRow> rows;
    rows.reserve(tasks->recordCount());
    for (tasks->moveFirst(); !tasks->eof(); tasks->moveNext())
        rows.append({tasks->field(1).toString(),
                     {{}, {mCodebaseStd::fSQLFriendlyDecode(tasks->field(2).toString())}}});
    lstItems->addRows(std::move(rows));
    lstItems->setHeading(1, QStringLiteral("Tasks [%1]").arg(lstItems->rowCount()));
    sDisplayListHighlights();
}

// As on the Tasks page, the replaced list does not come back and a dragged order of the
// found items is never stored.
void wMain::sSearchVault(const QString& text)
{
    mCodeBaseDBd::Rows items;
    mCodeBaseDBd::Rows flags;
    if (!text.isEmpty()) {
        items = mCodeBaseDBd::fFetchVItemsByQSearch(searchPattern(text));
        // The look of the items found is read before the list changes.
        if (!mCodeBaseDBd::fDisplayFailed(items))
            flags = mCodeBaseDBd::fFetchVItemListDataByPKs(keysOf(items));
    }
    // A search that could not read leaves the list as it was.
    if (mCodeBaseDBd::fDisplayFailed(items) || mCodeBaseDBd::fDisplayFailed(flags))
        return;
    sFillItemList(lstVItems, 0, items, QStringLiteral("vau_title"), QStringLiteral("vau_pk"));
    pVItemsSearched = true;
    if (text.isEmpty()) {
        lstVItems->setHeading(0, QStringLiteral("Vault Items"));
        return;
    }
    lstVItems->setHeading(0, QStringLiteral("Vault Items [%1]").arg(lstVItems->rowCount()));
    sApplyVListHighlights(*flags);
}
