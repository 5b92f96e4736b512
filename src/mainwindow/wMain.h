#pragma once

#include "crypto/mSecurity.h"
#include "data/UpdateTokenSink.h"
#include "platform/CalendarStore.h"
#include "wMainForm.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QMainWindow>
#include <QPalette>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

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

    // The window compares names and tags ignoring letter case.
    static bool sameText(const QString& a, const QString& b);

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
    void sRefreshWindow();
    void sRefreshVWindow();
    void sRefreshMyWindow() {}
    void sCountVaultItemsList() {}
    void sClearMyScreen() {}
    void sPrint() {}
    void sSpeak() {}
    void sDeleteAttachmentRecord(qint32) {}
    void sDeleteDocumentandAttachmentRecord(qint32) {}
    void sEncrypt();
    void sDecrypt();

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

    // Calendar rows, ordering, style, display defaults, deleting and links
    friend class TestTaskTools;
    void bindTaskToolEvents();
    bool sTodayFromIcal();
    void sTomorrowFromIcal(bool todayListed);
    void sNextFromIcal();
    bool sListCalendarEvents(int firstDay, int days, const QString& bullet,
                             const QString& closing, bool todayPlaceholder);
    // Tests point the feeds at calendar folders of their own and fix "now".
    std::function<std::unique_ptr<platform::CalendarStore>()> m_newCalendarStore;
    std::function<QDateTime()> m_now;
    std::unique_ptr<platform::CalendarStore> cO;

    void abItems_AddButtonPressed();
    void abItems_RemoveButtonPressed();
    void adMain_AddButtonPressed();
    void adMain_RemoveButtonPressed();
    bool fEditorHoldsSelectedTask() const;
    bool fHeadingIsSelectedEntry(qint32 hdrPK) const;
    void sDeleteItem(const QString& itemTag);
    void sDeleteHeading(qint32 hdrPK);

    // The sort column (1 to 4) by which lstItems' rows were read; 0 while it shows rows of
    // no one kind of list, whose order is then never stored: the quick search sets 0 when it
    // fills the list.
    qint32 pItemsSortColumn = 0;
    bool lstItems_DragReorderRows(int newPosition, int parentRow);
    bool lstOngoing_DragReorderRows(int newPosition, int parentRow);
    void lstItems_MouseExit();
    void lstOngoing_MouseExit();
    void sWriteRowReorder();
    void sWriteOngoingRowReorder();

    // The style controls of one editor, the Tasks page's or the Vault page's.
    struct StyleControls
    {
        QTextEdit* editor;
        QLineEdit* title;
        platform::Canvas* textSwatch;
        platform::Canvas* backSwatch;
        platform::PopupMenu* fontPopup;
        platform::PopupMenu* sizePopup;
        platform::ListBox* list;
        int titleColumn;
    };
    StyleControls taskStyle() const;
    StyleControls vaultStyle() const;
    void bindStyleControls(const StyleControls& page);
    void sApplyDisplayValues(const StyleControls& page, const QString& fontName,
                             const QString& size, const QString& textColour,
                             const QString& backColour);
    void sApplyStoredDisplayDefaults(const StyleControls& page);
    bool fStoreDisplayDefaults(const StyleControls& page);
    void sSetupDisplayDefaults();
    void sSetupVDisplayDefaults();
    void sResetDisplayDefaults(bool showMessage);
    void sResetVDisplayDefaults();
    void sUpdateDisplayDefaults();
    void sUpdateVDisplayDefaults();
    void sFillFontPopup(platform::PopupMenu* popup);
    void sFillSizePopup(platform::PopupMenu* popup);
    void sChooseFont(const StyleControls& page);
    void sChooseSize(const StyleControls& page);
    void sChooseColour(const StyleControls& page, QPalette::ColorRole role);
    void sHighlightSelectedRow(const StyleControls& page, QCheckBox* box);

    void pilExpandTask_ButtonAction();
    void pilVAV_ButtonAction();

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

    // Saving tasks and the ongoing list
    friend class TestTaskSave;

public:
    // Writes the task in the editor at once: inserted when it has no key, else updated.
    void sWrite_2();

private:
    void bindTaskSaveEvents();
    void pilTaskSave_ButtonAction();
    void sWrite_1();
    void timWrite_Action();
    void sGetWriteStatus();
    bool fEditorHoldsCalendarRow() const;
    bool fInsertTask(const QString& style, const QString& information, const QString& title);
    bool fUpdateTask(const QString& style, const QString& information, const QString& title);
    qint32 fCompletionMark(const QString& key) const;
    QString fStyleString() const;
    void sReselectSavedTask();
    void edtTitle_TextChange();
    void abC2C1_Action();
    void sShowEditMenu(QWidget* field, const QPoint& position);
    void sTaskRowSelected(platform::ListBox* list, const QString& listName,
                          platform::ListBox* otherList);
    void sBuildOngoingList();
    void sDisplayOngoingListHighlights();
    void lstOngoing_Change();

    // Encryption: the editors' items and the drop areas
    friend class TestItemEncryption;
    ItemPage taskItemPage();
    ItemPage vaultItemPage();
    ItemPage myItemPage();
    void bindEncryptionEvents();
    void canEncDrop1_DropObject(const QStringList& files);
    void canEncDrop2_DropObject(const QStringList& files);
};
