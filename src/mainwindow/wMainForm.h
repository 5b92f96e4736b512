/*
 * Holds the pointers to the main window's controls, which the page and tool code then uses
 * directly. The controls must be created before events are bound: the pointers start null, and
 * binding connects to them and writes through some. Stacking follows creation order, so moving a
 * control to another place in the sequence changes what it covers. Some controls carry state as
 * well as showing it: a loaded page's key sits in a line edit, and a chart's growth in a slider's
 * value.
 */
#pragma once

#include <QString>

// Declarations are enough here because the class holds only pointers; a source file that calls
// into a control includes that control's own header.
class ActionBar;
class AutoButton;
class PillButton;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QLocalSocket;
class QMainWindow;
class QPushButton;
class QSlider;
class QTextEdit;
class QWidget;
class tbMain;

namespace platform {
class Canvas;
class Form;
class Label;
class ListBox;
class PopupMenu;
class RadioGroup;
class RoundedBox;
class TabPanel;
class Timer;
} // namespace platform

// The main window's 125 controls, in creation order: later controls lie above earlier ones.
// Positions are window-relative at the designed 936 x 538 (also inside containers).
class wMainForm
{
public:
    // Builds every control: the toolbar above the window's content, the rest on a content
    // area that becomes the window's central widget.
    void CreateControls(QMainWindow* window);
    // The column widths of an attachment list in its font: Status shows "*Unavailable*"
    // whole, Name and Creation Date share what is left, the key column stays hidden.
    static QString fAttachmentColumnWidths(const platform::ListBox* list);

    platform::Form* form = nullptr;

    tbMain* tbMain1 = nullptr;
    QGroupBox* grpHidden = nullptr;
    platform::Timer* timWrite = nullptr;
    QLineEdit* edtPK = nullptr;
    QLineEdit* edtType = nullptr;
    QLineEdit* edtUrgency = nullptr;
    QLineEdit* edtHeadingPK = nullptr;
    QLineEdit* edtDateInserted = nullptr;
    QLineEdit* edtDateUpdated = nullptr;
    QLineEdit* edtEncrypted = nullptr;
    QLineEdit* edtActive = nullptr;
    QLineEdit* edtUser = nullptr;
    QLineEdit* edtMetaData = nullptr;
    QLineEdit* edtPriority = nullptr;
    QLineEdit* edtVCategoryPK = nullptr;
    QLineEdit* edtVPK = nullptr;
    QLineEdit* edtVEncrypted = nullptr;
    QLineEdit* edtVUser = nullptr;
    QLineEdit* edtVDateInserted = nullptr;
    QLineEdit* edtVDateUpdated = nullptr;
    QLineEdit* edtVMetaData = nullptr;
    // Each tick adds 40 to slideAnimate0, and the tick that finds it at its maximum turns the
    // timer off.
    platform::Timer* timAnimation0 = nullptr;
    // Counter for chart 0's growth; a change of value redraws the chart. QSlider clamps to its
    // maximum, so the equality test that ends the run is always met: with a maximum of 100 it
    // would go 0, 40, 80, 100, then stop.
    QSlider* slideAnimate0 = nullptr;
    platform::Timer* timAnimation1 = nullptr;
    QSlider* slideAnimate1 = nullptr;
    platform::Timer* timCheckUpdates = nullptr;
    platform::Timer* timWriteV = nullptr;
    QLocalSocket* IPCLauncher = nullptr;
    QCheckBox* chkKeepHeaders = nullptr;
    QTextEdit* edtPrint = nullptr;
    QCheckBox* chkKeepVHeaders = nullptr;
    // Key of the loaded My Life page, which decides whether a save may update. Refreshing the list
    // clears it, while the editor keeps its text. If another page can't be read, the row tagged
    // with this key is picked again.
    QLineEdit* edtMyPK = nullptr;
    QLineEdit* edtMyDateUpdated = nullptr;
    // Runs out the Save button's confirmation: its tick cancels the pending save, so a later click
    // has to start again.
    platform::Timer* timWriteMy = nullptr;
    platform::Timer* timStart = nullptr;
    QLineEdit* edt_VauPK = nullptr;
    platform::Canvas* canLock = nullptr;
    platform::Canvas* canLockV = nullptr;
    platform::Canvas* canLockMy = nullptr;
    platform::PopupMenu* popupPRIORITY = nullptr;
    QTextEdit* txtPath = nullptr;
    QTextEdit* txtPathTask = nullptr;
    QPushButton* pbUpdate = nullptr;
    platform::RoundedBox* rr4 = nullptr;
    QLineEdit* edtSearch = nullptr;
    platform::Canvas* canSearch = nullptr;
    platform::Canvas* canLockMaster = nullptr;
    platform::ListBox* lstVDummy = nullptr;
    platform::Label* sttInfo = nullptr;
    platform::RoundedBox* recChart0 = nullptr;
    // Drawn on only while the charts window is closed; its size sets the size of the rendered
    // picture.
    platform::Canvas* canChart0 = nullptr;
    platform::RoundedBox* recChart1 = nullptr;
    platform::Canvas* canChart1 = nullptr;
    platform::Canvas* canCorvane = nullptr;
    // The page number selects the editors that print, speak and mail read: 0 edtTitle and edtItem,
    // 1 edtVTitle and edtVItem, 2 edtMyTitle and edtMyDescription. Any other value gives empty
    // text, and those tools do nothing.
    platform::TabPanel* tp1 = nullptr;
    platform::ListBox* lst1st = nullptr;
    platform::RoundedBox* rrMy2 = nullptr;
    // While this is empty pilWriteMy is disabled, and the save itself also refuses an empty title.
    QLineEdit* edtMyTitle = nullptr;
    // A page with no text is shown as "...".
    QTextEdit* edtMyDescription = nullptr;
    AutoButton* abC2C3 = nullptr;
    ActionBar* adMain = nullptr;
    ActionBar* adCats = nullptr;
    ActionBar* avVItems = nullptr;
    // Column 0 holds the title a page is loaded by, the row tag its key; a row with an empty tag
    // is ignored. A dragged order is stored once the pointer leaves the list.
    platform::ListBox* lstMy = nullptr;
    platform::RoundedBox* rrMy = nullptr;
    // Picture matched to the page's title; an empty title clears it.
    platform::Canvas* canMyImages = nullptr;
    ActionBar* abItems = nullptr;
    PillButton* pilWriteMy = nullptr;
    platform::ListBox* lstVItems = nullptr;
    platform::ListBox* lst2nd = nullptr;
    QCheckBox* chk_vausticky = nullptr;
    platform::Label* stt_VauName = nullptr;
    platform::Label* sttTodoContact = nullptr;
    platform::Label* lblV1 = nullptr;
    platform::Label* lblFCRM = nullptr;
    platform::Label* lblFCRMV = nullptr;
    platform::Label* sttVaultContact = nullptr;
    platform::TabPanel* tpV = nullptr;
    platform::PopupMenu* popupCATEGORY = nullptr;
    platform::PopupMenu* popupFONTNAMEV = nullptr;
    platform::PopupMenu* popupFONTSIZEV = nullptr;
    platform::Canvas* ColourBV = nullptr;
    platform::Canvas* ColourFV = nullptr;
    QCheckBox* chk_BoldV = nullptr;
    QCheckBox* chk_UnderlineV = nullptr;
    QCheckBox* chk_ItalicV = nullptr;
    // Text beginning "***" counts as encrypted and is not spoken.
    QTextEdit* edtVItem = nullptr;
    QLineEdit* edtVTitle = nullptr;
    AutoButton* abC2C2 = nullptr;
    PillButton* pilAttach = nullptr;
    platform::RadioGroup* rbDropAction = nullptr; // members 0 "Copy" and 1 "Move"
    platform::ListBox* lstVAttach = nullptr;
    PillButton* pilCopyOut = nullptr;
    platform::ListBox* lstItems = nullptr;
    platform::ListBox* lstOngoing = nullptr;
    platform::TabPanel* tpT = nullptr;
    platform::ListBox* lstAttach = nullptr;
    QLineEdit* edtTitle = nullptr;
    QTextEdit* edtItem = nullptr;
    AutoButton* abC2C1 = nullptr;
    PillButton* pilCopyOutTask = nullptr;
    PillButton* pilAttachTask = nullptr;
    platform::RadioGroup* rbDropActionTask = nullptr; // members 0 "Copy" and 1 "Move"
    platform::Canvas* ColourB = nullptr;
    platform::Canvas* ColourF = nullptr;
    platform::PopupMenu* popupFONTNAME = nullptr;
    platform::PopupMenu* popupFONTSIZE = nullptr;
    QCheckBox* chk_Bold = nullptr;
    platform::PopupMenu* popupURGENCY = nullptr;
    platform::PopupMenu* popupTYPE = nullptr;
    platform::PopupMenu* popupHEADING = nullptr;
    QCheckBox* chk_Underline = nullptr;
    QCheckBox* chk_Italic = nullptr;
    PillButton* pilExpand = nullptr;
    PillButton* pilVaultSave = nullptr;
    PillButton* pilTaskSave = nullptr;
    PillButton* pilExpandTask = nullptr;
    PillButton* pilVAV = nullptr;
    platform::Label* lblBullets = nullptr;
    platform::Canvas* canEncDrop1 = nullptr;
    QCheckBox* chk_tdosticky = nullptr;
    platform::Canvas* canEncDrop2 = nullptr;
    platform::RoundedBox* Rectangle1 = nullptr;

private:
    void _CreateControls0(); // 1 to 30
    void _CreateControls1(); // 31 to 60
    void _CreateControls2(); // 61 to 90
    void _CreateControls3(); // 91 to 120
    void _CreateControls4(); // 121 to 125

    // The creation steps take no arguments, so they reach the window and its content area through
    // these two members.
    QMainWindow* m_window = nullptr;
    QWidget* m_content = nullptr;
};
