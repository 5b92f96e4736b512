#pragma once

#include "BufferedCanvas.h"

#include <QColor>

// The strip of small square buttons under a list: add, remove and action buttons from the
// left (each optional) and an optional resize thumb at the right end that drags the strip
// wider or narrower. It tells the window only what the user did.
class ActionBar : public BufferedCanvas
{
    Q_OBJECT

public:
    explicit ActionBar(QWidget* parent = nullptr);

    // Set by the window's form before the bar opens.
    bool hasResizeThumb = false;
    bool hasActionMenu = false;
    bool hasAddButton = true;
    bool hasRemovebutton = false;
    int minimumWidth = 80;

Q_SIGNALS:
    void AddButtonPressed();
    void Resized(int width);
    // The bar draws no action button, so nothing raises this; it stays for windows that
    // connect to it.
    void ActionButtonAction();
    void RemoveButtonPressed();

protected:
    void Event_Open() override;
    void Event_Paint(QPainter& g) override;
    bool Event_MouseDown(int x, int y) override;
    void Event_MouseDrag(int x, int y) override;
    void Event_MouseUp(int x, int y) override;
    void Event_MouseMove(int x, int y) override;
    void Event_MouseEnter() override {}
    void Event_MouseExit() override;
    bool Event_KeyDown(const QString&) override { return false; }

private:
    bool overAddZone(int x, int y) const;
    bool overRemoveZone(int x, int y) const;
    int addSlotWidth() const { return hasAddButton ? 30 : 0; }
    bool resizing() const;

    void gDrawControlBar(QPainter& g);
    void gDrawResizeThumb(QPainter& g);
    void gDrawAddButton(QPainter& g);
    void gDrawRemoveButton(QPainter& g);
    void gDrawActionButton(QPainter& g);
    void gDrawBorder(QPainter& g);

    const QColor cButtonLabel{0x22, 0x22, 0x22};
    const QColor cButtonBarTop{0xFB, 0xFB, 0xFB};
    const QColor cButtonBarBottom{0xE6, 0xE5, 0xE5};
    const QColor cBorderHighlite{0xF2, 0xF3, 0xF2};
    const QColor cBorder{0xA5, 0xA4, 0xA5};
    int downX = 0;
    int downY = 0;
    bool mouseDownOnAddButton = false;
    bool mouseDownOnActionButton = false;
    bool mouseOverAddButton = false;
    bool mouseDownOnRemoveButton = false;
    bool mouseOverRemoveButton = false;
};
