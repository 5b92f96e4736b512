/*
 * Builds the window with its two equally wide canvases and remembers its geometry from one opening
 * to the next. It draws no chart itself: Resized tells whoever does that the pictures must be made
 * again. Closing stores the geometry under the name the constructor restores it by, then deletes
 * the window. That clears the QPointer, so the next instance() call builds a new window.
 */
#include "wCharts.h"

#include "core/mWindowGeometry.h"
#include "platform/Canvas.h"
#include "platform/WindowFrame.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QResizeEvent>

QPointer<wCharts> wCharts::s_instance;

namespace {

const QString kWindowName = QStringLiteral("Charts");
// With a layout spacing of 6, two canvases need 2 * 520 + 6 = 1046 by 380, before the margins.
const QSize kChartSize(520, 380);

platform::Canvas* newChartCanvas(QWidget* parent, const QString& help)
{
    auto* canvas = new platform::Canvas(parent);
    canvas->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    canvas->setToolTip(help);
    canvas->setFocusPolicy(Qt::NoFocus);
    return canvas;
}

} // namespace

wCharts* wCharts::instance()
{
    if (!s_instance)
        s_instance = new wCharts();
    return s_instance;
}

wCharts::wCharts()
{
    setAttribute(Qt::WA_DeleteOnClose);
    platform::WindowFrame::set(this, platform::WindowFrame::Document,
                               platform::WindowFrame::CloseButton |
                                   platform::WindowFrame::MinimizeButton);
    setWindowTitle(QStringLiteral("Charts"));
    auto* layout = new QHBoxLayout(this);
    canChart0 = newChartCanvas(this, QStringLiteral("Task Headings"));
    canChart1 = newChartCanvas(this, QStringLiteral("Vault Headings"));
    layout->addWidget(canChart0);
    layout->addWidget(canChart1);
    // Both charts at their size; a screen too small for that makes the window smaller
    // (platform::WindowPlacement), and the charts are drawn at the size their canvases get.
    setFixedSize(QSize(2 * kChartSize.width() + layout->spacing(), kChartSize.height())
                     .grownBy(layout->contentsMargins()));
    mWindowGeometry::sRestore(this, kWindowName);
}

void wCharts::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Qt lets the layout handle the event before the widget, so the canvases already have their
    // new sizes here.
    Q_EMIT Resized();
}

void wCharts::closeEvent(QCloseEvent* event)
{
    mWindowGeometry::sStore(this, kWindowName);
    event->accept();
}
