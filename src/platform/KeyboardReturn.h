#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace platform {

// A window manager gives the keyboard back to the window a closing sheet or message came
// from; without one it goes nowhere, and the keys typed next do nothing until the user clicks
// a window. Here the window that held the keyboard gives it back itself as it closes.
class KeyboardReturn : public QObject
{
    Q_OBJECT

public:
    // When the window closes holding the keyboard, `to` takes it; without `to`, the window
    // it belongs to.
    static void watch(QWidget* window, QWidget* to = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyboardReturn(QWidget* window, QWidget* to);

    QWidget* m_window;
    QPointer<QWidget> m_to;
    bool m_toOwner;
};

} // namespace platform
