#include "wCharts.h"

#include "core/mWindowGeometry.h"
#include "platform/Canvas.h"
#include "platform/WindowFrame.h"

#include <QCloseEvent>
#include <QHBoxLayout>

QPointer<wCharts> wCharts::s_instance;

namespace {

const QString kWindowName = QStringLiteral("Charts");
const QSize kChartSize(520, 380);

platform::Canvas* newChartCanvas(QWidget* parent, const QString& help)
{
    auto* canvas = new platform::Canvas(parent);
    canvas->setFixedSize(kChartSize);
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
    layout->setSizeConstraint(QLayout::SetFixedSize);
    mWindowGeometry::sRestore(this, kWindowName);
}

void wCharts::closeEvent(QCloseEvent* event)
{
    mWindowGeometry::sStore(this, kWindowName);
    event->accept();
}
