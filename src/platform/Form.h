#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

namespace platform {

// A window's form: its controls by name, placed by window-relative position and size (also
// inside containers), kept at their anchored distances from the window's edges on every
// resize, given their focus order and opened in creation order.
class Form : public QObject
{
    Q_OBJECT

public:
    enum Lock
    {
        LockLeft = 0x1,
        LockTop = 0x2,
        LockRight = 0x4,
        LockBottom = 0x8
    };
    Q_DECLARE_FLAGS(Locks, Lock)

    // window is the content area; it takes the designed size, which the positions refer to.
    Form(QWidget* window, const QSize& designedSize);

    // Places a control already made as a child of its container (the window, a container
    // control or a tab panel's page). rect is in window coordinates and may lie outside the
    // window; tabIndex -1 marks a control that is not a focus stop. Later controls lie above.
    template <class T>
    T* add(const QString& name, T* control, const QRect& rect, Locks locks, int tabIndex = -1)
    {
        addControl(name, control, rect, locks, tabIndex);
        return control;
    }

    QWidget* window() const { return m_window; }
    QWidget* control(const QString& name) const { return m_byName.value(name); }
    template <class T> T* find(const QString& name) const
    {
        return qobject_cast<T*>(control(name));
    }
    // In creation order.
    const QList<QWidget*>& controls() const { return m_controls; }

    // Window-relative bounds; a size below zero is kept here and shown as zero.
    QRect bounds(const QWidget* control) const;
    void setBounds(QWidget* control, const QRect& rect);

    // Sets the focus order and raises every control's Open event, in creation order.
    void open();

    // The form of the window a control sits in, or nullptr.
    static Form* of(const QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Placement
    {
        QRect rect;    // window-relative, as designed and moved since
        QRect applied; // what the widget was last given, relative to its container
        Locks locks;
        int tabIndex = -1;
    };

    void addControl(const QString& name, QWidget* control, const QRect& rect, Locks locks,
                    int tabIndex);
    Placement& synced(const QWidget* control) const;
    void windowResized();
    void apply(QWidget* control);
    QPoint containerOffset(const QWidget* container) const;
    void setTabOrder();

    QWidget* m_window;
    QSize m_size;
    QList<QWidget*> m_controls;
    QHash<QString, QWidget*> m_byName;
    mutable QHash<const QWidget*, Placement> m_placements;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Form::Locks)

} // namespace platform
