/*
 * Runs a picture button by swapping its backdrop between three images. Event_Open derives the
 * disabled and pressed looks from the enabled one; the mouse handlers then ask shows() which look
 * is up and act on that. A plain button pressed and released inside emits MouseDown, Action and
 * MouseUp in that order, while a toggle stays down until the next press.
 */
#include "AutoButton.h"

#include "ControlPictures.h"

#include <QLabel>
#include <QPainter>

namespace {

const QRgb white = qRgb(255, 255, 255);
// The disabled look shows a pixel at 130/255 of its strength.
constexpr int disabledAlpha = 130;

const char* builtInPicture(int buttonType)
{
    switch (buttonType) {
    case 1:
        return "AddButton";
    case 2:
        return "RemoveButton";
    case 3:
        return "actionMenuButton";
    case 4:
        return "HelpButton";
    case 5:
        return "DeleteButton";
    default:
        return nullptr;
    }
}

// The picture at the button's size over white, as the framework's new pictures start.
QImage onWhite(const QImage& pic, const QSize& size)
{
    // Nothing is scaled: a smaller picture keeps a white margin and a larger one is cut off.
    QImage result(size, QImage::Format_ARGB32);
    result.fill(white);
    QPainter g(&result);
    g.drawImage(0, 0, pic);
    return result;
}

// Pure white is see-through.
QImage whiteTransparent(QImage pic)
{
    pic = pic.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < pic.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(pic.scanLine(y));
        for (int x = 0; x < pic.width(); ++x) {
            // Alpha is left out of the test, so half-clear white, 0x80FFFFFF, becomes fully clear
            // too.
            if ((line[x] | 0xFF000000u) == white)
                line[x] = qRgba(255, 255, 255, 0);
        }
    }
    return pic;
}

} // namespace

AutoButton::AutoButton(QWidget* parent) : Canvas(parent) {}

void AutoButton::Event_Open()
{
    if (backdrop().isNull()) {
        if (const char* name = builtInPicture(ButtonType))
            setBackdrop(ControlPictures::picture(QString::fromLatin1(name)));
    }
    if (!backdrop().isNull()) {
        // The up look shows pure white see-through, as the other two do.
        enabledIcon = whiteTransparent(backdrop());
        // Both looks are derived from enabledIcon at the button's present size, so enabledIcon has
        // to be set first.
        disabledIcon = makeDisabledIcon(enabledIcon);
        pressedIcon = makePressedIcon(enabledIcon);
        setBackdrop(isEnabled() ? enabledIcon : disabledIcon);
    }
    Q_EMIT open();
}

QImage AutoButton::makeDisabledIcon(const QImage& pic) const
{
    QImage result = onWhite(pic, size());
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            // onWhite has turned clear pixels into opaque white, and this clears them again. Other
            // pixels keep their colour: 0xFF222222 becomes 0x82222222.
            if (line[x] == white)
                line[x] = qRgba(255, 255, 255, 0);
            else
                line[x] = (line[x] & 0x00FFFFFFu) | (QRgb(disabledAlpha) << 24);
        }
    }
    return result;
}

QImage AutoButton::makePressedIcon(const QImage& pic) const
{
    QImage result = onWhite(pic, size());
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            // Darkened by 0.2, white would turn into grey 204 and whiteTransparent would no longer
            // clear it.
            if (line[x] == white)
                continue;
            float h, s, v;
            QColor(line[x]).getHsvF(&h, &s, &v);
            // A value below 0.2 darkens to black rather than to no colour at all.
            line[x] = QColor::fromHsvF(h, s, std::max(0.0f, v - 0.2f)).rgb();
        }
    }
    return whiteTransparent(result);
}

void AutoButton::paintIcon()
{
    // A toggle that is on keeps its pressed look after the release.
    if (Toggle && toggleOn)
        return;
    setBackdrop(isEnabled() ? enabledIcon : disabledIcon);
}

void AutoButton::enableMe()
{
    setBackdrop(enabledIcon);
    setEnabled(true);
    if (myText)
        myText->setEnabled(true);
}

void AutoButton::disableMe()
{
    setBackdrop(disabledIcon);
    setEnabled(false);
    if (myText)
        myText->setEnabled(false);
}

// Looks are told apart by identity, not by their pixels.
bool AutoButton::shows(const QImage& look) const
{
    // Copies of a QImage share a cacheKey until one is changed, so editing a look in place breaks
    // its match with the backdrop. The null test keeps an empty look from matching an empty
    // backdrop.
    return !look.isNull() && backdrop().cacheKey() == look.cacheKey();
}

bool AutoButton::isInside(int x, int y) const
{
    return 0 < x && x < width() && 0 < y && y < height();
}

void AutoButton::setLabelBold(bool bold)
{
    if (!myText)
        return;
    QFont font = myText->font();
    font.setBold(bold);
    myText->setFont(font);
    if (!bold)
        myText->repaint();
}

void AutoButton::showDown()
{
    setLabelBold(true);
    setBackdrop(pressedIcon);
}

void AutoButton::showUp()
{
    setLabelBold(false);
    setBackdrop(enabledIcon);
}

bool AutoButton::Event_MouseDown(int, int)
{
    // A button without a picture has no looks to swap and takes no press.
    if (enabledIcon.isNull())
        return false;
    if (Toggle)
        toggleOn = !toggleOn;
    if (pressedIcon.isNull())
        pressedIcon = makePressedIcon(enabledIcon);
    if (shows(enabledIcon)) {
        showDown();
        Q_EMIT MouseDown();
        return true;
    }
    // A toggle that is down pops up on the press, not on the release, so both signals go out here.
    if (Toggle) {
        showUp();
        Q_EMIT MouseDown();
        Q_EMIT MouseUp();
    }
    return false;
}

// A point on the button's edge lines is neither outside nor inside.
void AutoButton::Event_MouseDrag(int x, int y)
{
    if (pressedIcon.isNull())
        pressedIcon = makePressedIcon(enabledIcon);
    // At width 30 the look goes up below 0 or above 30 and comes down again from 1 to 29; at 0 or
    // 30 it stays as it was. Leaving also takes back the toggle's on state.
    if (shows(pressedIcon) && (x < 0 || x > width() || y < 0 || y > height())) {
        showUp();
        dragOutside = true;
        toggleOn = false;
    }
    if (shows(enabledIcon) && isInside(x, y)) {
        showDown();
        dragOutside = false;
        toggleOn = true;
    }
}

void AutoButton::Event_MouseUp(int x, int y)
{
    if (isInside(x, y)) {
        if (isEnabled() && !Toggle)
            showUp();
        Q_EMIT Action();
    }
    // Dragged out and released there, the button emits neither Action nor MouseUp.
    if (dragOutside)
        dragOutside = false;
    else
        Q_EMIT MouseUp();
    // Comes last because an Action listener may have disabled the button, which then needs
    // disabledIcon.
    paintIcon();
}
