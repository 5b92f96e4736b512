/*
 * Relays the combo box's index changes as Change and an Open event as Open.
 */
#include "PopupMenu.h"

#include "OpenEvent.h"

namespace platform {

PopupMenu::PopupMenu(QWidget* parent) : QComboBox(parent)
{
    connect(this, &QComboBox::currentIndexChanged, this, &PopupMenu::Change);
}

void PopupMenu::addRow(const QString& text, const QVariant& tag)
{
    addItem(text, tag);
}

void PopupMenu::deleteAllRows()
{
    clear();
}

bool PopupMenu::event(QEvent* event)
{
    if (event->type() == OpenEvent::eventType()) {
        Q_EMIT Open();
        return true;
    }
    // Other events must still reach the combo box, or it would neither paint nor react.
    return QComboBox::event(event);
}

} // namespace platform
