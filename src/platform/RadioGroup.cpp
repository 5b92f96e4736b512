/*
 * Numbers radio buttons from 0 in the order they are added.
 */
#include "RadioGroup.h"

#include <QRadioButton>

namespace platform {

RadioGroup::RadioGroup(QObject* parent) : QObject(parent) {}

QRadioButton* RadioGroup::add(const QString& caption, QWidget* container)
{
    auto* button = new QRadioButton(caption, container);
    const int index = int(m_buttons.size());
    m_buttons.append(button);
    connect(button, &QRadioButton::toggled, this, [this, index](bool on) {
        // Choosing another member toggles two buttons; only the one switched on is reported.
        if (on)
            Q_EMIT Action(index);
    });
    return button;
}

} // namespace platform
