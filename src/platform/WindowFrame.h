#pragma once

#include <QFlags>
#include <QObject>

class QWidget;

namespace platform {

// The frame a window shows: its kind and exactly the buttons of its title bar. A window
// manager that draws every button all the same (openbox does) can still minimise a window
// that has no minimise button, and with it the window it belongs to; such a window comes
// straight back with that window, and takes the keyboard, so that neither is left out of
// reach.
class WindowFrame : public QObject
{
    Q_OBJECT

public:
    enum Kind
    {
        Document, // a window of its own
        Sheet,    // a dialog of the window it belongs to
        Floating  // a document window that stays above all others
    };
    enum Button
    {
        NoButtons = 0x0,
        CloseButton = 0x1,
        MinimizeButton = 0x2,
        ZoomButton = 0x4
    };
    Q_DECLARE_FLAGS(Buttons, Button)

    // Before the window is first shown.
    static void set(QWidget* window, Kind kind, Buttons buttons);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WindowFrame(QWidget* window);
    void restore();

    QWidget* m_window;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(WindowFrame::Buttons)

} // namespace platform
