/*
 * Draws a bar of optional 30-pixel button slots packed from the left, and turns mouse input on it
 * into signals or a new width. A press sets a flag for the slot it hits, a drag updates whether
 * the pointer is still over it, and the release reads only those flags. Painting reads them too,
 * so a changed flag needs a Refresh to show. Resizing has no flag: a mouse move over the thumb
 * sets the split cursor, and press and drag test that cursor.
 */
#include "ActionBar.h"

#include <QPainter>

namespace {

constexpr int barHeight = 22;
constexpr int slotWidth = 30;

const QColor pressedTop(0x96, 0x96, 0x96);
const QColor pressedBottom(0x88, 0x88, 0x88);
const QColor pressedHighlite(0x99, 0x99, 0x99);
const QColor pressedEdge(0x70, 0x70, 0x70);

// Lines include both end points.
void vline(QPainter& g, int x, int y1, int y2, const QColor& colour)
{
    // The + 1 makes the end point count: from 1 to 21 is 21 pixels.
    g.fillRect(x, y1, 1, y2 - y1 + 1, colour);
}

void hline(QPainter& g, int x1, int x2, int y, const QColor& colour)
{
    g.fillRect(x1, y, x2 - x1 + 1, 1, colour);
}

// The gear and the menu arrow of the action button, one letter per pixel from x o + 8 and
// row H - 16; '.' leaves the pixel alone.
const char* const gearRows[] = {
    "....aa.............", ".fegbbgef..........", ".ecccccce..........", ".gdeggedg..........",
    "cdeghhgedc....iaaai", "cdeghhgedc.....iai.", ".gdeggedg.......i..", ".ecccccce..........",
    ".fegbbgef..........", "....aa.............",
};

QColor gearColour(char letter, bool pressed)
{
    switch (letter) {
    case 'a':
        return QColor(0x32, 0x31, 0x31);
    case 'b':
        return QColor(0x39, 0x38, 0x38);
    case 'c':
        return QColor(0x3F, 0x3E, 0x3F);
    case 'd':
        return QColor(0x49, 0x48, 0x44);
    case 'e':
        return QColor(0x54, 0x54, 0x54);
    case 'f':
        return pressed ? QColor(0x60, 0x60, 0x60) : QColor(0x82, 0x82, 0x84);
    case 'g':
        return pressed ? QColor(0x80, 0x80, 0x80) : QColor(0xB6, 0xB6, 0xB6);
    case 'h':
        return pressed ? QColor(0x88, 0x88, 0x88) : QColor(0xEE, 0xEE, 0xEE);
    default:
        return QColor(0x82, 0x82, 0x84);
    }
}

} // namespace

ActionBar::ActionBar(QWidget* parent) : BufferedCanvas(parent) {}

void ActionBar::Event_Open()
{
    const int buttons = int(hasAddButton) + int(hasRemovebutton) + int(hasActionMenu);
    // One slot more than the buttons need, and never a lower minimum than was set: three buttons
    // give 30 + 90 = 120, the add button alone gives 60 and leaves the default 80.
    minimumWidth = std::max(minimumWidth, slotWidth + slotWidth * buttons);
    resize(std::max(minimumWidth, width()), barHeight);
    Q_EMIT Open();
}

void ActionBar::Event_Paint(QPainter& g)
{
    // The order matters: a pressed fill starts at the bar's top row and covers the separator on
    // its left, so slots are drawn left to right and the border goes last.
    gDrawControlBar(g);
    if (hasResizeThumb)
        gDrawResizeThumb(g);
    if (hasAddButton)
        gDrawAddButton(g);
    if (hasRemovebutton)
        gDrawRemoveButton(g);
    if (hasActionMenu)
        gDrawActionButton(g);
    gDrawBorder(g);
}

bool ActionBar::resizing() const
{
    // The cursor is the only record of a resize, so setting another cursor in mid-drag ends it.
    return cursor().shape() == Qt::SplitHCursor;
}

// The zones stay open below the bar (and the add zone to the left) while a press is dragged.
bool ActionBar::overAddZone(int x, int y) const
{
    return hasAddButton && x < slotWidth && y > height() - 23;
}

bool ActionBar::overRemoveZone(int x, int y) const
{
    // Column a itself is in neither zone: after an add button it is the separator at 30, and the
    // remove zone runs from 31 to 59.
    const int a = addSlotWidth();
    return hasRemovebutton && a < x && x < a + slotWidth && y > height() - 23;
}

bool ActionBar::Event_MouseDown(int x, int y)
{
    if (resizing()) {
        downX = x;
        downY = y;
        return true;
    }
    if (overAddZone(x, y)) {
        mouseDownOnAddButton = true;
        mouseOverAddButton = true;
        Refresh(false);
        return true;
    }
    if (overRemoveZone(x, y)) {
        mouseDownOnRemoveButton = true;
        mouseOverRemoveButton = true;
        Refresh(false);
        return true;
    }
    // Left edge of the action slot, to be kept equal to o in gDrawActionButton: 60 with both other
    // buttons, so a press counts from 61 to 89.
    const int b = addSlotWidth() + (hasRemovebutton ? slotWidth : 0);
    if (hasActionMenu && b < x && x < b + slotWidth && y > height() - 23) {
        mouseDownOnActionButton = true;
        Refresh(false);
        return true;
    }
    return false;
}

void ActionBar::Event_MouseDrag(int x, int y)
{
    if (resizing()) {
        // Width 200, pressed at 195 and dragged to 205, gives 210. downX then moves to 205,
        // because the next step is measured from the new width.
        const int newWidth = width() - downX + x;
        if (newWidth == width())
            return;
        // A refused width leaves downX alone, so the edge waits for the pointer to come back: at
        // width 90, minimum 80 and downX 85, x 70 asks for 75 and is refused, then x 78 gives 83.
        if (newWidth >= minimumWidth) {
            resize(newWidth, height());
            downX = x;
            Q_EMIT Resized(width());
            return;
        }
    }
    // Only the button that took the press can look pressed; sliding from add to remove does not
    // arm remove.
    if (mouseDownOnAddButton && overAddZone(x, y)) {
        mouseOverAddButton = true;
        Refresh(false);
    } else {
        mouseOverAddButton = false;
    }
    if (mouseDownOnRemoveButton && overRemoveZone(x, y)) {
        mouseOverRemoveButton = true;
        Refresh(false);
    } else {
        mouseOverRemoveButton = false;
    }
    Refresh(false);
}

// The event comes after the flags are cleared and before the repaint.
void ActionBar::Event_MouseUp(int, int)
{
    // The release position is ignored, as the last press or drag has settled whether the pointer
    // is over the button. Released off it, the button pops up without a signal.
    if (mouseOverAddButton && mouseDownOnAddButton) {
        mouseOverAddButton = false;
        mouseDownOnAddButton = false;
        Q_EMIT AddButtonPressed();
        Refresh(false);
    } else if (mouseDownOnAddButton) {
        mouseDownOnAddButton = false;
        Refresh(false);
    }
    if (mouseOverRemoveButton && mouseDownOnRemoveButton) {
        mouseOverRemoveButton = false;
        mouseDownOnRemoveButton = false;
        Q_EMIT RemoveButtonPressed();
        Refresh(false);
    } else if (mouseDownOnRemoveButton) {
        mouseDownOnRemoveButton = false;
        Refresh(false);
    }
    if (mouseDownOnActionButton) {
        mouseDownOnActionButton = false;
        Refresh(false);
    }
}

void ActionBar::Event_MouseMove(int x, int y)
{
    // At width 200 the thumb answers from x 185, a little left of its first line at 188. A move
    // must come before the press, or Event_MouseDown sees no split cursor.
    const bool overThumb = hasResizeThumb && x > width() - 16 && y > height() - 22;
    setCursor(overThumb ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void ActionBar::Event_MouseExit()
{
    // A split cursor left behind would make resizing() answer true for a later press.
    setCursor(Qt::ArrowCursor);
}

void ActionBar::gDrawControlBar(QPainter& g)
{
    const int h = height();
    g.fillRect(0, h - 22, width(), 10, cButtonBarTop);
    g.fillRect(0, h - 12, width(), 12, cButtonBarBottom);
}

void ActionBar::gDrawResizeThumb(QPainter& g)
{
    const int w = width();
    const int h = height();
    for (int x : {w - 12, w - 9, w - 6}) {
        vline(g, x, h - 16, h - 7, cButtonLabel);
        vline(g, x + 1, h - 15, h - 6, cBorderHighlite);
    }
}

void ActionBar::gDrawAddButton(QPainter& g)
{
    const int h = height();
    // Both flags are needed, so the button looks released while the pointer is dragged off it and
    // pressed again when it returns.
    if (mouseDownOnAddButton && mouseOverAddButton) {
        g.fillRect(0, h - 22, 30, 10, pressedTop);
        g.fillRect(0, h - 12, 30, 12, pressedBottom);
        vline(g, 29, h - 21, h - 1, pressedHighlite);
        vline(g, 30, h - 22, h, pressedEdge);
    } else {
        vline(g, 29, h - 21, h - 1, cBorderHighlite);
        vline(g, 30, h - 22, h, cBorder);
        hline(g, 15, 16, h - 6, cBorderHighlite);
        hline(g, 11, 14, h - 10, cBorderHighlite);
        hline(g, 17, 20, h - 10, cBorderHighlite);
    }
    vline(g, 31, h - 21, h - 1, cBorderHighlite);
    g.fillRect(15, h - 16, 2, 10, cButtonLabel);
    g.fillRect(11, h - 12, 10, 2, cButtonLabel);
}

void ActionBar::gDrawRemoveButton(QPainter& g)
{
    const int h = height();
    const int o = addSlotWidth();
    if (mouseDownOnRemoveButton && mouseOverRemoveButton) {
        g.fillRect(o, h - 22, 30, 10, pressedTop);
        g.fillRect(o, h - 12, 30, 12, pressedBottom);
        vline(g, o + 29, h - 21, h - 1, pressedHighlite);
        // After an add button, the fill has just covered the separator at column o, so it is drawn
        // again in the darker edge colour.
        vline(g, o, h - 22, h, pressedEdge);
        vline(g, o + 30, h - 22, h, pressedEdge);
    } else {
        vline(g, o + 29, h - 21, h - 1, cBorderHighlite);
        vline(g, o + 30, h - 22, h, cBorder);
        hline(g, o + 11, o + 24, h - 10, cBorderHighlite);
    }
    vline(g, o + 31, h - 21, h - 1, cBorderHighlite);
    g.fillRect(o + 11, h - 12, 10, 2, cButtonLabel);
}

void ActionBar::gDrawActionButton(QPainter& g)
{
    const int h = height();
    const int o = addSlotWidth() + (hasRemovebutton ? slotWidth : 0);
    // One flag decides here, so the look stays down until the release, wherever the pointer goes.
    if (mouseDownOnActionButton) {
        g.fillRect(o, h - 22, 30, 10, pressedTop);
        g.fillRect(o, h - 12, 30, 12, pressedBottom);
        vline(g, o, h - 22, h, pressedEdge);
        vline(g, o + 30, h - 22, h, pressedEdge);
    } else {
        vline(g, o + 29, h - 21, h - 1, cBorderHighlite);
        vline(g, o + 31, h - 21, h - 1, cBorderHighlite);
        vline(g, o + 30, h - 22, h, cBorder);
    }
    for (int row = 0; row < 10; ++row) {
        const char* pixels = gearRows[row];
        // The string's end closes the row. With o at 60, the first letter of row 0, in column 4,
        // lands at x 72 and y h - 16.
        for (int column = 0; pixels[column]; ++column) {
            if (pixels[column] != '.')
                g.fillRect(o + 8 + column, h - 16 + row, 1, 1,
                           gearColour(pixels[column], mouseDownOnActionButton));
        }
    }
}

void ActionBar::gDrawBorder(QPainter& g)
{
    const int w = width();
    const int h = height();
    hline(g, 0, w - 1, 0, cBorder);
    hline(g, 0, w - 1, h - 1, cBorder);
    vline(g, 0, 0, h - 1, cBorder);
    vline(g, w - 1, 0, h - 1, cBorder);
}
