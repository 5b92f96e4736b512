/*
 * Records key presses and releases through an event filter on the application object, and answers
 * from that record which keys are held. The first call of any of the three functions builds the
 * filter, so the application object must exist by then and keys pressed earlier are unknown. The
 * filter returns false throughout, so it watches events without holding them back.
 */
#include "Keyboard.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QSet>

namespace platform::Keyboard {
namespace {

class KeyTracker : public QObject
{
public:
    QSet<int> down;
    Qt::KeyboardModifiers modifiers;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto* key = static_cast<QKeyEvent*>(event);
            modifiers = key->modifiers();
            // A held key repeats as release and press pairs; skipping the repeated releases keeps
            // it in the set until it is really let go.
            if (event->type() == QEvent::KeyPress)
                down.insert(key->key());
            else if (!key->isAutoRepeat())
                down.remove(key->key());
            break;
        }
        case QEvent::ApplicationDeactivate:
            // Keys let go in another program never reach us.
            down.clear();
            modifiers = {};
            break;
        default:
            break;
        }
        return false;
    }
};

KeyTracker* tracker()
{
    static KeyTracker* instance = [] {
        auto* t = new KeyTracker;
        t->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(t);
        return t;
    }();
    return instance;
}

} // namespace

void track()
{
    tracker();
}

bool asyncKeyDown(int key)
{
    return tracker()->down.contains(key);
}

bool asyncShiftKey()
{
    return tracker()->modifiers.testFlag(Qt::ShiftModifier) ||
           tracker()->down.contains(Qt::Key_Shift);
}

} // namespace platform::Keyboard
