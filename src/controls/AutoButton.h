#pragma once

#include "platform/Canvas.h"

#include <QImage>

class QLabel;

// A push button that is nothing but a picture. From its backdrop (or the built-in picture
// ButtonType names) it makes a down look and a disabled look when it opens, and swaps the
// three as the mouse goes down, leaves, comes back and is released. The look on screen is
// the backdrop, and the button reads its state from which look that is.
class AutoButton : public platform::Canvas
{
    Q_OBJECT

public:
    explicit AutoButton(QWidget* parent = nullptr);

    QImage enabledIcon;
    QImage pressedIcon;
    QImage disabledIcon;
    bool toggleOn = false;
    // 1 add, 2 remove, 3 action menu, 4 help, 5 delete; used when the backdrop is empty.
    int ButtonType = 0;
    bool Toggle = false;
    // A caption the window places: bold while the button is down, enabled with it.
    QLabel* myText = nullptr;

    QImage makeDisabledIcon(const QImage& pic) const;
    QImage makePressedIcon(const QImage& pic) const;
    void paintIcon();
    void enableMe();
    void disableMe();

Q_SIGNALS:
    void open();
    void MouseDown();
    void Action();
    void MouseUp();

protected:
    void Event_Open() override;
    bool Event_MouseDown(int x, int y) override;
    void Event_MouseDrag(int x, int y) override;
    void Event_MouseUp(int x, int y) override;
    bool Event_KeyDown(const QString&) override { return false; }

    bool dragOutside = false;

private:
    bool shows(const QImage& look) const;
    bool isInside(int x, int y) const;
    void showDown();
    void showUp();
    void setLabelBold(bool bold);
};
