/*
 * Paints a push button from named picture pieces and turns mouse events into ButtonAction or a
 * popup menu. The menu rows live in three parallel lists, which the row methods change together so
 * that one index fits text, icon and tag. The mouse handlers set state and Dragging and then call
 * Refresh; painting reads state to choose the normal or the pressed pieces. Each paint builds the
 * picture anew: body, mask, then caption.
 */
#include "PillButton.h"

#include "ControlPictures.h"

#include "platform/Fonts.h"

#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <cmath>

namespace {

constexpr int buttonHeight = 18;
// A row with exactly this text becomes a separator in showMenu, however it got there, so setList
// can turn a row into one too.
const QString divider = QStringLiteral("-");

// Draws a piece at x, stretched to width when one is given; a piece that is missing draws
// nothing.
void drawPiece(QPainter& g, const QString& name, int x, int width = -1)
{
    const QImage piece = ControlPictures::picture(name);
    if (piece.isNull())
        return;
    if (width < 0)
        g.drawImage(x, 0, piece);
    else
        g.drawImage(QRect(x, 0, width, piece.height()), piece);
}

int pieceWidth(const QString& name)
{
    // A missing piece counts as 0 wide, so without the left piece the middle one starts at x 0.
    return ControlPictures::picture(name).width();
}

} // namespace

PillButton::PillButton(QWidget* parent) : Canvas(parent) {}

void PillButton::AddRow(const QString& text, const QImage& icon, const QVariant& tag)
{
    mList.append(text);
    mIcon.append(icon);
    mTag.append(tag);
}

void PillButton::InsertRow(int index, const QString& text, const QImage& icon, const QVariant& tag)
{
    // The index must name an existing row, so inserting at the end or into an empty list does
    // nothing; AddRow appends.
    if (!validRow(index))
        return;
    mList.insert(index, text);
    mIcon.insert(index, icon);
    mTag.insert(index, tag);
}

void PillButton::AddDivider()
{
    AddRow(divider);
}

void PillButton::InsertDivider(int index)
{
    InsertRow(index, divider);
}

QString PillButton::List(int index) const
{
    return validRow(index) ? mList.at(index) : QString();
}

void PillButton::setList(int index, const QString& text)
{
    if (validRow(index))
        mList[index] = text;
}

void PillButton::RemoveRow(int index)
{
    if (!validRow(index))
        return;
    mList.removeAt(index);
    mIcon.removeAt(index);
    mTag.removeAt(index);
}

QImage PillButton::Icon(int index) const
{
    return validRow(index) ? mIcon.at(index) : QImage();
}

void PillButton::setIcon(int index, const QImage& icon)
{
    if (validRow(index))
        mIcon[index] = icon;
}

QVariant PillButton::RowTag(int index) const
{
    return validRow(index) ? mTag.at(index) : QVariant();
}

void PillButton::setRowTag(int index, const QVariant& tag)
{
    if (validRow(index))
        mTag[index] = tag;
}

void PillButton::Event_Open()
{
    // Only the height is forced; the width stays as laid out. This comes before Open so that its
    // handlers see the final size.
    resize(width(), buttonHeight);
    Q_EMIT Open();
}

bool PillButton::isInside(int x, int y) const
{
    return x >= 0 && x < width() && y >= 0 && y < height();
}

bool PillButton::Event_MouseDown(int, int)
{
    state = 1;
    // Asked for before showMenu, which returns only once the menu has closed, so that the pressed
    // look can show meanwhile. Dragging stays false on that path.
    Refresh(false);
    if (!mHasmenu) {
        Dragging = true;
        return true;
    }
    showMenu();
    state = 0;
    Refresh(false);
    return false;
}

void PillButton::showMenu()
{
    // The entries belong to this local menu and die with it, so a queued connection to MenuAction
    // would receive a dead pointer.
    QMenu menu(this);
    for (int i = 0; i <= ListCount(); ++i) {
        if (mList.at(i) == divider) {
            menu.addSeparator();
            continue;
        }
        QAction* entry = menu.addAction(QPixmap::fromImage(mIcon.at(i)), mList.at(i));
        entry->setData(mTag.at(i));
    }
    // One coordinate other than 0 is enough for a fixed place: menuX 0 with menuY 40 opens at (0,
    // 40).
    const QPoint at = menuX != 0 || menuY != 0 ? QPoint(menuX, menuY) : QCursor::pos();
    // exec gives null when the menu is dismissed, and then no signal is raised.
    if (QAction* chosen = menu.exec(at))
        Q_EMIT MenuAction(chosen);
}

void PillButton::Event_MouseDrag(int x, int y)
{
    // Leaving the button shows the normal look; coming back shows the pressed one only if a press
    // on a button without a menu set Dragging.
    if (!isInside(x, y))
        state = 0;
    else if (Dragging)
        state = 1;
    Refresh(false);
}

// A release outside leaves the look as the last drag set it.
void PillButton::Event_MouseUp(int x, int y)
{
    if (!isInside(x, y))
        return;
    Q_EMIT ButtonAction();
    state = 0;
    Dragging = false;
    Refresh(false);
}

void PillButton::Event_Paint(QPainter& g)
{
    g.drawImage(0, 0, renderButton());
}

QImage PillButton::renderButton() const
{
    QImage button(size(), QImage::Format_ARGB32_Premultiplied);
    button.fill(Qt::transparent);
    const int w = width();
    const int left = pieceWidth(QStringLiteral("popnormleft"));
    const int middle = w - 16;
    {
        // The block ends this painter before a second one opens on the same image below.
        QPainter g(&button);
        QString right;
        if (state == 0) {
            drawPiece(g, QStringLiteral("popnormleft"), 0);
            drawPiece(g, QStringLiteral("popnormmid"), left, middle);
            if (!mHasmenu)
                right = QStringLiteral("popnormrightnomenu");
            else
                right =
                    isEnabled() ? QStringLiteral("popnormright") : QStringLiteral("popdisright");
        } else {
            drawPiece(g, QStringLiteral("popclickleft"), 0);
            drawPiece(g, QStringLiteral("popclickmid"), left, middle);
            right =
                mHasmenu ? QStringLiteral("popclickright") : QStringLiteral("popclickrightnomenu");
        }
        drawPiece(g, right, w - pieceWidth(right));
    }

    // The mask: black keeps a pixel, white lets the window show through, grey part of it.
    QImage mask(size(), QImage::Format_RGB32);
    // Black is the starting colour so that pixels no mask piece covers are kept.
    mask.fill(Qt::black);
    {
        QPainter g(&mask);
        drawPiece(g, QStringLiteral("mask_left"), 0);
        drawPiece(g, QStringLiteral("mask_mid"), left, middle);
        drawPiece(g, QStringLiteral("mask_right"), w - pieceWidth(QStringLiteral("mask_right")));
    }
    // Turns the mask's brightness into opacity: black 0 gives 255, white 255 gives 0, and grey 128
    // gives 127.
    QImage alpha(size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < alpha.height(); ++y) {
        for (int x = 0; x < alpha.width(); ++x)
            alpha.setPixel(x, y, qRgba(0, 0, 0, 255 - qGray(mask.pixel(x, y))));
    }
    QPainter g(&button);
    // DestinationIn scales the button's own pixels by that opacity. The caption follows in
    // SourceOver mode, so the mask does not cut into it.
    g.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    g.drawImage(0, 0, alpha);
    g.setCompositionMode(QPainter::CompositionMode_SourceOver);
    renderCaption(g);
    return button;
}

void PillButton::renderCaption(QPainter& g) const
{
    const QFont font = platform::Fonts::font(QStringLiteral("SmallSystem"));
    const QFontMetricsF metrics(font);
    const qreal h = height();
    const qreal ascent = metrics.ascent();
    // The light copy lies one pixel below the dark one, which is drawn last, and this makes the
    // engraved look. With height 18 and ascent 10 the baselines are 14 and 13.
    const int lightBaseline = int(std::lround(h / 2 + ascent / 2));
    const int darkBaseline = int(std::lround(h / 2 + ascent / 2 - 1));
    // With a menu the caption starts right after the left piece; otherwise it is centred, so a 40
    // pixel text on a 100 pixel button starts at 30.
    const int x = mHasmenu
                      ? pieceWidth(QStringLiteral("mask_left"))
                      : int(std::lround(width() / 2.0 - metrics.horizontalAdvance(mCaption) / 2));
    g.setFont(font);
    g.setPen(QColor(0xE6, 0xE6, 0xE6));
    g.drawText(x, lightBaseline, mCaption);
    g.setPen(isEnabled() ? QColor(0x32, 0x32, 0x32) : QColor(0x89, 0x89, 0x89));
    g.drawText(x, darkBaseline, mCaption);
}
