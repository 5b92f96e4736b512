#pragma once

#include "crypto/mSecurity.h"
#include "data/P2Counts.h"
#include "data/Rows.h"
#include "data/TaskOverview.h"
#include "data/TaskRecord.h"
#include "data/UpdateTokenSink.h"
#include "data/VaultRecord.h"
#include "mAttachmentFiles.h"
#include "platform/CalendarStore.h"
#include "platform/ListBoxRow.h"
#include "platform/RecordSet.h"
#include "wMainForm.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QMainWindow>
#include <QMultiHash>
#include <QPalette>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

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
    // A stored flag of 1 sets a style, 0 clears it; any other value leaves it alone.
    static std::optional<bool> fStoredFlag(const QVariant& flag);
    static bool sameText(const QString& a, const QString& b);
    // Styles a list row's title cell from a record of bold, italic and underline flags.
    static void sApplyRowStyle(platform::ListBox* list, int row, int column,
                               const platform::RecordSet& flags);
    // Each row of the list under the key its tag reads as, so one query serves every row.
    static QMultiHash<qint32, int> fRowsByKey(const platform::ListBox* list);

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
    bool _ActionsExpandedTasksWindow_Action();
    bool _ActionsExpandedVaultWindow_Action();

    // Page routines other windows call. The pages fill these in.
    // Places the file (moved, or copied) in the attachments folder under the disk name with
    // its record, for the item in the Tasks page's editor (source 1) or the Vault page's (any
    // other), both or neither, and adds the side's row. The new record's key, or -1 when
    // nothing was done; `fileCode` then holds the file's result code when the file failed,
    // and `failedFolder` the folder it failed in.
    qint32 sWriteAttachment(const QString& sourcePath, const QString& diskName,
                            const QString& viewName, qint32 source, bool copy, int& fileCode,
                            QString& failedFolder);
    // Write the vault item, or the My Life page, in the editor at once.
    void sWrite_2V();
    void sWrite_2My();
    // The vault save itself; true when the item was stored.
    bool fSaveVaultItem();
    // A save that stopped before it wrote says so on the status line: the insert of an item
    // without a key, else the update of the one with this key.
    void sReportSaveAborted(const QString& key);
    // Writes the number of active tasks beside every entry of the navigation list.
    void sCountTasksList();
    // The deferred set-up after opening, and after another database was chosen.
    void sSetupWindow();
    // Clears the task editor for a new task.
    void sNewTask();
    // Clears the vault editor for a new item; a new journal entry gets its dated title.
    void sNewVault();
    // Refills the heading pop-up from the database; the task's heading key stays. Headings
    // that could not be read leave the rows, with the warning unless quiet: false.
    bool sBuildHeadings(bool quiet = false);
    // Styles every row of the task list from its task's stored flags.
    void sDisplayListHighlights();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TestMainWindow;
    friend class TestTaskPage;
    friend class TestTaskFaults;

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
    void sPrint();
    void sSpeak();
    void sEmail();
    void sDeleteAttachmentRecord();
    void sDeleteDocumentandAttachmentRecord();
    // Edit > "Copy File Path to Clipboard": the path of the page's attachment, as its record
    // holds it.
    void sCopyAttachmentPath();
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
    // Rebuilds the navigation list with its counts and the ongoing list; false when a read
    // failed, which is told unless quiet.
    bool sRefreshWindow(bool quiet = false);
    // False when a read failed: the page is left as it was, the failure told only when asked.
    bool sRefreshVWindow(bool tellFailure = true);
    void sRefreshMyWindow();
    void sFillPagesOnceReadable();
    void sCountVaultItemsList();
    void sClearMyScreen();
    void sEncrypt();
    void sDecrypt();

    bool isCalendarRowSelected() const;
    // A task-list row whose tag begins with "iCal" shows a calendar event.
    static bool isCalendarTag(const QVariant& tag);

    // The task page.
    static qint32 fCountTasks(const P2Counts& counts, const QString& entry);
    void sWriteTaskCounts(const P2Counts& counts);
    // Lists the entry's tasks; a pick also clears the editor for a task typed next under the
    // entry. False when a read failed (told): the page and the entry picked stay as they were.
    bool sHeadingSelected(const QString& entry, bool clearEditor = true);
    bool sSelectShownEntry();
    void sClearScreen();
    void sRebuildPopups();
    void sShowHeadingKey();
    // Loads the task into the editor; false when a read failed (told). A task that could not
    // be read leaves the editor as it was.
    bool sItemSelected(const QString& key);
    bool sShowVaultName();
    void sShowCalendarRow(int row);
    void sApplyDisplayValues(const QString& fontName, const QString& size,
                             const QString& textColour, const QString& backColour);
    void sShowLockState();
    bool sListAttachments();
    void lstItems_Change();
    void lst1st_Change();
    bool lst1st_CellBackgroundPaint(QPainter& g, int row, int column);
    bool lstItems_CellBackgroundPaint(QPainter& g, int row, int column);
    void lstItems_CellAction(int row, int column);
    static void sUndoTick(platform::ListBox* list, int row);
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
    bool sListCalendarEvents(int firstDay, int days, const QString& bullet, const QString& closing,
                             bool todayPlaceholder);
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
    bool sDeleteHeading(qint32 hdrPK);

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
    QString fStyleString(const StyleControls& page) const;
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
    // A list's row tags as they stood before its first drop since its order was last stored.
    struct RowOrder
    {
        const platform::ListBox* list = nullptr;
        QList<QVariant> tags;
    };
    RowOrder m_itemsBeforeDrag;
    RowOrder m_vaultBeforeDrag;
    RowOrder m_myBeforeDrag;
    // lstVItems shows search results, whose order is never stored.
    bool pVItemsSearched = false;
    bool pMyReordered = false;
    QString pMyItemSelected;
    qint32 pMyWrite = 0;
    QString pItemListName;
    bool pIcalEntry = false;
    qint32 pintMaxValue = 2;
    // The set-up found the database held by another program: the pages fill once it is free.
    bool m_pagesAwaitDatabase = false;
    // What a crash left half done waits for a database that could not be read at the set-up:
    // it is put right at the next activation that can read it.
    bool m_stepsAwaitDatabase = false;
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
    // The save itself; true when the task was stored.
    bool fSaveTask();

private:
    void bindTaskSaveEvents();
    void pilTaskSave_ButtonAction();
    void sWrite_1();
    void timWrite_Action();
    void sGetWriteStatus();
    bool fEditorHoldsCalendarRow() const;
    TaskRecord fEditorTask(const QString& information, const QString& title) const;
    bool fInsertTask(TaskRecord task);
    bool fUpdateTask(TaskRecord task);
    std::optional<qint32> fCompletionMark(const QString& key) const;
    QString fStyleString() const;
    void sReselectSavedTask();
    void edtTitle_TextChange();
    void abC2C1_Action();
    void sShowEditMenu(QWidget* field, const QPoint& position);
    bool sTaskRowSelected(platform::ListBox* list, const QString& listName,
                          platform::ListBox* otherList);
    void sPickTaskRow(platform::ListBox* list, int row, const QString& listName,
                      platform::ListBox* otherList);
    void sSelectEditorRow(platform::ListBox* list);
    void sFillOngoingList(const Rows& tasks);
    // The ongoing list's tasks and the navigation counts from one read of the tasks.
    static TaskOverview fOngoingTasksAndCounts();
    void lstOngoing_Change();

    // Attached files: the Files tabs of the Tasks and Vault pages
    friend class TestAttachments;

public:
    // Fills an owner's attachment list from its records (source 1 a task, 0 a vault item),
    // each row marked by whether its file is there. False when the records could not be read:
    // the failure is told and the list kept as it was.
    bool sFillAttachmentList(platform::ListBox* list, qint32 ownerKey, qint32 source);
    static void sShowAttachmentList(platform::ListBox* list, const Rows& files);

private:
    // One page's attachment controls: the Tasks page's (source 1) or the Vault page's (0).
    struct AttachmentSide
    {
        qint32 source;
        platform::ListBox* list;
        QLineEdit* ownerKey;
        QTextEdit* pathField;
        QString* dropAction;
        QString noItemMessage;
        QString movedOutMessage;
    };
    AttachmentSide attachmentSide(qint32 source);
    // The side of the page shown, or none on the My Life page.
    std::optional<AttachmentSide> currentAttachmentSide();
    void bindAttachmentEvents();
    bool fReadyToAttach(const AttachmentSide& side);
    void sAttachByButton(const AttachmentSide& side);
    void sAttachDropped(const AttachmentSide& side, const QStringList& paths);
    enum class Placement
    {
        Placed,
        NotPlaced,
        // The database refused the record (told): it refuses the next one too.
        Refused
    };
    Placement fPlaceAttachment(const AttachmentSide& side, const QString& sourcePath, bool copy,
                               bool vaultDrop);
    // Names, in one message, the dropped files a refusal of the database left out.
    static void sTellNotAttached(const QStringList& paths);
    void sAttachmentSelected(const AttachmentSide& side);
    // The file URL the record of the row holds now, which the row takes on. A record that
    // could not be read is told; one that is gone is told, and the list read again.
    mAttachmentFiles::Stored fRowRecordUrl(const AttachmentSide& side, int row, QString& url);
    // Tells that the records are gone, and reads the list again.
    void sAttachmentsGone(const AttachmentSide& side, const QList<qint32>& keys,
                          const QStringList& viewNames);
    void sOpenAttachment(const AttachmentSide& side);
    void sCopyOut(const AttachmentSide& side);
    // Deletes the row's record, and with it its file when asked (both or neither).
    void sDeleteSelectedRecord(const AttachmentSide& side, int row, bool withFile);
    bool lstAttach_CellBackgroundPaint(QPainter& g, int row);
    // Points the records whose files lay in the folder most of them name to the attachments
    // folder set now.
    void pbUpdate_Action();
    // The folder most records' files lie in; empty without records, no value when the
    // records could not be read.
    std::optional<QString> fAttachmentsFolderInUse();
    // Rewrites every record's folder URL from the old base to the new one.
    void sRelocateAttachments(const QString& oldBase, const QString& newBase);

    // The quick search
    friend class TestQuickSearch;
    void bindSearchEvents();
    void edtSearch_TextChange();
    void sSearchTasks(const QString& text);
    void sSearchVault(const QString& text);

    // Statistics charts, printing, speaking and mailing
    friend class TestItemTools;
    void bindItemToolEvents();
    void sDrawCharts();
    void sChartRedraw(qint32 which);
    void sRenderChart(qint32 which);
    platform::Canvas* chartCanvas(qint32 which) const;
    void timAnimation_Action(platform::Timer* timer, QSlider* counter);
    // The title and text of the current page's editors, as plain text.
    std::pair<QString, QString> fCurrentItem() const;
    void lstOngoing_CellAction(int row, int column);
    // Routines the three pages share, each given the controls of its page.
    static int fRowTagged(const platform::ListBox* list, const QString& key);
    // True when a row carries the text as its tag.
    static bool sSelectRowTagged(platform::PopupMenu* popup, const QString& text);
    // Selects the row tagged with the value, or none when no row carries it.
    static void sShowTagged(platform::PopupMenu* popup, const QString& value);
    // Whether a row of the fetched table has the key in its first field.
    static bool fKeyListed(const Rows& rows, const QString& key);
    bool sPaintListRow(QPainter& g, int row, bool headerRow) const;
    static platform::ListBoxRow fNamedRow(const QString& storedName);
    static QString fEntryName(const platform::ListBox* list, int row);
    static void sWriteCounts(platform::ListBox* list, const QStringList& headers,
                             const std::function<qint32(const QString&)>& count);
    static void sFillItemList(platform::ListBox* list, int titleColumn, const Rows& rows,
                              const QString& titleField, const QString& keyField,
                              bool withHighlights = false,
                              const std::function<void(platform::ListBoxRow&)>& look = {});
    static RowOrder fRowOrder(const platform::ListBox* list);
    static void sStoreRowOrder(platform::ListBox* list, const RowOrder& beforeDrag,
                               const std::function<qint32(const QList<qint32>&)>& write);
    void sShowLockState(QTextEdit* text, platform::Canvas* lock);
    void sApplyStyleText(const StyleControls& page, const QString& metadata);
    void sConfirmSave(PillButton* button, platform::Timer* timer, void (wMain::*save)());
    void sCancelSave(PillButton* button, platform::Timer* timer);
    qint32 fWriteMode(const QLineEdit* keyField);
    // Reports what became of an update on the status line; true when it was accepted.
    bool fReportUpdate(qint32 result, qint32 key, const QString& accepted);
    // Whether a new item may take its title: the look-up of the title read and found none.
    // A title found is refused with the warning given; a look-up that could not read has
    // told why.
    static bool fTitleFree(const Rows& sameTitle, const QString& takenWarning);
    static void sCopyToClipboard(const QLineEdit* title, const QTextEdit* text);
    bool fIsSelectedEntry(const platform::ListBox* list, Rows (*fetchByName)(const QString&),
                          qint32 key, const QString& notDone) const;

    // The Vault page: categories, vault items and the vault editor
    friend class TestVaultPage;
    void bindVaultEvents();
    bool sCategorySelected(const QString& category);
    bool fListVItems(const QString& category, QString& categoryKey);
    void sClearVEditorFor(const QString& category, const QString& categoryKey);
    void sSortJournals();
    void sRebuildVPopups();
    void sDisplayVListHighlights();
    void sApplyVListHighlights(platform::RecordSet flags);
    static qint32 fCountVaultItems(const P2Counts& counts, const QString& category);
    void lst2nd_Change();
    void popupCATEGORY_Change();
    bool lst2nd_CellBackgroundPaint(QPainter& g, int row, int column);
    void lstVItems_Change();
    void lstVDummy_Change();
    void sVaultRowSelected(platform::ListBox* list, bool linked);
    bool sVItemSelected(const QString& key);
    void sClearVScreen();
    void avVItems_AddButtonPressed();
    void edtVTitle_TextChange();
    void abC2C2_Action();
    void pilExpand_ButtonAction();
    // The row of "HEADINGS" in lst2nd: the system categories come before it.
    int pVHeadingsRow = 2;
    void bindVaultEditorEvents();

    // Saving the vault item
    friend class TestVaultSave;
    friend class TestVaultFaults;
    void bindVaultSaveEvents();
    void pilVaultSave_ButtonAction();
    void sWrite_1V();
    void timWriteV_Action();
    void sGetVWriteStatus();
    VaultRecord fEditorVaultItem(const QString& style, const QString& information,
                                 const QString& title) const;
    bool fInsertVaultItem(const QString& date, const QString& style, const QString& information,
                          const QString& title);
    bool fUpdateVaultItem(const QString& date, const QString& style, const QString& information,
                          const QString& title);
    void sReselectSavedVItem();
    // The editor's category is gone: the user picks another.
    void sForgetVCategory();
    void sRefuseGoneVCategory();

    // Removing vault items and categories, and the vault items' order
    void bindVaultToolEvents();
    void adCats_AddButtonPressed();
    void adCats_RemoveButtonPressed();
    void sDeleteCategory(qint32 catPK);
    void avVItems_RemoveButtonPressed();
    bool sDeleteVItem();
    bool lstVItems_DragReorderRows(int newPosition, int parentRow);
    void lstVItems_MouseExit();
    void sWriteVRowReorder();

    // The My Life page
    friend class TestMyLifePage;
    friend class TestOrderFaults;
    void bindMyLifeEvents();
    void lstMy_Change();
    // False when the page could not be read (told): the editor was left as it was.
    bool sMyItemSelected(const QString& title);
    void sGetMyWriteStatus();
    // The My Life save itself; true when the page was stored.
    bool fSaveMyPage();
    void pilWriteMy_ButtonAction();
    void sWrite_1My();
    void timWriteMy_Action();
    bool lstMy_DragReorderRows(int newPosition, int parentRow);
    void lstMy_MouseExit();
    void sWriteMyRowReorder();
    bool lstMy_CellBackgroundPaint(QPainter& g, int row, int column);
    void edtMyTitle_TextChange();
    void abC2C3_Action();
    // Encryption: the editors' items and the drop areas
    friend class TestItemEncryption;
    ItemPage taskItemPage();
    ItemPage vaultItemPage();
    ItemPage myItemPage();
    void bindEncryptionEvents();
    void canEncDrop1_DropObject(const QStringList& files);
    void canEncDrop2_DropObject(const QStringList& files);
};
