#pragma once

#include "data/UpdateTokenSink.h"
#include "wMainForm.h"

#include <QColor>
#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QString>

class QAction;
class QPainter;

// The organiser's one main window: the Tasks, Vault and My Life pages, the hidden record
// fields of the items in the editors, the toolbar and the menu commands. Closing it ends
// the program.
class wMain : public QMainWindow, public wMainForm, public UpdateTokenSink
{
    Q_OBJECT

public:
    // The program's one main window, created and opened on first use.
    static wMain* instance();

    void Show();

    void setUpdGUID(const QString& token) override { pUpdGUID = token; }
    void setVUpdGuid(const QString& token) override { pVUpdGuid = token; }
    void setMyUpdGUID(const QString& token) override { pMyUpdGUID = token; }

    qint32 pContactPK = 0;
    QImage picChart;  // "Task Headings", drawn by the charts
    QImage picChart2; // "Vault Headings"
    QString pUpdGUID;
    qint32 pVContactPK = 0;
    QString pVUpdGuid;
    QString pMyUpdGUID;
    QString pContactNameDefault = QStringLiteral("None");

    // Menu commands, bound by their item's name; true when the command was handled.
    bool _DatabaseOpenCreateLocalDB_Action();
    bool _FileCheckForUpdates_Action();
    bool _FileNewProperties_Action();
    bool _FileSave_Action();
    bool _HelpAbout_Action();
    bool _HelpVisitOurWebsite_Action();
    bool _OptionsCharts_Action();
    bool _OptionsDigitalVault_Action();
    bool _OptionsEmailtheCurrentItem_Action();
    bool _OptionsLinkItemtoContact_Action();
    bool _OptionsResetDisplayValuestoDefault_Action();
    bool _OptionsSpeaktheCurrentItem_Action();
    bool _OptionsTodoManagement_Action();
    bool _OptionsUpdateDisplayDefaultswithCurrentValues_Action();
    bool _SecurityDecrypt_Action();
    bool _SecurityEncrypt_Action();
    bool _QMBPreferences_Action();
    bool _OptionsQuickItemEntry_Action();
    bool _HelpSupport_Action();
    bool _EditDeleteAttachmentRecord_Action();
    bool _OptionsMy_Action();
    bool _EditCopyFilePathtoClipboard_Action();
    bool _UtilitiesViewWindowSettings_Action();
    bool _EditDeleteDocumentandAttachmentRecord_Action();
    bool _HelpTwittercorvanelabs_Action();
    bool _HelpOnlineManual_Action();
    bool _OptionsFullScreenToggle_Action();
    bool _OptionsLinkTasktoVaultItem_Action();
    bool _UtilitiesExportVaultItemsforKessowin_Action();

    // Page routines other windows call. The pages fill these in.
    void sWrite_2() {}
    void sWrite_2V() {}
    void sWriteAttachment(const QString&, const QString&, const QString&, qint32) {}
    void sWrite_2My() {}
    // Writes the number of active tasks beside every entry of the navigation list.
    void sCountTasksList();
    // The deferred set-up after opening, and after another database was chosen.
    void sSetupWindow();
    // Clears the task editor for a new task.
    void sNewTask();
    void sNewVault() {}
    // Refills the heading pop-up from the database; the task's heading key stays.
    void sBuildHeadings();
    // Styles every row of the task list from its task's stored flags.
    void sDisplayListHighlights();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TestMainWindow;
    friend class TestTaskPage;

    wMain();
    void Layout();
    void placeOnMainScreen();
    void bindControlEvents();
    void switchPagesOnKeys(QWidget* textControl);
    void AddMenuHandlers();
    void Event_Activate();
    void Event_Close();
    void Event_Open();
    void sGetWindowPosition();
    void sKeyDown();
    // The lists' arrow keys without Shift turn the editor beside them to its other tab.
    void flipOnArrow(platform::TabPanel* editor, const QString& key);

    void tbMain1_Action(QAction* item);
    void timCheckUpdates_Action();
    void timStart_Action();
    bool canLockMaster_KeyDown(const QString& key);
    void tp1_Change();
    bool tp1_KeyDown(const QString& key);

    // Routines of the pages, the item tools and encryption that the frame calls.
    void sSetupDisplayDefaults() {}
    void sSetupVDisplayDefaults() {}
    void sRefreshWindow();
    void sRefreshVWindow();
    void sRefreshMyWindow() {}
    void sCountVaultItemsList() {}
    void sClearMyScreen() {}
    void sUpdateDisplayDefaults() {}
    void sUpdateVDisplayDefaults() {}
    void sResetDisplayDefaults(bool) {}
    void sResetVDisplayDefaults() {}
    void sPrint() {}
    void sSpeak() {}
    void sDeleteAttachmentRecord(qint32) {}
    void sDeleteDocumentandAttachmentRecord(qint32) {}
    void sEncrypt() {}
    void sDecrypt() {}

    bool isCalendarRowSelected() const;
    // A task-list row whose tag begins with "iCal" shows a calendar event.
    static bool isCalendarTag(const QVariant& tag);

    // The task page.
    qint32 fCountTasks(const QString& entry);
    void sHeadingSelected(const QString& entry);
    void sClearScreen();
    void sRebuildPopups();
    void sItemSelected(const QString& key);
    void sShowCalendarRow(int row);
    void sApplyDisplayValues(const QString& fontName, const QString& size,
                             const QString& textColour, const QString& backColour);
    void sShowLockState();
    void sListAttachments();
    void lstItems_Change();
    void lst1st_Change();
    bool lst1st_CellBackgroundPaint(QPainter& g, int row, int column);
    bool lstItems_CellBackgroundPaint(QPainter& g, int row, int column);
    void lstItems_CellAction(int row, int column);
    void popupURGENCY_Open();
    void popupURGENCY_Change();
    void popupTYPE_Open();
    void popupTYPE_Change();
    void popupHEADING_Open();
    void popupHEADING_Change();
    void popupPRIORITY_Open();
    void popupPRIORITY_Change();
    // Routines of the ongoing list and the calendar feeds, filled in when those land.
    void sBuildOngoingList() {}
    bool sTodayFromIcal() { return false; }
    void sTomorrowFromIcal(bool) {}
    void sNextFromIcal() {}

    QString pCategoryString;
    qint32 pCatPK = 0;
    qint32 pHdrPK = 0;
    QString pHeadingString;
    QString pItemSelected;
    QString pVItemSelected;
    qint32 pVWrite = 0;
    QString pWindowName = QStringLiteral("Main");
    qint32 pWrite = 0;
    qint32 pAttachPK = 0;
    qint32 pItemRowNum = 0;
    bool pItemReordered = false;
    bool pVaultReordered = false;
    bool pMyReordered = false;
    QString pMyItemSelected;
    qint32 pMyWrite = 0;
    QString pItemListName;
    bool pIcalEntry = false;
    qint32 pintMaxValue = 2;
    QString pDropAction = QStringLiteral("MOVE");
    QString pVauNameDefault = QStringLiteral("None");
    QString pDropActionTask;
    QString pTaskListSelectedItemName;
    bool pVaultItemLinked = false;
    QColor pListLineBoldColour = QColor(0xB3, 0xB3, 0xB3);
    qint32 pCurrentListLine = 0;
    QString pVCatName;

    QList<QWidget*> m_textKeyControls;

    static QPointer<wMain> s_instance;
};
