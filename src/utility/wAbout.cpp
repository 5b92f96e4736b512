/*
 * Builds a small fixed-size window with placeholder texts, then fills in the program's identity
 * and restores its place before it is first shown. Opening runs from instance() through the
 * constructor and Event_Open to show. Closing stores the place and then deletes the widget, which
 * clears the guarded static pointer so that the next call builds a fresh window.
 */
#include "wAbout.h"

#include "core/Pictures.h"
#include "core/mCodeBaseGlv.h"
#include "core/mProgramInfo.h"
#include "platform/Canvas.h"
#include "platform/Fonts.h"
#include "platform/Label.h"
#include "platform/WindowFrame.h"
#include "utility/mProgramInfo.h"
#include "utility/mWindowPosition.h"

#include <QCloseEvent>

namespace utility {

QPointer<wAbout> wAbout::s_instance;

namespace {

platform::Label* newLabel(const QString& name, const QString& text, int top, const QFont& font,
                          const QColor& colour, QWidget* parent)
{
    auto* label = new platform::Label(text, parent);
    label->setObjectName(name);
    // Labels share one column and differ only in top; the callers use 22, 48, 74 and 100, a step
    // of 26.
    label->setGeometry(168, top, 246, 20);
    label->setFont(font);
    label->setTextColour(colour);
    return label;
}

} // namespace

wAbout* wAbout::instance()
{
    // An already open window is returned as it is, neither reloaded nor raised; bringing it
    // forward is left to the caller.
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
    setFixedSize(430, 160);

    const QColor darkBlue(0x00, 0x00, 0x80);
    const QFont small = platform::Fonts::font(QStringLiteral("SmallSystem"));
    sttCopyright =
        newLabel(QStringLiteral("sttCopyright"),
                 QStringLiteral("Copyright \u00A9 2010 Corvane Labs"), 100, small, Qt::black, this);
    sttVersion = newLabel(QStringLiteral("sttVersion"), QStringLiteral("Version"), 74, small,
                          Qt::black, this);
    sttProgramSubName =
        newLabel(QStringLiteral("sttProgramSubName"), QStringLiteral("SubName"), 48,
                 platform::Fonts::font(QStringLiteral("SmallSystem"), 0, true), darkBlue, this);
    sttProgramName =
        newLabel(QStringLiteral("sttProgramName"), QStringLiteral("Name"), 22,
                 platform::Fonts::font(QStringLiteral("System"), 0, true), darkBlue, this);
    can1 = new platform::Canvas(this);
    can1->setObjectName(QStringLiteral("can1"));
    can1->setGeometry(20, 17, 128, 126);
    // Without a picture the canvas simply stays without a backdrop.
    if (const QImage* picture = Pictures::process())
        can1->setBackdrop(*picture);
}

void wAbout::closeEvent(QCloseEvent* event)
{
    // The geometry must be read here, while the widget still exists: accepting the event leads to
    // its deletion.
    Event_Close();
    event->accept();
}

void wAbout::Event_Open()
{
    sGetWindowPosition();
    sttProgramName->setText(mProgramInfo::GETpProgramName());
    sttProgramSubName->setText(mProgramInfo::GETpProgramSubName());
    // Joins three parts with " - ", giving version, platform word and build in that order. The
    // leading :: reaches the global mProgramInfo, which the namespace of the same name inside
    // utility would otherwise hide.
    sttVersion->setText(mProgramInfo::GETpProgramVersion() + QStringLiteral(" - ") +
                        ::mProgramInfo::fPlatformWord(mCodeBaseGlv::GETpPlatform()) +
                        QStringLiteral(" - ") + mProgramInfo::GETpProgramBuild());
}

void wAbout::Event_Close()
{
    sSetWindowPosition();
}

void wAbout::sGetWindowPosition()
{
    const bool mac = mCodeBaseGlv::GETpPlatform() == QLatin1String("M");
    mWindowPosition::sRestore(this, pWindowName, 60, mac ? 95 : 70);
    setWindowOpacity(0.9);
}

void wAbout::sSetWindowPosition()
{
    mWindowPosition::sStore(this, pWindowName);
}

} // namespace utility
