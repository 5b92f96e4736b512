/*
 * Shows the program's identity in a small fixed-size window, of which instance() keeps one at a
 * time. It builds the window, lets Event_Open restore its place and fill in the texts, and only
 * then shows it. Closing stores the place through Event_Close and deletes the window, which clears
 * s_instance, so the next call builds a new one.
 */
#include "wAbout.h"

#include "core/Pictures.h"
#include "core/mCodeBaseGlv.h"
#include "core/mProgramInfo.h"
#include "core/mStd.h"
#include "core/mWindowGeometry.h"
#include "platform/Canvas.h"
#include "platform/Fonts.h"
#include "platform/Label.h"
#include "platform/WindowFrame.h"

#include <QCloseEvent>
#include <QKeyEvent>

QPointer<wAbout> wAbout::s_instance;

namespace {

platform::Label* newLabel(const QString& name, const QString& text, const QRect& rect,
                          const QFont& font, QWidget* parent)
{
    auto* label = new platform::Label(text, parent);
    label->setObjectName(name);
    label->setGeometry(rect);
    label->setFont(font);
    label->setTextColour(Qt::black);
    return label;
}

} // namespace

// A window that is already open is returned as it is; Show() is what brings it to the front.
wAbout* wAbout::instance()
{
    if (!s_instance) {
        s_instance = new wAbout();
        s_instance->Event_Open();
        s_instance->show();
    }
    return s_instance;
}

wAbout::wAbout()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("wAbout"));
    setWindowTitle(QStringLiteral("About"));
    platform::WindowFrame::set(this, platform::WindowFrame::Document,
                               platform::WindowFrame::CloseButton);
    setMenuBar(mStd::instance()->menuBarFor(this));

    // The designed 426 x 163 is the content below the menu bar.
    auto* content = new QWidget(this);
    // The columns fill this width: the picture runs from 20 to 148 and the labels from 172 to 406,
    // which leaves 20 at the right.
    content->setFixedSize(426, 163);
    setCentralWidget(content);
    const QFont system = platform::Fonts::font(QStringLiteral("System"), 0, true);
    const QFont small = platform::Fonts::font(QStringLiteral("SmallSystem"));
    const QFont smallBold = platform::Fonts::font(QStringLiteral("SmallSystem"), 0, true);
    sttProgramName = newLabel(QStringLiteral("sttProgramName"), QStringLiteral("Name"),
                              QRect(172, 17, 234, 20), system, content);
    sttVersion = newLabel(QStringLiteral("sttVersion"), QStringLiteral("Version"),
                          QRect(172, 67, 234, 20), small, content);
    sttProgramSubName = newLabel(QStringLiteral("sttProgramSubName"), QStringLiteral("SubName"),
                                 QRect(172, 42, 234, 20), smallBold, content);
    sttCopyright = newLabel(QStringLiteral("sttCopyright"),
                            QStringLiteral("Copyright \u00A9 2006 Corvane Labs"),
                            QRect(172, 92, 234, 20), small, content);
    sttRights = newLabel(QStringLiteral("sttRights"), QStringLiteral("All Rights Reserved"),
                         QRect(172, 118, 234, 20), smallBold, content);
    can1 = new platform::Canvas(content);
    can1->setObjectName(QStringLiteral("can1"));
    can1->setGeometry(20, 17, 128, 126);
    if (const QImage* icon = Pictures::ico_Voskelpro())
        can1->setBackdrop(*icon);

    // The size hint covers the menu bar as well as the content. Fixing it also sets the minimum
    // that a smaller cached size is raised to when Event_Open restores the place.
    setFixedSize(sizeHint());
}

void wAbout::Show()
{
    show();
    raise();
    activateWindow();
}

void wAbout::closeEvent(QCloseEvent* event)
{
    // Runs while the window still has its geometry; deletion follows once the close is accepted.
    Event_Close();
    event->accept();
}

void wAbout::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Goes through closeEvent, so Escape stores the place too; Escape with a modifier is left
        // to QMainWindow.
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void wAbout::Event_Open()
{
    sGetWindowPosition();
    sttProgramName->setText(mProgramInfo::GETpProgramName());
    sttProgramSubName->setText(mProgramInfo::GETpProgramSubName());
    // For the platform letter "L" and version 2.5.1 this reads "2.5.1 - Linux - 061111_1130".
    sttVersion->setText(mProgramInfo::GETpProgramVersion() + QStringLiteral(" - ") +
                        mProgramInfo::fPlatformWord(mCodeBaseGlv::GETpPlatform()) + QStringLiteral(" - ") +
                        mProgramInfo::GETpProgramBuild());
}

void wAbout::Event_Close()
{
    sSetWindowPosition();
}

void wAbout::sGetWindowPosition()
{
    mWindowGeometry::sRestore(this, pWindowName);
}

void wAbout::sSetWindowPosition()
{
    mWindowGeometry::sStore(this, pWindowName);
}
