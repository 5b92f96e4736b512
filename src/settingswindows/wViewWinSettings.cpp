/*
 * Shows the window geometry held in the local cache as a six-column list and lets the user reset
 * or delete the selected row. instance() builds the window and then runs Event_Open, which places
 * it, sets the headings and fills the list; a window already open is handed back as it stands.
 * Both buttons take the name in column 0 of the selected row, change the cache through
 * mCodeBaseCsh and then read the list again, so the list is only a copy of the cache. Closing
 * plays a transition and deletes the window, which also empties s_instance.
 */
#include "wViewWinSettings.h"

#include "core/Voskelpro.h"
#include "core/mCodeBaseCsh.h"
#include "core/mCodeBaseGlv.h"
#include "core/mCodebaseStd.h"
#include "core/mGeneralSettings.h"
#include "core/mHelpMenuBar.h"
#include "core/mProgramInfo.h"
#include "core/wAbout.h"
#include "platform/Fonts.h"
#include "platform/Form.h"
#include "platform/ListBox.h"
#include "platform/WindowFrame.h"
#include "platform/WindowPlacement.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

using platform::Form;
using platform::WindowFrame;

// The QPointer turns null by itself when the closed window is deleted, so the next call of
// instance() builds a new one instead of returning a dangling pointer.
QPointer<wViewWinSettings> wViewWinSettings::s_instance;

namespace {

// The positions in CreateControls are laid out for this size: the group box ends at 20 + 528 = 548
// and the Reset button at 468 + 80 = 548, which leaves 20 on the right.
const QSize kMinimumSize(568, 272);
const QColor kEvenRowColour(0xE6, 0xED, 0xF5);

} // namespace

wViewWinSettings* wViewWinSettings::instance()
{
    if (!s_instance) {
        s_instance = new wViewWinSettings();
        // Runs once for each new window, after the constructor, because it needs the list and the
        // minimum size that are set up there.
        s_instance->Event_Open();
    }
    return s_instance;
}

wViewWinSettings::wViewWinSettings()
{
    // Closing must delete the window, not just hide it: instance() would otherwise find the old
    // one and show its rows without reading the cache again.
    setAttribute(Qt::WA_DeleteOnClose);
    WindowFrame::set(this, WindowFrame::Document,
                     WindowFrame::CloseButton | WindowFrame::ZoomButton);
    setObjectName(QStringLiteral("wViewWinSettings"));
    setWindowTitle(QStringLiteral("Window Settings"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    menuBar = new mHelpMenuBar();
    layout->setMenuBar(menuBar);
    auto* content = new QWidget(this);
    content->setMinimumSize(kMinimumSize);
    layout->addWidget(content);
    form = new Form(content, kMinimumSize);
    CreateControls();
    // The window's minimum size, the menu bar's included, is known before it is placed.
    layout->activate();
    setMaximumSize(32000, 32000);
    AddMenuHandlers();
    connect(lstWindows, &platform::ListBox::Change, this, &wViewWinSettings::lstWindows_Change);
    lstWindows->onCellBackgroundPaint = [this](QPainter& g, int row, int column) {
        return lstWindows_CellBackgroundPaint(g, row, column);
    };
    connect(btnReset, &QPushButton::clicked, this, &wViewWinSettings::btnReset_Action);
    connect(btnDelete, &QPushButton::clicked, this, &wViewWinSettings::btnDelete_Action);
    form->open();
}

void wViewWinSettings::CreateControls()
{
    // The box and the list are locked on all four edges so that they grow with the window; the
    // buttons are locked right and bottom only, so they keep their size and follow that corner.
    const Form::Locks all = Form::LockLeft | Form::LockTop | Form::LockRight | Form::LockBottom;
    const Form::Locks bottomRight = Form::LockRight | Form::LockBottom;
    const QFont system = platform::Fonts::font(QStringLiteral("System"));
    const QFont small = platform::Fonts::font(QStringLiteral("SmallSystem"));
    QWidget* content = form->window();

    grpBox1 = form->add("grpBox1", new QGroupBox(QStringLiteral("Window Settings"), content),
                        {20, 12, 528, 208}, all);
    grpBox1->setFont(small);
    lstWindows =
        form->add("lstWindows", new platform::ListBox(6, grpBox1), {32, 34, 504, 174}, all, 0);
    lstWindows->setFont(small);
    lstWindows->setHasHeading(true);
    lstWindows->setColumnWidths(QStringLiteral("150,*,*,*,*,*"));
    lstWindows->setColumnsResizable(false);
    lstWindows->setDefaultRowHeight(24);
    lstWindows->setHorizontalGridLines(true);
    lstWindows->setVerticalGridLines(true);
    lstWindows->setSelectionMode(QAbstractItemView::SingleSelection);
    lstWindows->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lstWindows->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const auto newButton = [content, &system](const QString& caption) {
        auto* button = new QPushButton(caption, content);
        button->setFont(system);
        button->setAutoDefault(false);
        // Both buttons start disabled, as nothing is selected yet; lstWindows_Change enables them
        // once a row with a name is selected.
        button->setEnabled(false);
        return button;
    };
    btnDelete = form->add("btnDelete", newButton(QStringLiteral("Delete")), {378, 232, 80, 22},
                          bottomRight, 1);
    btnReset = form->add("btnReset", newButton(QStringLiteral("Reset")), {468, 232, 80, 22},
                         bottomRight, 2);
}

void wViewWinSettings::AddMenuHandlers()
{
    menuBar->setHandler(QStringLiteral("HelpOnlineManual"),
                        [this] { return _HelpOnlineManual_Action(); });
    menuBar->setHandler(QStringLiteral("HelpAbout"), [this] { return _HelpAboutFennar_Action(); });
}

// The viewer belongs with the contact-manager product's windows: its manual, not the
// organiser's.
bool wViewWinSettings::_HelpOnlineManual_Action()
{
    QDesktopServices::openUrl(QUrl(mProgramInfo::GETpFennarManualAddress()));
    // The result is true whether or not openUrl managed to open the address.
    return true;
}

bool wViewWinSettings::_HelpAboutFennar_Action()
{
    wAbout::instance()->Show();
    return true;
}

void wViewWinSettings::Show()
{
    show();
    raise();
    activateWindow();
}

void wViewWinSettings::closeEvent(QCloseEvent* event)
{
    // The transition runs while the window still exists; accepting the event afterwards lets the
    // close go on, and with it the deletion.
    Event_Close();
    event->accept();
}

void wViewWinSettings::Event_Open()
{
    sGetWindowPosition();
    // The split gives six headings, matching the six columns the list box was created with.
    const QStringList headings =
        QStringLiteral("Name\tHeight\tWidth\tLeft\tTop\tTransP").split(QLatin1Char('\t'));
    for (int column = 0; column < headings.size(); ++column)
        lstWindows->setHeading(column, headings.at(column));
    sShowWindows();
}

// The viewer keeps no geometry of its own: it opens centred on the main screen.
void wViewWinSettings::Event_Close()
{
    mCodebaseStd::sFXWindowTransition(QStringLiteral("Flip"), QStringLiteral("Left"), 1, 0, this);
}

void wViewWinSettings::sGetWindowPosition()
{
    using namespace mCodeBaseGlv;
    // The minimum size already includes the menu bar, since the constructor activated the layout.
    // On a screen 1440 wide, a minimum width of 568 gives a left edge of (1440 - 568) / 2 = 436.
    const QSize minimum = minimumSize();
    platform::WindowPlacement::place(this,
                                     QRect(int((GETpMainScreenWidth() - minimum.width()) / 2.0),
                                           int((GETpMainScreenHeight() - minimum.height()) / 2.0),
                                           minimum.width(), minimum.height()));
}

// A cache that could not be read (told by the cache routine) leaves the list as it was.
void wViewWinSettings::sShowWindows()
{
    const auto rows = mCodeBaseCsh::SQL_f_Cache_FetchAllWindowSettings();
    if (!rows)
        return;
    // The old rows go only after the read has succeeded, and they must go, or each refresh would
    // append a second copy of the list.
    lstWindows->deleteAllRows();
    for (platform::RecordSet set = *rows; !set.eof(); set.moveNext()) {
        // Fields count from 1 and columns from 0: field 1, the name, goes to column 0, and the
        // loop below puts fields 2 to 6 into columns 1 to 5.
        const int row = lstWindows->addRow({set.field(1).toString()});
        for (int column = 1; column <= 5; ++column)
            lstWindows->setCell(row, column, set.field(column + 1).toString());
    }
}

void wViewWinSettings::lstWindows_Change()
{
    // Nothing here disables the buttons again, so both button handlers check for an empty name
    // themselves.
    if (!fSelectedName().isEmpty()) {
        btnReset->setEnabled(true);
        btnDelete->setEnabled(true);
    }
}

bool wViewWinSettings::lstWindows_CellBackgroundPaint(QPainter& g, int row, int)
{
    // With the colour setting off nothing is painted here. With it on, rows 0, 2, 4 get the tint
    // and rows 1, 3, 5 plain white.
    if (mGeneralSettings::isOn(mGeneralSettings::GETp2ColourGrid()))
        g.fillRect(g.window(), row % 2 == 0 ? kEvenRowColour : QColor(Qt::white));
    return false;
}

// Until the program quits the cache keeps the zeros, also when the window closes later.
void wViewWinSettings::btnReset_Action()
{
    const QString name = fSelectedName();
    if (name.isEmpty())
        return;
    // The flag sits on the application object, so it outlives this window.
    App()->pDontWriteWinPosZero = true;
    mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition(name, 0, 0, 0, 0, 0,
                                                   mCodeBaseCsh::StoreFailure::Told);
    // Reading the cache again shows what was really stored, even when the update failed.
    sShowWindows();
}

void wViewWinSettings::btnDelete_Action()
{
    const QString name = fSelectedName();
    if (name.isEmpty())
        return;
    mCodeBaseCsh::SQL_s_Cache_DeleteWindowRecord(name);
    sShowWindows();
}

QString wViewWinSettings::fSelectedName() const
{
    // A negative index means that no row is selected. Callers treat the empty name as "nothing to
    // do", so a row with an empty name cannot be reset or deleted either.
    const int row = lstWindows->listIndex();
    return row < 0 ? QString() : lstWindows->cell(row, 0);
}
