/*
 * Collects a database path in a window-modal sheet and hands it to the main window only on
 * confirmation. Selecting a folder appends the fixed file name, shows the result and enables
 * Proceed; proceeding publishes the path and the dirty flag, then closes. The constructor also
 * opens and shows the sheet, so creating one is all a caller does. A derived sheet changes the
 * behaviour only through the file name it passes in.
 */
#include "wSQLiteDB.h"

#include "core/Pictures.h"
#include "core/mCodeBaseGlv.h"
#include "platform/Fonts.h"
#include "platform/Messages.h"
#include "platform/UrlPath.h"
#include "platform/WindowFrame.h"
#include "utility/VoskelUtils.h"
#include "utility/mWindowPosition.h"
#include "utility/wMain.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace utility {

QPointer<wSQLiteDB> wSQLiteDB::s_instance;

wSQLiteDB* wSQLiteDB::instance()
{
    // Passing wMain::instance() as parent ties the sheet's life to the main window, and would
    // create that window if there were none.
    if (!s_instance)
        s_instance = new wSQLiteDB(QStringLiteral("Voskel_DB"), wMain::instance());
    return s_instance;
}

wSQLiteDB::wSQLiteDB(const QString& fileName, QWidget* parent)
    : QDialog(parent), m_fileName(fileName)
{
    // Needed for reopening: show() is called only in the constructor, so a sheet that was merely
    // hidden on close would be returned by instance() without appearing again.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("wSQLiteDB"));
    setWindowTitle(QStringLiteral("Select SQLite FennarCRM Database"));
    setWindowModality(Qt::WindowModal);
    platform::WindowFrame::set(this, platform::WindowFrame::Sheet,
                               platform::WindowFrame::CloseButton);
    setFixedSize(377, 320);

    ImageWell1 = new QLabel(this);
    ImageWell1->setObjectName(QStringLiteral("ImageWell1"));
    ImageWell1->setGeometry(20, 14, 337, 109);
    ImageWell1->setAlignment(Qt::AlignCenter);
    if (const QImage* picture = Pictures::sqlite())
        ImageWell1->setPixmap(QPixmap::fromImage(*picture));

    stt1 = new QLabel(QStringLiteral("Select the Location of an Existing Database"), this);
    stt1->setObjectName(QStringLiteral("stt1"));
    stt1->setGeometry(20, 135, 337, 20);

    edtDBPath = new QPlainTextEdit(this);
    edtDBPath->setObjectName(QStringLiteral("edtDBPath"));
    edtDBPath->setGeometry(20, 160, 337, 100);
    edtDBPath->setReadOnly(true);
    edtDBPath->setFocusPolicy(Qt::ClickFocus);
    edtDBPath->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edtDBPath->setFont(platform::Fonts::font(QStringLiteral("SmallSystem")));

    auto newButton = [this](const QString& name, const QString& caption, int left) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(name);
        button->setGeometry(left, 276, 90, 20);
        // QDialog would otherwise let Enter press an auto-default button. No button is the default
        // until a path has been chosen.
        button->setAutoDefault(false);
        return button;
    };
    pbSelect = newButton(QStringLiteral("pbSelect"), QStringLiteral("Select"), 20);
    pbCancel = newButton(QStringLiteral("pbCancel"), QStringLiteral("Cancel"), 143);
    pbProceed = newButton(QStringLiteral("pbProceed"), QStringLiteral("Proceed"), 267);
    // Keeps an empty m_chosenPath from being handed over; only a successful selection enables the
    // button.
    pbProceed->setEnabled(false);
    connect(pbSelect, &QPushButton::clicked, this, &wSQLiteDB::pbSelect_Action);
    connect(pbCancel, &QPushButton::clicked, this, &wSQLiteDB::pbCancel_Action);
    connect(pbProceed, &QPushButton::clicked, this, &wSQLiteDB::pbProceed_Action);

    // Comes after the buttons are created, because Event_Open may change their geometry.
    Event_Open();
    show();
}

void wSQLiteDB::Event_Open()
{
    sGetWindowPosition();
    if (mCodeBaseGlv::GETpPlatform() != QLatin1String("M")) {
        // Moves the top up by 5 and the bottom down by 5: a button at 276 with height 20 becomes
        // one at 271 with height 30, still centred on the same line.
        for (QPushButton* button : {pbSelect, pbCancel, pbProceed})
            button->setGeometry(button->geometry().adjusted(0, -5, 0, 5));
    }
}

void wSQLiteDB::pbSelect_Action()
{
    platform::FileRequest request;
    request.kind = platform::FileDialogKind::ChooseFolder;
    request.parent = this;
    request.chooser = m_fileName;
    const QString folder = platform::Messages::chooseFile(request);
    // An empty result means no folder was chosen. An earlier choice stays in place, with Proceed
    // still enabled.
    if (folder.isEmpty())
        return;
    // No separator is added between the two parts, so this relies on the converted folder path
    // ending in one. Whether the file exists is not checked here.
    m_chosenPath = platform::UrlPath::fromLocalFolder(folder) + m_fileName;
    edtDBPath->setPlainText(m_chosenPath);
    pbProceed->setEnabled(true);
    pbProceed->setDefault(true);
}

void wSQLiteDB::pbProceed_Action()
{
    // Path and flag are both set before close(), because closing can activate the main window at
    // once and its handler reads them then.
    App()->pSQLitePath = m_chosenPath;
    wMain::instance()->pDirtyWindow = true;
    close();
}

void wSQLiteDB::pbCancel_Action()
{
    close();
}

void wSQLiteDB::closeEvent(QCloseEvent* event)
{
    Event_Close();
    event->accept();
}

void wSQLiteDB::keyPressEvent(QKeyEvent* event)
{
    // Escape is no Cancel here: the sheet closes only by its buttons and its close box.
    if (event->key() == Qt::Key_Escape)
        return;
    // Other keys keep the dialog's behaviour, including Enter, which presses Proceed once it has
    // become the default.
    QDialog::keyPressEvent(event);
}

void wSQLiteDB::Event_Close()
{
    // Runs for Proceed and Cancel too, since both go through close() and so through closeEvent.
    sSetWindowPosition();
}

void wSQLiteDB::sGetWindowPosition()
{
    const bool mac = mCodeBaseGlv::GETpPlatform() == QLatin1String("M");
    mWindowPosition::sRestore(this, pWindowName, 60, mac ? 95 : 70);
    setWindowOpacity(0.9);
}

void wSQLiteDB::sSetWindowPosition()
{
    // The derived sheet inherits pWindowName, so both sheets share one cached position and the one
    // closed last decides it.
    mWindowPosition::sStore(this, pWindowName);
}

} // namespace utility
