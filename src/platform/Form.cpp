#include "Form.h"

#include "OpenEvent.h"

#include <QEvent>
#include <QMap>
#include <QWidget>
#include <algorithm>

namespace platform {

Form::Form(QWidget* window, const QSize& designedSize)
    : QObject(window), m_window(window), m_size(designedSize)
{
    m_window->resize(designedSize);
    m_window->installEventFilter(this);
}

void Form::addControl(const QString& name, QWidget* control, const QRect& rect, Locks locks,
                      int tabIndex)
{
    control->setObjectName(name);
    m_controls.append(control);
    m_byName.insert(name, control);
    m_placements.insert(control, Placement{rect, QRect(), locks, tabIndex});
    control->raise();
    apply(control);
}

QRect Form::bounds(const QWidget* control) const
{
    return m_placements.contains(control) ? synced(control).rect : QRect();
}

void Form::setBounds(QWidget* control, const QRect& rect)
{
    if (!m_placements.contains(control))
        return;
    m_placements[control].rect = rect;
    apply(control);
    // Controls inside a moved container keep their window positions.
    for (QWidget* other : std::as_const(m_controls)) {
        if (other != control && control->isAncestorOf(other))
            apply(other);
    }
}

void Form::open()
{
    setTabOrder();
    for (QWidget* control : std::as_const(m_controls))
        OpenEvent::raise(control);
}

Form* Form::of(const QWidget* control)
{
    for (const QWidget* w = control ? control->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* form = w->findChild<Form*>(QString(), Qt::FindDirectChildrenOnly))
            return form;
    }
    return nullptr;
}

bool Form::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        windowResized();
    return false;
}

// Code that set a control's geometry itself (a control fixing its own height, a bar the user
// widened) moved it within the form too. Hidden controls get no events for that, so the
// form compares when it reads.
Form::Placement& Form::synced(const QWidget* control) const
{
    Placement& p = m_placements[control];
    if (control->geometry() != p.applied) {
        p.applied = control->geometry();
        p.rect = p.applied.translated(containerOffset(control->parentWidget()));
    }
    return p;
}

void Form::windowResized()
{
    const QSize now = m_window->size();
    const int dw = now.width() - m_size.width();
    const int dh = now.height() - m_size.height();
    m_size = now;
    for (QWidget* control : std::as_const(m_controls)) {
        Placement& p = synced(control);
        if (p.locks & LockRight) {
            if (p.locks & LockLeft)
                p.rect.setWidth(p.rect.width() + dw);
            else
                p.rect.translate(dw, 0);
        }
        if (p.locks & LockBottom) {
            if (p.locks & LockTop)
                p.rect.setHeight(p.rect.height() + dh);
            else
                p.rect.translate(0, dh);
        }
    }
    for (QWidget* control : std::as_const(m_controls))
        apply(control);
}

void Form::apply(QWidget* control)
{
    Placement& p = m_placements[control];
    const QRect& r = p.rect;
    p.applied = QRect(r.topLeft() - containerOffset(control->parentWidget()),
                      QSize(std::max(0, r.width()), std::max(0, r.height())));
    control->setGeometry(p.applied);
}

// Window position of a container's top-left corner: a form control's own bounds, or for a
// widget the form does not place (a tab panel's page) its position in its own container.
QPoint Form::containerOffset(const QWidget* container) const
{
    if (!container || container == m_window)
        return QPoint();
    auto it = m_placements.constFind(container);
    if (it != m_placements.constEnd())
        return it->rect.topLeft();
    return container->pos() + containerOffset(container->parentWidget());
}

// Tab moves through the focus stops of each container in ascending tab number.
void Form::setTabOrder()
{
    QMap<const QWidget*, QMultiMap<int, QWidget*>> stops;
    for (QWidget* control : std::as_const(m_controls)) {
        const int tabIndex = m_placements.value(control).tabIndex;
        if (tabIndex >= 0)
            stops[control->parentWidget()].insert(tabIndex, control);
        else if (control->focusPolicy() & Qt::TabFocus)
            control->setFocusPolicy(Qt::ClickFocus);
    }
    for (const auto& container : std::as_const(stops)) {
        const QList<QWidget*> order = container.values();
        for (int i = 1; i < order.size(); ++i)
            QWidget::setTabOrder(order.at(i - 1), order.at(i));
    }
}

} // namespace platform
