/*
 * Builds the toolbar from left to right in the order of the calls in the constructor, and passes
 * its triggered items on through one signal, leaving the main window to choose the command by
 * object name.
 */
#include "tbMain.h"

#include "core/Pictures.h"

#include <QAction>
#include <QPixmap>

tbMain::tbMain(QWidget* parent) : QToolBar(parent)
{
    setObjectName(QStringLiteral("tbMain1"));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(32, 32));
    tooSupport = addButton(QStringLiteral("tooSupport"), QStringLiteral("Support"),
                           QStringLiteral("Support Forum"), Pictures::support());
    spc1 = addSpace(QStringLiteral("spc1"), 24);
    tooPrefs = addButton(QStringLiteral("tooPrefs"), QStringLiteral("Prefs"),
                         QStringLiteral("Preferences"), Pictures::prefs());
    tooSpace1 = addSpace(QStringLiteral("tooSpace1"), 24);
    tooPrint = addButton(QStringLiteral("tooPrint"), QStringLiteral("Print"),
                         QStringLiteral("Print the Current Item"), Pictures::print1());
    tooSpeak = addButton(QStringLiteral("tooSpeak"), QStringLiteral("Speak"),
                         QStringLiteral("Speak the Current Item"), Pictures::speak1());
    tooEncrypt = addButton(QStringLiteral("tooEncrypt"), QStringLiteral("Encrypt"),
                           QStringLiteral("Encrypt the Current Item"), Pictures::lock());
    tooDecrypt = addButton(QStringLiteral("tooDecrypt"), QStringLiteral("Decrypt"),
                           QStringLiteral("Decrypt the Current Item"), Pictures::unlock());
    // Signal to signal: QToolBar reports its own actions here, so a button added later needs no
    // connection, only a branch in wMain::tbMain1_Action.
    connect(this, &QToolBar::actionTriggered, this, &tbMain::Action);
}

QAction* tbMain::addButton(const QString& name, const QString& caption, const QString& help,
                           const QImage* icon)
{
    QAction* item = addAction(caption);
    // wMain::tbMain1_Action compares this name, ignoring case; a name it does not know falls
    // through and the click does nothing.
    item->setObjectName(name);
    item->setToolTip(help);
    // With a null image the button keeps its caption and simply has no icon.
    if (icon)
        item->setIcon(QPixmap::fromImage(*icon));
    return item;
}

// A space item: a gap with no action of its own, captioned as the framework names it.
QAction* tbMain::addSpace(const QString& name, int width)
{
    auto* gap = new QWidget(this);
    gap->setFixedWidth(width);
    // The toolbar lays out the widget through this action, so show or hide the gap with the
    // action's setVisible, not the widget's.
    QAction* item = addWidget(gap);
    item->setObjectName(name);
    item->setText(QStringLiteral("Untitled"));
    return item;
}
