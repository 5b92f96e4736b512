/*
 * Opens one of the program's secondary windows by a test's name for it and hands its widget back.
 * A chain of name checks picks the route: a menu command, the registered item dialogs, the class's
 * own instance, or a file handed over as if dropped. The widget is then looked up, either as that
 * instance or as a child of the main window, so the route has to run before the lookup. Looking
 * for a child gives null when no window of that type was opened.
 */
#pragma once

#include "core/mMenu.h"
#include "core/wAbout.h"
#include "core/wAutoUpdate.h"
#include "crypto/mFileHandOver.h"
#include "crypto/wDecryptSheet.h"
#include "crypto/wEncryptSheet.h"
#include "dialogs/ExpandedView.h"
#include "dialogs/wExportVault.h"
#include "dialogs/wFennar.h"
#include "dialogs/wNewCategory.h"
#include "dialogs/wNewHeading.h"
#include "dialogs/wQuickEntry.h"
#include "dialogs/wSelectVaultItem.h"
#include "itemtools/wCharts.h"
#include "mainwindow/ItemDialogs.h"
#include "mainwindow/wMain.h"
#include "settingswindows/wGeneralSettings.h"
#include "settingswindows/wSQLiteDB.h"
#include "settingswindows/wViewWinSettings.h"

#include <QDir>
#include <QFile>

// The organiser's windows other than the main one, opened as the user opens them, by the
// names the window tests' tables give them.
namespace OrganiserWindows {

// Returns the pointer it was given, so a branch can show a window and return it in one expression.
// The pointer is used at once and must not be null.
inline QWidget* shown(QWidget* dialog)
{
    dialog->show();
    return dialog;
}

// The window of that name, opened from the main window; the file windows are given a new
// file of their kind in the folder. Null when it did not open.
inline QWidget* open(const QString& name, wMain* window, const QString& folder)
{
    if (name == "Charts") {
        mMenu::instance()->dispatch("OptionsCharts");
        return wCharts::instance();
    }
    if (name == "Expanded Task View" || name == "Expanded Vault View") {
        if (name == "Expanded Task View")
            ItemDialogs::registered()->showExpandTask();
        else
            ItemDialogs::registered()->showExpandVault();
        // Earlier expanded views may still be children of the main window, so the last one found
        // is taken as the one just opened.
        const auto views = window->findChildren<ExpandedView*>();
        return views.isEmpty() ? nullptr : views.last();
    }
    if (name == "Quick Entry") {
        ItemDialogs::registered()->showQuickEntry();
        return wQuickEntry::instance();
    }
    if (name == "New Heading")
        return shown(wNewHeading::instance());
    if (name == "New Category")
        return shown(wNewCategory::instance());
    if (name == "link picker")
        return shown(wSelectVaultItem::instance());
    if (name == "contact picker")
        return shown(wFennar::instance());
    if (name == "Encrypt Todo Item") {
        mMenu::instance()->dispatch("SecurityEncrypt");
        return window->findChild<wEncryptSheet*>();
    }
    if (name == "file encryption" || name == "file decryption") {
        const QString file =
            QDir(folder).filePath(name == "file encryption" ? "a.txt" : "a.q73Enc");
        // The temporary QFile creates the file empty and closes it at the end of the statement, so
        // it exists, closed, when its path is handed over.
        QFile(file).open(QIODevice::WriteOnly);
        mFileHandOver::sHandOverDropped({file}, window);
        if (name == "file encryption")
            return window->findChild<wEncryptSheet*>();
        return window->findChild<wDecryptSheet*>();
    }
    if (name == "About")
        return wAbout::instance();
    if (name == "update window")
        return wAutoUpdate::instance();
    if (name == "Preferences") {
        mMenu::instance()->dispatch("QMBPreferences");
        return window->findChild<wGeneralSettings*>();
    }
    if (name == "database sheet") {
        mMenu::instance()->dispatch("DatabaseOpenCreateLocalDB");
        return window->findChild<wSQLiteDB*>();
    }
    if (name == "window settings") {
        mMenu::instance()->dispatch("UtilitiesViewWindowSettings");
        return wViewWinSettings::instance();
    }
    // Reached for the vault export and for any other name not matched above.
    mMenu::instance()->dispatch("UtilitiesExportVaultItemsforKessowin");
    return wExportVault::instance();
}

} // namespace OrganiserWindows
