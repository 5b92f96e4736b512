/*
 * Moves a bar by drag or toggle and shifts and resizes the controls beside it. Event_MouseDrag and
 * ToggleMinimized each work out a distance in pixels and pass it to split, which picks the
 * neighbours, limits the distance and moves them with the bar. The callers apply Minimum and
 * Maximum; split itself guards only the neighbours' sizes. restorePos and Minimized carry the
 * state from one toggle to the next. Positions go through the window's form when there is one,
 * otherwise through plain widget geometry.
 */
#include "Splitter.h"

#include "platform/Form.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <climits>

namespace {

QImage& sharedLockPicture()
{
    static QImage picture;
    return picture;
}

bool isScrollBar(const QWidget* control)
{
    return qobject_cast<const QScrollBar*>(control) != nullptr;
}

// The bar's own name selects the list of controls it leaves alone; a bar with another name
// excludes nothing here. Case is ignored on both sides.
bool excludedByName(const QString& bar, const QString& control)
{
    static const QStringList splitter1 = {"vscrollbar", "Splitter2", "PropertyList"};
    static const QStringList splitter2 = {"Skin_EditField", "splitter1", "horizontalSB",
                                          "verticalSB"};
    if (bar.compare(QLatin1String("Splitter1"), Qt::CaseInsensitive) == 0)
        return splitter1.contains(control, Qt::CaseInsensitive);
    if (bar.compare(QLatin1String("Splitter2"), Qt::CaseInsensitive) == 0)
        return splitter2.contains(control, Qt::CaseInsensitive);
    return false;
}

} // namespace

Splitter::Splitter(QWidget* parent) : Canvas(parent) {}

QImage Splitter::LockPicture()
{
    return sharedLockPicture();
}

// The grip shows only while the window is active. Qt repaints a control when its window is
// activated or deactivated only where the palette tells the two states apart.
bool Splitter::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
        update();
    return Canvas::event(event);
}

void Splitter::Event_Open()
{
    // Gives the first restore a position to go to, and overwrites a value set before the bar
    // opened.
    restorePos = Minimum;
    PickCursor();
    if (sharedLockPicture().isNull())
        CreateLock();
}

void Splitter::Event_MouseEnter()
{
    // Chosen again on each entry because the direction follows from the current width and height,
    // which may have changed since opening.
    PickCursor();
}

void Splitter::PickCursor()
{
    setCursor(IsVertical() ? Qt::SplitHCursor : Qt::SplitVCursor);
}

bool Splitter::Event_MouseDown(int x, int y)
{
    setFocus();
    if (IsContextualClick()) {
        // force is true here, so a contextual click works even while Lock is set.
        ToggleMinimized(false, true);
    } else {
        mXAnchor = x;
        mYAnchor = y;
    }
    return true;
}

void Splitter::Event_MouseDrag(int x, int y)
{
    // Read afresh for each drag event: split has moved the bar since the last one, so delta is
    // only the distance still to go from the anchor.
    const QRect bar = bounds(this);
    const QSize window = contentSize();
    if (IsVertical()) {
        int delta = x - mXAnchor;
        // With the bar at 200 and Minimum 150, a delta of -70 would reach 130, so it becomes -50.
        if (bar.left() + delta < Minimum)
            delta = Minimum - bar.left();
        // With the bar at 200 and 8 wide, window 600 and Maximum 100, a delta of 350 is cut to
        // 292, which puts the bar's right edge at 500. This check runs second, so Maximum wins
        // when the window is too small for both.
        if (window.width() - Maximum < bar.left() + bar.width() + delta)
            delta = window.width() - Maximum - bar.left() - bar.width();
        VerticalSplit(delta);
    } else {
        int delta = y - mYAnchor;
        if (bar.top() + delta < Minimum)
            delta = Minimum - bar.top();
        if (window.height() - Maximum < bar.top() + bar.height() + delta)
            delta = window.height() - Maximum - bar.top() - bar.height();
        HorizontalSplit(delta);
    }
    // A dragged bar counts as open, so the next toggle collapses it and records its new position.
    Minimized = false;
}

void Splitter::Event_MouseUp(int, int)
{
    Q_EMIT Moved();
}

void Splitter::VerticalSplit(int delta)
{
    split(delta, true);
}

void Splitter::HorizontalSplit(int delta)
{
    split(delta, false);
}

// Whether a control of the window is one the bar moves or resizes.
bool Splitter::chosen(const QWidget* control, const QRect& bar, bool vertical) const
{
    // Only siblings qualify, since their positions are compared with the bar's.
    if (control == this || control->parentWidget() != parentWidget())
        return false;
    const QRect r = bounds(control);
    // The control must lie wholly within the bar's length: a vertical bar at top 20 and 300 high
    // takes controls between 20 and 320.
    if (vertical ? (r.top() < bar.top() || r.top() + r.height() > bar.top() + bar.height())
                 : (r.left() < bar.left() || r.left() + r.width() > bar.left() + bar.width()))
        return false;
    if (qobject_cast<const QPushButton*>(control) || qobject_cast<const QLabel*>(control) ||
        qobject_cast<const QCheckBox*>(control))
        return false;
    // Vertical bars leave controls out by name, horizontal ones leave out other splitters.
    if (vertical)
        return !excludedByName(objectName(), control->objectName());
    return qobject_cast<const Splitter*>(control) == nullptr;
}

// Neighbours after the bar (right or below) lose delta and move by it; the others grow by
// it. A vertical or square scroll bar beside a vertical bar only moves. The move stops where
// a neighbour would be left with a negative size.
void Splitter::split(int delta, bool vertical)
{
    const QRect bar = bounds(this);
    const int barPos = vertical ? bar.left() : bar.top();
    struct Change
    {
        QWidget* control;
        bool after;
        bool resize;
    };
    // Collected first and applied later, because the limits depend on all the neighbours and must
    // be known before one of them moves.
    QList<Change> changes;
    int lowest = INT_MIN;
    int highest = INT_MAX;
    if (platform::Form* form = platform::Form::of(this)) {
        for (QWidget* control : form->controls()) {
            if (!chosen(control, bar, vertical))
                continue;
            const QRect r = bounds(control);
            const bool after = (vertical ? r.left() : r.top()) > barPos;
            const bool resize = !vertical || !isScrollBar(control) || r.height() < r.width();
            changes.append({control, after, resize});
            if (!resize)
                continue;
            const int size = vertical ? r.width() : r.height();
            // A neighbour can give up no more than its size: with 120 pixels after the bar and 80
            // before it, delta stays within -80 to 120.
            if (after)
                highest = std::min(highest, std::max(0, size));
            else
                lowest = std::max(lowest, -std::max(0, size));
        }
    }
    // A side without a resizable neighbour keeps its INT limit and does not restrict the move.
    // Including 0 keeps the lower bound at or below the upper one, as std::clamp requires.
    delta = std::clamp(delta, std::min(lowest, 0), std::max(highest, 0));

    for (const Change& c : changes) {
        QRect r = bounds(c.control);
        if (vertical) {
            // Moving and then shrinking keeps the far edge in place: a control at 210 and 100
            // wide, with delta 30, goes to 240 and 70 wide, still ending at 310.
            if (c.after || !c.resize)
                r.moveLeft(r.left() + delta);
            if (c.resize)
                r.setWidth(r.width() + (c.after ? -delta : delta));
        } else {
            if (c.after)
                r.moveTop(r.top() + delta);
            r.setHeight(r.height() + (c.after ? -delta : delta));
        }
        setBounds(c.control, r);
    }
    // Uses the limited delta, so the bar stays level with its neighbours even when the caller
    // asked for more.
    setBounds(this, vertical ? bar.translated(delta, 0) : bar.translated(0, delta));
}

void Splitter::ToggleMinimized(bool toFarSide, bool force)
{
    if (Lock && !force)
        return;
    const QRect bar = bounds(this);
    const QSize window = contentSize();
    if (!Minimized) {
        if (IsVertical()) {
            // Stored before the split, while bar still tells the open position.
            restorePos = bar.left();
            VerticalSplit(toFarSide ? window.width() - Maximum - bar.left() - bar.width()
                                    : Minimum - bar.left());
        } else {
            restorePos = bar.top();
            HorizontalSplit(toFarSide ? window.height() - Maximum - bar.top() - bar.height()
                                      : Minimum - bar.top());
        }
        // Set even if split stopped short of the edge, since the way back is worked out from
        // restorePos and not from the distance travelled.
        Minimized = true;
    } else {
        if (IsVertical()) {
            // The window may have been resized meanwhile. With restorePos 500, window 450, Maximum
            // 50 and a bar 8 wide, the near-side restore goes to 392.
            const int target = toFarSide
                                   ? std::max(Minimum, restorePos)
                                   : std::min(restorePos, window.width() - Maximum - bar.width());
            VerticalSplit(target - bar.left());
        } else {
            HorizontalSplit(restorePos - bar.top());
        }
        Minimized = false;
    }
    Q_EMIT Moved();
}

void Splitter::Event_Paint(QPainter& g)
{
    const bool vertical = IsVertical();
    if (isActiveWindow() && isEnabled()) {
        const int cx = width() / 2;
        const int cy = height() / 2;
        // Five points spaced 4 apart around the middle: on a vertical bar 100 high they sit at 42,
        // 46, 50, 54 and 58.
        for (int step : {0, -4, -8, 4, 8}) {
            if (vertical)
                DrawHandlePoint(g, cx, cy + step);
            else
                DrawHandlePoint(g, cx + step, cy);
        }
    }
    const QImage& lock = sharedLockPicture();
    // Centred across the bar and 4 pixels above its lower end; a horizontal bar shows no lock.
    if (vertical && enableLock && !lock.isNull())
        g.drawImage((width() - lock.width()) / 2, height() - lock.height() - 4, lock);
}

void Splitter::DrawHandlePoint(QPainter& g, int x, int y)
{
    // A dark pixel with a white one diagonally below it reads as a small dent.
    g.fillRect(x, y, 1, 1, QColor(0x33, 0x33, 0x33));
    g.fillRect(x + 1, y + 1, 1, 1, QColor(0xFF, 0xFF, 0xFF));
}

void Splitter::CreateLock()
{
    // Rows 0 and 1 are the shackle, rows 2 to 6 the body; 0 leaves a pixel as new.
    static const QRgb pixels[7][6] = {
        {0, 0x777777, 0x222222, 0x000000, 0x777777, 0},
        {0xDDDDDD, 0x222222, 0xFFFF33, 0x000000, 0x111111, 0},
        {0x333333, 0x444444, 0x555555, 0x333333, 0x222222, 0x000000},
        {0x333333, 0xBBBBBB, 0xDDDDDD, 0xAAAAAA, 0x555555, 0x111111},
        {0x333333, 0x444444, 0x555555, 0xAAAAAA, 0x555555, 0x000000},
        {0x333333, 0xBBBBBB, 0xDDDDDD, 0xAAAAAA, 0x555555, 0x000000},
        {0x333333, 0x444444, 0x555555, 0x333333, 0x222222, 0x000000},
    };
    // Black and "leave as new" are both 0 in the colour table, so this table tells them apart. The
    // rows not listed are false, meaning drawn.
    static const bool unset[7][6] = {{true, false, false, false, false, true},
                                     {false, false, false, false, false, true}};
    QImage lock(6, 7, QImage::Format_ARGB32);
    lock.fill(Qt::transparent);
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 6; ++x) {
            // The colours carry no alpha, so it is added here; without it the pixels would be
            // fully transparent.
            if (!unset[y][x])
                lock.setPixel(x, y, 0xFF000000u | pixels[y][x]);
        }
    }
    sharedLockPicture() = lock;
}

QRect Splitter::bounds(const QWidget* control) const
{
    const platform::Form* form = platform::Form::of(this);
    return form ? form->bounds(control) : control->geometry();
}

void Splitter::setBounds(QWidget* control, const QRect& rect)
{
    if (platform::Form* form = platform::Form::of(this))
        form->setBounds(control, rect);
    else
        control->setGeometry(rect);
}

QSize Splitter::contentSize() const
{
    // Without a form the parent's size is used, so the bar must have a parent.
    const platform::Form* form = platform::Form::of(this);
    return form ? form->window()->size() : parentWidget()->size();
}
