#pragma once

#include "mainwindow/wMain.h"
#include "platform/ListBox.h"
#include "platform/Timer.h"

#include <QStyle>
#include <QStyleOptionViewItem>
#include <QtTest>

#include <functional>

// Drives the main window as a user meets it in the page tests.
namespace MainWindowDriver {

// Opens the window with the update check off (no test reaches the network), lets the caller
// set its test seams first, then runs the deferred set-up.
inline wMain* open(const std::function<void(wMain*)>& prepare = {})
{
    wMain* window = wMain::instance();
    window->timCheckUpdates->setMode(platform::Timer::ModeOff);
    if (prepare)
        prepare(window);
    window->Show();
    // A window that never came up fails this test only, not the whole run.
    if (!QTest::qWaitForWindowExposed(window))
        QTest::qFail("main window not shown", __FILE__, __LINE__);
    window->timStart->fire();
    return window;
}

// The first row whose cell in the column reads as the text, or -1.
inline int rowOf(const platform::ListBox* list, const QString& text, int column = 0)
{
    for (int row = 0; row < list->rowCount(); ++row) {
        if (list->cell(row, column) == text)
            return row;
    }
    return -1;
}

// The texts of one column, row by row.
inline QStringList cells(const platform::ListBox* list, int column = 0)
{
    QStringList texts;
    for (int row = 0; row < list->rowCount(); ++row)
        texts << list->cell(row, column);
    return texts;
}

// The user drags a row to another place by the column's cells, then moves the pointer out of
// the list.
inline void drag(platform::ListBox* list, int from, int to, int column = 0)
{
    const auto centre = [&](int row) {
        return list->visualRect(list->model()->index(row, column)).center();
    };
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, centre(from));
    QTest::mouseMove(list->viewport(), centre((from + to) / 2));
    QTest::mouseMove(list->viewport(), centre(to));
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, centre(to));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(list, &leave);
}

// The user clicks the check box in column 0 of the row.
inline void clickCheckBox(platform::ListBox* list, int row)
{
    list->scrollTo(list->model()->index(row, 0));
    list->viewport()->grab();
    QStyleOptionViewItem option;
    option.rect = list->visualRect(list->model()->index(row, 0));
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    const QRect box =
        list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
}

// Picks a navigation entry as a click on its row would.
inline void pick(wMain* window, const QString& entry)
{
    const int row = rowOf(window->lst1st, entry);
    if (row < 0) {
        QTest::qFail(qPrintable("no navigation row " + entry), __FILE__, __LINE__);
        return;
    }
    window->lst1st->setListIndex(row);
}

} // namespace MainWindowDriver
