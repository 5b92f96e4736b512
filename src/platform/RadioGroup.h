#pragma once

#include <QList>
#include <QObject>

class QRadioButton;
class QWidget;

namespace platform {

// A control array of radio buttons: one handler serves every member and learns which one
// was chosen by its index. Action follows a member becoming selected, by the user or by code.
class RadioGroup : public QObject
{
    Q_OBJECT

public:
    explicit RadioGroup(QObject* parent = nullptr);

    // Makes the next member, with index count() - 1, as a child of container.
    QRadioButton* add(const QString& caption, QWidget* container);
    QRadioButton* button(int index) const { return m_buttons.value(index); }
    int count() const { return int(m_buttons.size()); }

Q_SIGNALS:
    void Action(int index);

private:
    QList<QRadioButton*> m_buttons;
};

} // namespace platform
