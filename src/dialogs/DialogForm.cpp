/*
 * Supplies dialogs with widgets styled alike, a content area of fixed minimum size, and shared
 * steps for striping list rows and opening a context menu. No state is kept between calls; each
 * new widget is handed the caller's parent.
 */
#include "DialogForm.h"

#include "controls/PillButton.h"
#include "core/mGeneralSettings.h"
#include "platform/Fonts.h"
#include "platform/Label.h"
#include "platform/ListBox.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QVBoxLayout>

namespace DialogForm {

PillButton* newPill(QWidget* parent, const QString& caption, const QString& help)
{
    auto* pill = new PillButton(parent);
    pill->setCaption(caption);
    pill->setHasMenu(false);
    pill->setToolTip(help);
    return pill;
}

platform::Label* newLabel(QWidget* parent, const QString& text, const QFont& font)
{
    auto* label = new platform::Label(text, parent);
    label->setFont(font);
    label->setTextColour(Qt::black);
    return label;
}

platform::ListBox* newList(QWidget* parent, int columns, const QString& widths)
{
    auto* list = new platform::ListBox(columns, parent);
    // Without widths the list keeps the column widths it was constructed with.
    if (!widths.isEmpty())
        list->setColumnWidths(widths);
    list->setFont(platform::Fonts::font(QStringLiteral("SmallSystem")));
    list->setDefaultRowHeight(24);
    list->setHasHeading(true);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return list;
}

QWidget* newContent(QWidget* window, QMenuBar* menuBar, int width, int height)
{
    // The window must not have a layout yet, since Qt does not replace an existing one.
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (menuBar)
        layout->setMenuBar(menuBar);
    auto* content = new QWidget(window);
    content->resize(width, height);
    // The layout overrides the size set above, so the minimum is what stops the content from
    // shrinking below its design; it can still grow with the window.
    content->setMinimumSize(width, height);
    layout->addWidget(content);
    return content;
}

bool paintStripes(QPainter& g, int row, const QColor& evenRows)
{
    // The fill covers the painter's whole window rectangle. Row 0 takes evenRows, row 1 white, row
    // 2 evenRows again.
    if (mGeneralSettings::isOn(mGeneralSettings::GETp2ColourGrid()))
        g.fillRect(g.window(), row % 2 == 0 ? evenRows : QColor(Qt::white));
    return false;
}

void popUpEditMenu(QAction* editMenu, QWidget* control, const QPoint& position)
{
    // An action without a submenu has nothing to pop up, so the call does nothing.
    if (!editMenu || !editMenu->menu())
        return;
    // A text area reports the click in its viewport's coordinates.
    const auto* area = qobject_cast<QAbstractScrollArea*>(control);
    editMenu->menu()->popup((area ? area->viewport() : control)->mapToGlobal(position));
}

} // namespace DialogForm
