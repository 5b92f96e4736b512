// The tools that act on the item in the current page's editors: printing, speaking and
// mailing it, and the statistics charts with their grow animation.

#include "wMain.h"

#include "core/mCodebaseStd.h"
#include "core/mProgramInfo.h"
#include "itemtools/mCharts.h"
#include "itemtools/mItemOutput.h"
#include "itemtools/wCharts.h"
#include "platform/Canvas.h"
#include "platform/TabPanel.h"
#include "platform/Timer.h"

#include <QDesktopServices>
#include <QLineEdit>
#include <QSlider>
#include <QTextEdit>
#include <QUrl>

namespace {

const int kGrowStep = 40;

} // namespace

void wMain::bindItemToolEvents()
{
    connect(timAnimation0, &platform::Timer::Action, this,
            [this] { timAnimation_Action(timAnimation0, slideAnimate0); });
    connect(timAnimation1, &platform::Timer::Action, this,
            [this] { timAnimation_Action(timAnimation1, slideAnimate1); });
    connect(slideAnimate0, &QSlider::valueChanged, this, [this] { sChartRedraw(0); });
    connect(slideAnimate1, &QSlider::valueChanged, this, [this] { sChartRedraw(1); });
}

std::pair<QString, QString> wMain::fCurrentItem() const
{
    switch (tp1->value()) {
    case 0:
        return {edtTitle->text(), edtItem->toPlainText()};
    case 1:
        return {edtVTitle->text(), edtVItem->toPlainText()};
    case 2:
        return {edtMyTitle->text(), edtMyDescription->toPlainText()};
    }
    return {};
}

void wMain::sPrint()
{
    const auto [title, text] = fCurrentItem();
    if (text.isEmpty())
        return;
    mItemOutput::fPrintItem(title, text, this);
}

// An encrypted text (it begins "***") is never spoken.
void wMain::sSpeak()
{
    const QString text = fCurrentItem().second;
    if (text.isEmpty() || text.startsWith(QLatin1String("***")))
        return;
    mCodebaseStd::sSpeakText(text);
}

void wMain::sEmail()
{
    const auto [title, text] = fCurrentItem();
    if (text.isEmpty())
        return;
    const QString link = mItemOutput::fMailtoLink(mProgramInfo::GETpSupportContact(), title, text);
    QDesktopServices::openUrl(QUrl::fromEncoded(link.toLatin1(), QUrl::StrictMode));
}

// Each chart is drawn at full length from the data last read, then grows again from nothing.
void wMain::sDrawCharts()
{
    slideAnimate0->setValue(slideAnimate0->maximum());
    sChartRedraw(0);
    slideAnimate0->setValue(0);
    timAnimation0->setMode(platform::Timer::ModeMultiple);

    slideAnimate1->setValue(slideAnimate1->maximum());
    sChartRedraw(1);
    slideAnimate1->setValue(0);
    timAnimation1->setMode(platform::Timer::ModeMultiple);
}

void wMain::sChartRedraw(qint32 which)
{
    if (which == 0 || which == 1)
        sRenderChart(which);
}

void wMain::sRenderChart(qint32 which)
{
    platform::Canvas* canvas = chartCanvas(which);
    const QSlider* counter = which == 0 ? slideAnimate0 : slideAnimate1;
    const QImage picture = mCharts::fRenderChart(which, counter->value(), canvas->size());
    (which == 0 ? picChart : picChart2) = picture;
    canvas->setBackdrop(picture);
}

// The charts window's canvases while it is open, else the window's own hidden ones.
platform::Canvas* wMain::chartCanvas(qint32 which) const
{
    if (const wCharts* charts = wCharts::current())
        return which == 0 ? charts->canChart0 : charts->canChart1;
    return which == 0 ? canChart0 : canChart1;
}

void wMain::timAnimation_Action(platform::Timer* timer, QSlider* counter)
{
    if (counter->value() == counter->maximum()) {
        timer->setMode(platform::Timer::ModeOff);
        return;
    }
    counter->setValue(counter->value() + kGrowStep);
}
