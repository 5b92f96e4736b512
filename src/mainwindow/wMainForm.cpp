/*
 * Builds the controls of the main window, gives them their fonts, colours and starting state, and
 * places them on a form of 936 by 538. CreateControls makes the content widget and the Form, then
 * runs five numbered steps whose order matters, because later steps put controls on panels and
 * boxes that earlier ones stored in fields. Small factory functions apply shared settings, and
 * form->add takes each placed control with a name, a rectangle and the edges it is locked to. A
 * hidden, disabled group holds record fields, sliders and other controls that the user does not
 * see. The code here connects no signals.
 */
#include "wMainForm.h"

#include "controls/ActionBar.h"
#include "controls/AutoButton.h"
#include "controls/PillButton.h"
#include "core/Pictures.h"
#include "core/mProgramInfo.h"
#include "platform/Canvas.h"
#include "platform/Fonts.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/PopupMenu.h"
#include "platform/RadioGroup.h"
#include "platform/RoundedBox.h"
#include "platform/SpellingHighlighter.h"
#include "platform/TabPanel.h"
#include "platform/Timer.h"
#include "platform/TypingLimit.h"
#include "tbMain.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocalSocket>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTextEdit>

using platform::Form;
using platform::Fonts::font;

namespace {

// One-letter names for the edge flags, so that a placement stays readable. They are combined with
// |, as in L | T | B for a list that is tied to the left, top and bottom edges but not to the
// right one.
const Form::Locks L = Form::LockLeft;
const Form::Locks T = Form::LockTop;
const Form::Locks R = Form::LockRight;
const Form::Locks B = Form::LockBottom;

const QColor kText333(0x33, 0x33, 0x33);

QFont systemFont()
{
    return font(QStringLiteral("System"));
}

QFont smallSystem(bool italic = false)
{
    return font(QStringLiteral("SmallSystem"), 0, false, italic);
}

QFont verdana(int points, bool bold = false)
{
    return font(QStringLiteral("Verdana"), points, bold);
}

// Changes a copy of the control's palette and sets it back, so the other colour roles stay as they
// were. Without a colour group, setColor applies to the active, inactive and disabled states
// alike, so the text does not turn grey when the control is disabled. A call that passes only a
// text colour also makes the background white.
void setColours(QWidget* control, const QColor& text, const QColor& back = Qt::white)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Base, back);
    control->setPalette(palette);
}

// A maxLength of 0 means that no typing limit is installed. The search box passes 20 and the title
// fields pass 50; the record fields rely on the default.
QLineEdit* newTextField(QWidget* parent, const QFont& textFont, int maxLength = 0)
{
    auto* field = new QLineEdit(parent);
    field->setFont(textFont);
    if (maxLength > 0)
        platform::TypingLimit::set(field, maxLength);
    return field;
}

// A record field of the hidden group: read-only to the user, written by code.
QLineEdit* newRecordField(QWidget* parent, const QColor& text = Qt::black)
{
    QLineEdit* field = newTextField(parent, systemFont());
    field->setReadOnly(true);
    setColours(field, text);
    return field;
}

// With styled false, pasted or dropped text arrives without its formatting; code can still set
// formatted text. Only edtPrint asks for styled text. The horizontal bar can stay off because
// QTextEdit wraps lines at its own width by default.
QTextEdit* newTextArea(QWidget* parent, const QFont& textFont, bool styled)
{
    auto* area = new QTextEdit(parent);
    area->setFont(textFont);
    area->setAcceptRichText(styled);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return area;
}

platform::Label* newLabel(QWidget* parent, const QString& text, const QFont& textFont,
                          const QColor& colour)
{
    auto* label = new platform::Label(text, parent);
    label->setFont(textFont);
    label->setTextColour(colour);
    return label;
}

// The starting state is set while the box is still new, so no handler can be connected yet and
// none runs for it.
QCheckBox* newCheckBox(QWidget* parent, const QString& caption, bool checked, const QFont& textFont)
{
    auto* box = new QCheckBox(caption, parent);
    box->setChecked(checked);
    box->setFont(textFont);
    return box;
}

// Lists start without a heading row, and callers that want one switch it on afterwards. The font
// is set here, before any caller asks the list for a column width that has to fit a text. Passing
// an empty widths string is fine only if the caller sets the real widths next, as the attachment
// lists do.
platform::ListBox* newListBox(QWidget* parent, int columns, const QString& widths,
                              const QFont& textFont, int rowHeight, bool dragReorder)
{
    auto* list = new platform::ListBox(columns, parent);
    list->setColumnWidths(widths);
    list->setFont(textFont);
    list->setDefaultRowHeight(rowHeight);
    list->setHasHeading(false);
    list->setDragReorderRows(dragReorder);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return list;
}

platform::PopupMenu* newPopup(QWidget* parent)
{
    auto* popup = new platform::PopupMenu(parent);
    popup->setFont(systemFont());
    return popup;
}

// The backdrop is optional: a null pointer, whether from the default or from a picture function,
// gives a canvas without one.
platform::Canvas* newCanvas(QWidget* parent, const QImage* backdrop = nullptr)
{
    auto* canvas = new platform::Canvas(parent);
    if (backdrop)
        canvas->setBackdrop(*backdrop);
    return canvas;
}

platform::RoundedBox* newRoundedBox(QWidget* parent)
{
    auto* box = new platform::RoundedBox(parent);
    box->setCornerSize(16, 16);
    box->setBorder(QColor(0xCC, 0xCC, 0xCC), 1);
    box->setFillColour(Qt::white);
    return box;
}

// The framework's plain rectangle: square corners, a black border of 2 pixels.
platform::RoundedBox* newRectangle(QWidget* parent)
{
    auto* box = new platform::RoundedBox(parent);
    box->setCornerSize(0, 0);
    box->setBorder(Qt::black, 2);
    box->setFillColour(Qt::white);
    return box;
}

// The add and remove buttons under a list.
ActionBar* newActionBar(QWidget* parent, const QString& help)
{
    auto* bar = new ActionBar(parent);
    bar->hasAddButton = true;
    bar->hasRemovebutton = true;
    bar->hasActionMenu = false;
    bar->hasResizeThumb = false;
    bar->minimumWidth = 80;
    bar->setToolTip(help);
    return bar;
}

// Help may be left out, as for pilCopyOutTask; the tooltip is then empty and Qt shows none.
PillButton* newPill(QWidget* parent, const QString& caption, const QString& help = QString())
{
    auto* pill = new PillButton(parent);
    pill->setCaption(caption);
    pill->setHasMenu(false);
    pill->setToolTip(help);
    return pill;
}

// The picture is checked for null before use, so without it the button still appears, with its
// tooltip but no icon.
AutoButton* newCopyButton(QWidget* parent)
{
    auto* button = new AutoButton(parent);
    if (const QImage* icon = Pictures::ico_clipboard())
        button->setBackdrop(*icon);
    button->setToolTip(QStringLiteral("Copy to Clipboard"));
    return button;
}

QSlider* newAnimationSlider(QWidget* parent)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    // The range must come before the value. A new QSlider runs from 0 to 99, so setting 1000 first
    // would be cut down to 99 and the slider would start near the bottom of its range instead of
    // at the top.
    slider->setRange(0, 1000);
    slider->setValue(1000);
    slider->setSingleStep(1);
    slider->setPageStep(20);
    slider->setTracking(true);
    slider->setTickPosition(QSlider::NoTicks);
    // Disabling only keeps the user from moving the slider; code can still set its value, and
    // valueChanged is still emitted.
    slider->setEnabled(false);
    return slider;
}

// Returns the same pointer with its own type, as disabled and tip do, so these calls can be nested
// inside form->add and the result still fits the typed field. In Qt a child that was hidden
// explicitly stays hidden when its parent is shown, so it needs its own show().
template <class T> T* hidden(T* control)
{
    control->hide();
    return control;
}

// An explicitly disabled control stays disabled when its parent is enabled, so it has to be
// enabled itself as well.
template <class T> T* disabled(T* control)
{
    control->setEnabled(false);
    return control;
}

template <class T> T* tip(T* control, const QString& help)
{
    control->setToolTip(help);
    return control;
}

// Timers have no place on the form, so they do not go through form->add and get their object name
// here. The parent owns the timer and deletes it.
platform::Timer* newTimer(QObject* parent, const QString& name, int period,
                          platform::Timer::Mode mode)
{
    auto* timer = new platform::Timer(parent, period, mode);
    timer->setObjectName(name);
    return timer;
}

} // namespace

// Builds the widths for the four columns of an attachment list: two that share the free space, a
// status column just wide enough for its longest text, and a last one of width 0 that keeps its
// cells out of sight. If the two texts measure 84 and 40, the result is "*,*,84,0". The list must
// already have its final font, or the measured width may not fit.
QString wMainForm::fAttachmentColumnWidths(const platform::ListBox* list)
{
    const int status = std::max(list->columnWidthFor(QStringLiteral("*Unavailable*")),
                                list->columnWidthFor(QStringLiteral("Status")));
    return QStringLiteral("*,*,%1,0").arg(status);
}

// Call this once, before anything uses the control fields. The content widget has to exist before
// the Form, which is built on it, and the Form before the five steps, which all place controls
// through it. Step 1 needs grpHidden from step 0, step 2 needs tp1 from step 1, and step 3 needs
// tpV from step 2.
void wMainForm::CreateControls(QMainWindow* window)
{
    m_window = window;
    m_content = new QWidget(window);
    m_content->setObjectName(QStringLiteral("content"));
    // The minimum equals the design size given to the Form, so the window cannot shrink the
    // content below the size the rectangles were drawn for. For example, tp1 starts at 20 and is
    // 896 wide, which ends at 916 and leaves a margin of 20 on the right.
    m_content->setMinimumSize(936, 538);
    form = new Form(m_content, QSize(936, 538));
    // The main window takes ownership of the content widget here, and with it of the controls
    // below it.
    window->setCentralWidget(m_content);
    _CreateControls0();
    _CreateControls1();
    _CreateControls2();
    _CreateControls3();
    _CreateControls4();
}

// Makes the toolbar, the hidden group and most of the controls inside it. The group must come
// first, since it is the parent of the record fields here and of more controls in the next step.
void wMainForm::_CreateControls0()
{
    // A Qt main window keeps its toolbar in the area above the content, where it stays out
    // of the way of the placed controls.
    tbMain1 = new tbMain(m_window);
    m_window->addToolBar(Qt::TopToolBarArea, tbMain1);

    // Rectangles are written in the coordinates of the whole form, even for a control inside
    // another one. The group starts at 763, 604 and edtPK at 821, 658, so the field lies 58 to the
    // right of and 54 below the group's corner. The group itself starts below the form's height of
    // 538.
    grpHidden = form->add("grpHidden", new QGroupBox(QStringLiteral("Hidden"), m_content),
                          {763, 604, 440, 387}, L | T | R | B);
    grpHidden->setFont(systemFont());
    // Disabling the group also disables the controls inside it. The timers and the socket are
    // children of the content widget instead, and are not widgets, so this does not touch them.
    hidden(disabled(grpHidden));
    QWidget* g = grpHidden;

    // Most timers here are created with ModeOff and do nothing until other code gives them another
    // mode. Only timCheckUpdates starts in a running mode.
    timWrite = newTimer(m_content, "timWrite", 5000, platform::Timer::ModeOff);
    edtPK = form->add("edtPK", newRecordField(g), {821, 658, 80, 22}, L | T);
    edtType = form->add("edtType", newRecordField(g), {821, 692, 80, 22}, L | T);
    edtUrgency = form->add("edtUrgency", newRecordField(g), {913, 658, 80, 22}, L | T);
    edtHeadingPK = form->add("edtHeadingPK", newRecordField(g), {913, 692, 80, 22}, L | T);
    edtDateInserted = form->add("edtDateInserted", newRecordField(g), {821, 726, 80, 22}, L | T);
    edtDateUpdated = form->add("edtDateUpdated", newRecordField(g), {913, 726, 80, 22}, L | T);
    edtEncrypted = form->add("edtEncrypted", newRecordField(g), {1005, 658, 80, 22}, L | T);
    edtActive = form->add("edtActive", newRecordField(g), {1005, 692, 80, 22}, L | T);
    edtUser = form->add("edtUser", newRecordField(g), {1005, 726, 80, 22}, L | T);
    edtMetaData = form->add("edtMetaData", newRecordField(g, QColor(0x00, 0x00, 0x80)),
                            {1006, 658, 80, 22}, L | T);
    edtPriority = form->add("edtPriority", newRecordField(g, QColor(0x6D, 0x01, 0x01)),
                            {1006, 692, 80, 22}, L | T);
    edtVCategoryPK = form->add("edtVCategoryPK", newRecordField(g), {1005, 834, 80, 22}, L | T);
    edtVPK = form->add("edtVPK", newRecordField(g), {821, 834, 80, 22}, L | T);
    edtVEncrypted = form->add("edtVEncrypted", newRecordField(g), {821, 868, 80, 22}, L | T);
    edtVUser = form->add("edtVUser", newRecordField(g), {821, 902, 80, 22}, L | T);
    edtVDateInserted = form->add("edtVDateInserted", newRecordField(g), {913, 834, 80, 22}, L | T);
    edtVDateUpdated = form->add("edtVDateUpdated", newRecordField(g), {913, 868, 80, 22}, L | T);
    edtVMetaData = form->add("edtVMetaData", newRecordField(g), {913, 902, 80, 22}, L | T);
    timAnimation0 = newTimer(m_content, "timAnimation0", 10, platform::Timer::ModeOff);
    slideAnimate0 = form->add("slideAnimate0", newAnimationSlider(g), {824, 760, 112, 16}, L | T);
    timAnimation1 = newTimer(m_content, "timAnimation1", 10, platform::Timer::ModeOff);
    slideAnimate1 = form->add("slideAnimate1", newAnimationSlider(g), {948, 760, 112, 16}, L | T);
    // Counts from the moment the form is built.
    timCheckUpdates = newTimer(m_content, "timCheckUpdates", 3000, platform::Timer::ModeSingle);
    timWriteV = newTimer(m_content, "timWriteV", 5000, platform::Timer::ModeOff);
    IPCLauncher = new QLocalSocket(m_content);
    IPCLauncher->setObjectName(QStringLiteral("IPCLauncher"));
    // This only stores the name; no connection is opened here. The name has to match the one the
    // other side listens on, and QLocalSocket accepts a new name only while it is unconnected.
    IPCLauncher->setServerName(QStringLiteral("q73"));
    // This box starts checked, and the user cannot change it while it is hidden and disabled, so
    // the value set here holds until code changes it.
    chkKeepHeaders =
        form->add("chkKeepHeaders",
                  disabled(newCheckBox(g, QStringLiteral("Keep Headers"), true, smallSystem())),
                  {896, 632, 97, 20}, L | T);
    edtPrint = form->add("edtPrint", disabled(newTextArea(g, systemFont(), true)),
                         {1036, 795, 34, 22}, L | T);
    edtPrint->setReadOnly(true);
}

// Finishes the hidden group, then builds the search box, the status line, the chart areas and the
// main tab panel with its first controls.
void wMainForm::_CreateControls1()
{
    QWidget* g = grpHidden;
    chkKeepVHeaders =
        form->add("chkKeepVHeaders",
                  disabled(newCheckBox(g, QStringLiteral("Keep Headers"), true, smallSystem())),
                  {1007, 867, 63, 31}, L | T);
    edtMyPK = form->add("edtMyPK", newRecordField(g), {821, 936, 80, 22}, L | T);
    edtMyDateUpdated = form->add("edtMyDateUpdated", newRecordField(g), {913, 936, 80, 22}, L | T);
    timWriteMy = newTimer(m_content, "timWriteMy", 5000, platform::Timer::ModeOff);
    timStart = newTimer(m_content, "timStart", 2500, platform::Timer::ModeOff);
    edt_VauPK = form->add("edt_VauPK", newRecordField(g), {1005, 936, 80, 22}, L | T);
    const QString lockHelp = QStringLiteral("Encryption Status");
    // All the lock canvases start with the same unlock picture and share one tooltip. The three in
    // the hidden group are not seen by the user; canLockMaster, placed further down directly on
    // the content widget, is the visible one.
    canLock = form->add("canLock", tip(newCanvas(g, Pictures::unlock()), lockHelp),
                        {913, 799, 33, 36}, L | B);
    canLockV = form->add("canLockV", tip(newCanvas(g, Pictures::unlock()), lockHelp),
                         {953, 799, 33, 36}, R | B);
    canLockMy = form->add("canLockMy", tip(newCanvas(g, Pictures::unlock()), lockHelp),
                          {993, 799, 33, 36}, R | B);
    popupPRIORITY =
        form->add("popupPRIORITY", disabled(tip(newPopup(g), QStringLiteral("Available Fonts"))),
                  {1008, 905, 68, 20}, T);
    // The loop goes over the addresses of the two fields, so each pass stores a new text area in
    // the field itself. Both get the same settings and are placed separately below, because their
    // rectangles differ.
    for (QTextEdit** path : {&txtPath, &txtPathTask}) {
        *path = newTextArea(g, smallSystem(), false);
        (*path)->setReadOnly(true);
        (*path)->setFrameShape(QFrame::NoFrame);
        (*path)->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        (*path)->setToolTip(QStringLiteral("Location of the Selected File"));
    }
    form->add("txtPath", txtPath, {1097, 714, 57, 32}, L | R | B);
    form->add("txtPathTask", txtPathTask, {1097, 675, 57, 32}, L | R | B);
    pbUpdate = form->add("pbUpdate", disabled(new QPushButton(QStringLiteral("Update"), g)),
                         {821, 631, 69, 20}, L | B);
    pbUpdate->setFont(systemFont());
    // Every control of the hidden group stays hidden, whatever shows the group.
    for (QWidget* control : grpHidden->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        control->hide();

    rr4 = form->add("rr4", newRoundedBox(m_content), {20, 489, 437, 28}, L | B);
    // The field is a child of the rounded box but still uses form coordinates: 60, 494 against the
    // box at 20, 489 puts it 40 to the right and 5 down. That leaves room for the search picture,
    // which starts at 28.
    edtSearch =
        form->add("edtSearch", newTextField(rr4, systemFont(), 20), {60, 494, 363, 18}, L | B, 0);
    // The rounded box already draws the border, so the field's own frame would show as a second
    // one.
    edtSearch->setFrame(false);
    edtSearch->setPlaceholderText(QStringLiteral("  Search ..."));
    edtSearch->setAlignment(Qt::AlignLeft);
    edtSearch->setToolTip(QStringLiteral("Search"));
    setColours(edtSearch, QColor(0x66, 0x66, 0x66));
    canSearch =
        form->add("canSearch", newCanvas(rr4, Pictures::search()), {28, 494, 27, 23}, L | B);
    canLockMaster =
        form->add("canLockMaster", tip(newCanvas(m_content, Pictures::unlock()), lockHelp),
                  {468, 488, 33, 36}, L | B);
    lstVDummy = form->add(
        "lstVDummy",
        hidden(disabled(newListBox(m_content, 1, QStringLiteral("*"), smallSystem(), 24, true))),
        {695, 1077, 234, 6}, L | T | B, 52);
    // The label starts with the program name and version, and is right-aligned so that texts of
    // different length end at the same place.
    sttInfo = form->add("sttInfo",
                        newLabel(m_content,
                                 mProgramInfo::GETpProgramName() + QStringLiteral(" ") +
                                     mProgramInfo::GETpProgramVersion(),
                                 verdana(10), QColor(0x4C, 0x4C, 0x4C)),
                        {607, 496, 309, 20}, L | R | B);
    sttInfo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sttInfo->setToolTip(QStringLiteral("Status Messages"));
    // Both the rectangle and the canvas inside it are hidden explicitly, so showing the rectangle
    // alone does not show the canvas. The canvas also inherits the disabled state of recChart0;
    // recChart1 below is hidden but not disabled.
    recChart0 = form->add("recChart0", hidden(disabled(newRectangle(m_content))),
                          {538, 625, 97, 103}, L | T | B);
    canChart0 =
        form->add("canChart0", hidden(tip(newCanvas(recChart0), QStringLiteral("Task Headings"))),
                  {553, 637, 66, 78}, L | T | B);
    recChart1 =
        form->add("recChart1", hidden(newRectangle(m_content)), {644, 625, 97, 103}, L | T | R | B);
    canChart1 =
        form->add("canChart1", hidden(tip(newCanvas(recChart1), QStringLiteral("Vault Headings"))),
                  {659, 637, 66, 63}, L | T | R);
    canCorvane =
        form->add("canCorvane", hidden(newCanvas(m_content, Pictures::Corvane_red_blue_tp_100())),
                  {1088, 775, 103, 37}, L | B);
    // The order of the tabs is a rule that other code relies on: sEncrypt and sDecrypt take value
    // 0 as the task page, 1 as the vault page and 2 as the My page. The page(n) calls in the later
    // steps use the same numbers, so a new or moved tab means changing all of them.
    tp1 = form->add("tp1",
                    new platform::TabPanel({QStringLiteral("Tasks"), QStringLiteral("Vault"),
                                            QStringLiteral("My Life")},
                                           m_content),
                    {20, 10, 896, 466}, L | T | R | B);
    tp1->setTabFont(systemFont());
    // The widths given here are replaced a few lines below, once the list has its font and can
    // measure a text. If "[99999]" needs 60, the result is "*,60", and a list 175 wide leaves
    // about 115 for the first column.
    lst1st = form->add("lst1st",
                       newListBox(tp1->page(0), 2, QStringLiteral("118,*"), verdana(12), 24, false),
                       {27, 57, 175, 386}, L | T | B, 1);
    lst1st->setHorizontalGridLines(true);
    // Counts up to 99,999 show whole; the headings take what is left.
    lst1st->setColumnWidths(
        QStringLiteral("*,%1").arg(lst1st->columnWidthFor(QStringLiteral("[99999]"))));

    rrMy2 = form->add("rrMy2", newRoundedBox(tp1->page(2)), {295, 46, 612, 382}, L | T | R | B);
    edtMyTitle = form->add("edtMyTitle", newTextField(rrMy2, verdana(14, true), 50),
                           {307, 54, 559, 25}, L | T | R, 1);
    // Only the title is read-only; the description below it can be edited.
    edtMyTitle->setReadOnly(true);
    edtMyTitle->setToolTip(QStringLiteral("Title"));
    setColours(edtMyTitle, kText333);
    edtMyDescription = form->add("edtMyDescription", newTextArea(rrMy2, verdana(12), false),
                                 {307, 83, 592, 335}, L | T | R | B, 2);
    edtMyDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edtMyDescription->setToolTip(QStringLiteral("My Detail"));
    // The three item editors, this one, edtVItem and edtItem, each get spelling checks as you
    // type. They are also the editors handed to the encrypt and decrypt sheets.
    platform::SpellingHighlighter::checkAsYouType(edtMyDescription);
    setColours(edtMyDescription, kText333);
    abC2C3 = form->add("abC2C3", newCopyButton(rrMy2), {873, 53, 26, 26}, T | R);
}

// Fills the My page, the heading and item lists of the vault, and the Text tab of the vault's
// inner panel. The pages are fetched from tp1 once, and their order has to match the captions
// given when the panel was made.
void wMainForm::_CreateControls2()
{
    QWidget* tasks = tp1->page(0);
    QWidget* vault = tp1->page(1);
    QWidget* my = tp1->page(2);
    // The bars overlap their neighbours by one pixel. lst1st ends at 57 + 386 = 443 while this bar
    // starts at 442, and the bar ends at 27 + 175 = 202 while abItems starts at 201. Move them
    // together, or a gap or a double edge appears.
    adMain = form->add("adMain",
                       disabled(newActionBar(tasks, QStringLiteral("Actions for Task Headings"))),
                       {27, 442, 175, 22}, L | B);
    // Like adMain, this bar starts disabled and has to be enabled by other code, while the bars
    // for vault items and task items can be used at once.
    adCats = form->add("adCats",
                       disabled(newActionBar(vault, QStringLiteral("Actions for Vault Headings"))),
                       {27, 442, 197, 22}, L | B);
    avVItems = form->add("avVItems", newActionBar(vault, QStringLiteral("Actions for Vault Items")),
                         {223, 442, 234, 22}, L | B);
    lstMy = form->add("lstMy", newListBox(my, 1, QStringLiteral("*"), smallSystem(), 24, true),
                      {27, 46, 256, 138}, L | T | B, 0);
    lstMy->setHasHeading(true);
    lstMy->setHorizontalGridLines(true);
    lstMy->setToolTip(QStringLiteral("My"));
    rrMy = form->add("rrMy", newRoundedBox(my), {27, 203, 256, 225}, L | B);
    canMyImages = form->add("canMyImages", newCanvas(rrMy), {49, 214, 221, 202}, L | B);
    abItems = form->add("abItems", newActionBar(tasks, QStringLiteral("Actions for Items")),
                        {201, 442, 256, 22}, L | B);
    // Starts disabled, unlike the Save pills of the other two pages, so it ignores clicks until
    // code enables it.
    pilWriteMy = form->add(
        "pilWriteMy",
        disabled(newPill(my, QStringLiteral("Save"), QStringLiteral("Save the Current Item"))),
        {796, 446, 100, 18}, R | B);
    lstVItems =
        form->add("lstVItems", newListBox(vault, 1, QStringLiteral("*"), verdana(11), 24, true),
                  {223, 57, 234, 386}, L | T | B, 2);
    lstVItems->setToolTip(QStringLiteral("Vault Items"));
    // Unlike lst1st, this list keeps its fixed first column: of the 197 available, 140 go to it
    // and about 57 remain for the second.
    lst2nd =
        form->add("lst2nd", newListBox(vault, 2, QStringLiteral("140,*"), verdana(12), 24, false),
                  {27, 57, 197, 386}, L | T | B, 1);
    lst2nd->setHorizontalGridLines(true);
    // The vault box starts checked, while its counterpart chk_tdosticky on the task page starts
    // unchecked.
    chk_vausticky = form->add("chk_vausticky",
                              tip(newCheckBox(vault, QStringLiteral("Sticky"), true, smallSystem()),
                                  QStringLiteral("Avoid Accidental Deletion")),
                              {589, 445, 58, 20}, L | B, 6);
    // The link labels show this text in italics from the start, so the lines are not blank before
    // a contact or vault item is filled in.
    const QString none = QStringLiteral("None");
    stt_VauName = form->add("stt_VauName", newLabel(tasks, none, smallSystem(true), kText333),
                            {567, 412, 334, 20}, L | R | B);
    sttTodoContact = form->add("sttTodoContact", newLabel(tasks, none, smallSystem(true), kText333),
                               {567, 389, 334, 20}, L | R | B);
    lblV1 =
        form->add("lblV1", newLabel(tasks, QStringLiteral("Vault Link"), smallSystem(), Qt::black),
                  {477, 412, 78, 20}, L | B);
    lblFCRM = form->add("lblFCRM",
                        newLabel(tasks, QStringLiteral("CRM Contact"), smallSystem(), Qt::black),
                        {477, 389, 78, 20}, L | B);
    lblFCRMV = form->add("lblFCRMV",
                         newLabel(vault, QStringLiteral("CRM Contact"), smallSystem(), Qt::black),
                         {477, 389, 78, 20}, L | B);
    sttVaultContact =
        form->add("sttVaultContact", newLabel(vault, none, smallSystem(true), kText333),
                  {567, 389, 334, 20}, L | R | B);
    // An inner panel on the vault page. Controls placed on its pages show only while their own tab
    // is in front; those that must stay visible on both tabs, such as Save, Expand and the contact
    // line, are children of the vault page instead.
    tpV = form->add(
        "tpV", new platform::TabPanel({QStringLiteral("Text"), QStringLiteral("Files")}, vault),
        {470, 39, 434, 298}, L | T | R | B);
    tpV->setTabFont(smallSystem());

    QWidget* text = tpV->page(0);
    popupCATEGORY =
        form->add("popupCATEGORY", tip(newPopup(text), QStringLiteral("Vault Headings")),
                  {477, 312, 419, 20}, L | B, 0);
    popupFONTNAMEV =
        form->add("popupFONTNAMEV", tip(newPopup(text), QStringLiteral("Available Fonts")),
                  {477, 281, 158, 20}, L | B);
    popupFONTSIZEV =
        form->add("popupFONTSIZEV", tip(newPopup(text), QStringLiteral("Available Font Sizes")),
                  {644, 281, 85, 20}, L | B, 2);
    ColourBV = form->add("ColourBV", tip(newCanvas(text), QStringLiteral("Text Back Colour")),
                         {766, 279, 24, 24}, L | B);
    ColourFV = form->add("ColourFV", tip(newCanvas(text), QStringLiteral("Text Colour")),
                         {739, 279, 24, 24}, L | B);
    const QString highlight = QStringLiteral("List Highlight");
    chk_BoldV = form->add(
        "chk_BoldV", tip(newCheckBox(text, QStringLiteral("B"), false, systemFont()), highlight),
        {797, 281, 28, 20}, L | B);
    chk_UnderlineV =
        form->add("chk_UnderlineV",
                  tip(newCheckBox(text, QStringLiteral("U"), false, systemFont()), highlight),
                  {834, 281, 28, 20}, L | B);
    chk_ItalicV = form->add(
        "chk_ItalicV", tip(newCheckBox(text, QStringLiteral("I"), false, systemFont()), highlight),
        {871, 281, 28, 20}, L | B);
    // The editor is tied to all four edges and takes up the extra space, while the popups and
    // colour controls under it are tied to the bottom. It ends at 113 + 150 = 263 and they start
    // at 279, and that gap stays as the window grows.
    edtVItem = form->add("edtVItem", newTextArea(text, verdana(10), false), {477, 113, 421, 150},
                         L | T | R | B, 8);
    edtVItem->setToolTip(QStringLiteral("Vault Item Detail"));
    platform::SpellingHighlighter::checkAsYouType(edtVItem);
    setColours(edtVItem, kText333);
    edtVTitle = form->add("edtVTitle", newTextField(text, verdana(14), 50), {477, 78, 388, 25},
                          L | T | R, 9);
    edtVTitle->setToolTip(QStringLiteral("Vault Item Title"));
    setColours(edtVTitle, kText333);
    abC2C2 = form->add("abC2C2", newCopyButton(text), {872, 77, 26, 26}, T | R);
    pilAttach =
        form->add("pilAttach",
                  newPill(tpV->page(1), QStringLiteral("In"), QStringLiteral("Attach a Document")),
                  {684, 312, 100, 18}, R | B);
}

// Builds the Files tab of the vault, then the item lists, the inner panel and the pills of the
// task page. tpV and tp1 must exist already, and tpT is made here before its pages are used.
void wMainForm::_CreateControls3()
{
    const QString dropHelp = QStringLiteral("Drop Attachment Action");
    const QString attachedHelp = QStringLiteral("Attached Files. Use Drag and Drop to Populate");
    QWidget* vaultFiles = tpV->page(1);
    rbDropAction = new platform::RadioGroup(m_content);
    rbDropAction->setObjectName(QStringLiteral("rbDropAction"));
    // The order of the captions fixes the button numbers: 0 is Copy and 1 is Move. The placing
    // calls and the default below go by these numbers, so swapping the captions would change what
    // is selected at the start.
    for (const QString& caption : {QStringLiteral("Copy"), QStringLiteral("Move")}) {
        QRadioButton* button = rbDropAction->add(caption, vaultFiles);
        button->setFont(smallSystem());
        button->setToolTip(dropHelp);
    }
    form->add("rbDropAction(0)", rbDropAction->button(0), {478, 311, 52, 20}, L | B);
    form->add("rbDropAction(1)", rbDropAction->button(1), {542, 311, 52, 20}, L | B);
    // Move is checked from the start, here and in the task group, so a choice exists before the
    // user makes one.
    rbDropAction->button(1)->setChecked(true);
    lstVAttach =
        form->add("lstVAttach", newListBox(vaultFiles, 4, QString(), smallSystem(), 24, true),
                  {478, 78, 418, 210}, L | T | R | B, 4);
    // The list was made with an empty widths string because the status column can only be measured
    // once the font is set. lstAttach below follows the same two steps.
    lstVAttach->setColumnWidths(fAttachmentColumnWidths(lstVAttach));
    lstVAttach->setHasHeading(true);
    lstVAttach->setMultipleSelection(true);
    // The user cannot drag these columns, so the last one keeps its width of 0. The task list
    // lstAttach allows resizing.
    lstVAttach->setColumnsResizable(false);
    lstVAttach->setHorizontalGridLines(true);
    lstVAttach->setToolTip(attachedHelp);
    pilCopyOut = form->add(
        "pilCopyOut",
        newPill(vaultFiles, QStringLiteral("Out"), QStringLiteral("Move or Copy a Vault Document")),
        {796, 312, 100, 18}, R | B);

    QWidget* tasks = tp1->page(0);
    // This list, the row of bullets and lstOngoing stack without overlap: it ends at 57 + 122 =
    // 179, the bullets run from 183 to 197, and lstOngoing starts at 201. Only this one is locked
    // to both top and bottom, so it takes the extra height; the two below it keep theirs.
    lstItems =
        form->add("lstItems", newListBox(tasks, 2, QStringLiteral("20,*"), verdana(11), 24, true),
                  {201, 57, 256, 122}, L | T | B, 60);
    lstItems->setHorizontalGridLines(true);
    lstItems->setToolTip(QStringLiteral("Items"));
    lstOngoing =
        form->add("lstOngoing", newListBox(tasks, 2, QStringLiteral("20,*"), verdana(10), 15, true),
                  {201, 201, 256, 242}, L | B, 62);
    lstOngoing->setHorizontalGridLines(true);
    // The first column shows both the completion box and the grey bullet after it.
    lstOngoing->setColumnWidths(
        QStringLiteral("%1,*").arg(lstOngoing->columnWidthFor(QStringLiteral("•"), true)));
    lstOngoing->setToolTip(QStringLiteral("Ongoing Items"));
    // This panel has the same rectangle as tpV, which works because the two lie on different pages
    // of tp1 and are never in front together.
    tpT = form->add(
        "tpT", new platform::TabPanel({QStringLiteral("Text"), QStringLiteral("Files")}, tasks),
        {470, 39, 434, 298}, L | T | R | B);
    tpT->setTabFont(smallSystem());

    QWidget* text = tpT->page(0);
    QWidget* files = tpT->page(1);
    lstAttach = form->add("lstAttach", newListBox(files, 4, QString(), smallSystem(), 24, true),
                          {478, 78, 418, 210}, L | T | R | B, 0);
    lstAttach->setColumnWidths(fAttachmentColumnWidths(lstAttach));
    lstAttach->setHasHeading(true);
    lstAttach->setMultipleSelection(true);
    lstAttach->setColumnsResizable(true);
    lstAttach->setHorizontalGridLines(true);
    lstAttach->setToolTip(attachedHelp);
    edtTitle = form->add("edtTitle", newTextField(text, verdana(14), 50), {477, 78, 388, 25},
                         L | T | R, 0);
    edtTitle->setAlignment(Qt::AlignLeft);
    edtTitle->setToolTip(QStringLiteral("Item Title"));
    setColours(edtTitle, kText333);
    edtItem = form->add("edtItem", newTextArea(text, verdana(10), false), {477, 113, 421, 150},
                        L | T | R | B, 1);
    edtItem->setToolTip(QStringLiteral("Item Detail"));
    platform::SpellingHighlighter::checkAsYouType(edtItem);
    setColours(edtItem, kText333);
    abC2C1 = form->add("abC2C1", newCopyButton(text), {872, 77, 26, 26}, T | R);
    pilCopyOutTask = form->add("pilCopyOutTask", newPill(files, QStringLiteral("Out")),
                               {796, 312, 100, 18}, R | B);
    pilAttachTask = form->add(
        "pilAttachTask", newPill(files, QStringLiteral("In"), QStringLiteral("Attach a Document")),
        {684, 312, 100, 18}, R | B);
    // A separate group from the vault's, so that choosing Copy or Move for tasks leaves the choice
    // for vault files alone. The group object belongs to the content widget, while its buttons are
    // children of the Files page and show only there.
    rbDropActionTask = new platform::RadioGroup(m_content);
    rbDropActionTask->setObjectName(QStringLiteral("rbDropActionTask"));
    for (const QString& caption : {QStringLiteral("Copy"), QStringLiteral("Move")}) {
        QRadioButton* button = rbDropActionTask->add(caption, files);
        button->setFont(smallSystem());
        button->setToolTip(dropHelp);
    }
    // Member 1 is created first, so member 0 lies above it.
    form->add("rbDropActionTask(1)", rbDropActionTask->button(1), {542, 311, 52, 20}, R | B);
    form->add("rbDropActionTask(0)", rbDropActionTask->button(0), {478, 311, 52, 20}, R | B);
    rbDropActionTask->button(1)->setChecked(true);
    ColourB = form->add("ColourB", tip(newCanvas(text), QStringLiteral("Text Back Colour")),
                        {766, 279, 24, 24}, L | B);
    ColourF = form->add("ColourF", tip(newCanvas(text), QStringLiteral("Text Colour")),
                        {739, 279, 24, 24}, L | B);
    popupFONTNAME =
        form->add("popupFONTNAME", tip(newPopup(text), QStringLiteral("Available Fonts")),
                  {477, 281, 140, 20}, L | B);
    popupFONTSIZE =
        form->add("popupFONTSIZE", tip(newPopup(text), QStringLiteral("Available Font Sizes")),
                  {627, 281, 100, 20}, L | B);
    const QString highlight = QStringLiteral("List Highlight");
    chk_Bold = form->add(
        "chk_Bold", tip(newCheckBox(text, QStringLiteral("B"), false, systemFont()), highlight),
        {797, 281, 28, 20}, L | B);
    popupURGENCY = form->add("popupURGENCY", tip(newPopup(text), QStringLiteral("Task Urgency")),
                             {477, 312, 140, 20}, L | B);
    popupTYPE = form->add("popupTYPE", tip(newPopup(text), QStringLiteral("Task Type")),
                          {627, 312, 140, 20}, L | B);
    popupHEADING = form->add("popupHEADING", tip(newPopup(text), QStringLiteral("Task Heading")),
                             {777, 312, 119, 20}, L | B, 11);
    chk_Underline =
        form->add("chk_Underline",
                  tip(newCheckBox(text, QStringLiteral("U"), false, systemFont()), highlight),
                  {834, 281, 28, 20}, L | B);
    chk_Italic = form->add(
        "chk_Italic", tip(newCheckBox(text, QStringLiteral("I"), false, systemFont()), highlight),
        {871, 281, 28, 20}, L | B);

    QWidget* vault = tp1->page(1);
    pilExpand = form->add(
        "pilExpand",
        newPill(vault, QStringLiteral("Expand"), QStringLiteral("Open an Expanded Vault Window")),
        {477, 446, 100, 18}, L | B);
    // The three Save pills, this one, pilTaskSave and pilWriteMy, share the rectangle 796, 446,
    // 100, 18. Each sits on its own page of tp1, so the button stays in the same spot when the
    // user changes tabs.
    pilVaultSave =
        form->add("pilVaultSave",
                  newPill(vault, QStringLiteral("Save"), QStringLiteral("Save the Current Item")),
                  {796, 446, 100, 18}, R | B);
    pilTaskSave =
        form->add("pilTaskSave",
                  newPill(tasks, QStringLiteral("Save"), QStringLiteral("Save the Current Task")),
                  {796, 446, 100, 18}, R | B);
    pilExpandTask = form->add(
        "pilExpandTask",
        newPill(tasks, QStringLiteral("Expand"), QStringLiteral("Open an Expanded Task Window")),
        {477, 446, 100, 18}, L | B);
    pilVAV = form->add(
        "pilVAV",
        newPill(tasks, QStringLiteral("View Vault"), QStringLiteral("View Linked Vault Item")),
        {589, 446, 100, 18}, L | B);
}

// Adds the last controls: the bullets between the two task lists, the drop areas for both pages
// and the sticky box for tasks.
void wMainForm::_CreateControls4()
{
    QWidget* tasks = tp1->page(0);
    // Eleven bullets with four spaces between neighbours: 11 + 10 * 4 = 51 characters. The label
    // is 248 wide, so a larger font or more bullets may no longer fit on its single line.
    const QString bullets = QStringList(11, QStringLiteral("\u2022")).join(QStringLiteral("    "));
    lblBullets =
        form->add("lblBullets", newLabel(tasks, bullets, systemFont(), QColor(0x80, 0x80, 0x80)),
                  {206, 183, 248, 14}, L | B);
    lblBullets->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The drop areas accept files only once the deferred set-up says so. Each fits, picture
    // whole, between the editor panel and the contact line.
    canEncDrop1 = form->add("canEncDrop1", newCanvas(tasks, Pictures::dropfilesheretoencrypy()),
                            {475, 339, 422, 50}, L | B);
    chk_tdosticky =
        form->add("chk_tdosticky",
                  tip(newCheckBox(tasks, QStringLiteral("Sticky"), false, smallSystem()),
                      QStringLiteral("Avoid Accidental Deletion")),
                  {701, 445, 58, 20}, L | B, 72);
    // Same rectangle and picture as on the task page, but a canvas of its own, since a control can
    // have only one parent page. bindEncryptionEvents installs a drop handler on each of the two.
    canEncDrop2 =
        form->add("canEncDrop2", newCanvas(tp1->page(1), Pictures::dropfilesheretoencrypy()),
                  {475, 339, 422, 50}, L | B);
    // A rectangle the form keeps without a place of its own: empty and hidden.
    Rectangle1 = form->add("Rectangle1", hidden(newRectangle(m_content)), {0, 0, 0, 0}, L | T);
}
