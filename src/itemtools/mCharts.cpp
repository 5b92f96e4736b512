#include "mCharts.h"

#include "core/mCodebaseStd.h"
#include "data/mCodeBaseDBd.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QHorizontalBarSeries>
#include <QLinearGradient>
#include <QPainter>
#include <QValueAxis>

namespace mCharts {
namespace {

struct ChartData
{
    QStringList pLabels;
    QList<double> pData;
    QList<double> pDataCopy;
};

ChartData g_chart[2];

// The chart reads tell a database they could not read with a number of their own.
constexpr int kReadWarning = 12;

const QString kTitles[2] = {QStringLiteral("Task Headings"), QStringLiteral("Vault Headings")};

// The plot area keeps these margins inside the picture: 115 left, 40 top, 25 right, 40 below.
QRectF plotArea(const QSizeF& size)
{
    return QRectF(115, 40, size.width() - 140, size.height() - 80);
}

QFont chartFont(int pixels)
{
    QFont font;
    font.setPixelSize(pixels);
    return font;
}

void sFillChartData(int which, mCodeBaseDBd::Rows& rows)
{
    ChartData& chart = g_chart[which];
    chart = ChartData();
    for (rows->moveFirst(); !rows->eof(); rows->moveNext()) {
        chart.pLabels << rows->field(QStringLiteral("LAB")).toString();
        const double count = rows->field(QStringLiteral("QTY")).toString().toDouble();
        chart.pData << count;
        chart.pDataCopy << count;
    }
}

// A read that failed is told and leaves the chart as it was.
bool sCreateChartData(int which, mCodeBaseDBd::Rows rows)
{
    if (mCodeBaseDBd::fFetchFailed(rows, kReadWarning))
        return false;
    sFillChartData(which, rows);
    return true;
}

bool isChart(int which)
{
    return which == 0 || which == 1;
}

} // namespace

bool sCreateChartData_0()
{
    return sCreateChartData(0, mCodeBaseDBd::fFetchHeadingsChartData());
}

bool sCreateChartData_1()
{
    return sCreateChartData(1, mCodeBaseDBd::fFetchCategoryChartData());
}

bool sCreateChartData()
{
    mCodeBaseDBd::Rows headings = mCodeBaseDBd::fFetchHeadingsChartData();
    if (mCodeBaseDBd::fFetchFailed(headings, kReadWarning))
        return false;
    mCodeBaseDBd::Rows categories = mCodeBaseDBd::fFetchCategoryChartData();
    if (mCodeBaseDBd::fFetchFailed(categories, kReadWarning))
        return false;
    sFillChartData(0, headings);
    sFillChartData(1, categories);
    return true;
}

std::unique_ptr<QChart> fBuildChart(int which, qint32 counter)
{
    if (!isChart(which))
        return nullptr;
    ChartData& data = g_chart[which];

    // Every render starts again from the fetched counts: percentages of the total, each capped
    // where the largest has grown to.
    data.pData = data.pDataCopy;
    double total = 0.0;
    for (double value : std::as_const(data.pData))
        total += value;
    if (total > 0.0) {
        const double factor = 100.0 / total;
        for (double& value : data.pData)
            value *= factor;
    }
    double max = 0.0;
    for (double value : std::as_const(data.pData)) {
        if (max < value)
            max = value;
    }
    const double cap = (max * double(counter)) / double(kFullLength);
    for (double& value : data.pData) {
        if (cap < value)
            value = cap;
    }

    auto chart = std::make_unique<QChart>();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setBackgroundBrush(Qt::white);
    chart->setBackgroundPen(Qt::NoPen);
    chart->setPlotAreaBackgroundBrush(QColor(0xF8, 0xF8, 0xF8));
    chart->setPlotAreaBackgroundVisible(true);
    chart->legend()->hide();
    chart->setTitle(kTitles[which]);
    chart->setTitleFont(chartFont(12));
    chart->setTitleBrush(Qt::black);

    auto* bars = new QBarSet(QString());
    for (double value : std::as_const(data.pData))
        bars->append(value);
    // A glare along the top of each bar, as far as flat bars show one.
    QLinearGradient glass(0, 0, 0, 1);
    glass.setCoordinateMode(QGradient::ObjectBoundingMode);
    glass.setColorAt(0.0, QColor(0xFF, 0xB0, 0xB0));
    glass.setColorAt(0.45, QColor(0xFF, 0x33, 0x33));
    glass.setColorAt(1.0, QColor(0xC8, 0x1E, 0x1E));
    bars->setBrush(glass);
    bars->setPen(Qt::NoPen);
    auto* series = new QHorizontalBarSeries;
    series->append(bars);
    chart->addSeries(series);

    // The names are kept as stored and shown as typed.
    auto* labels = new QBarCategoryAxis;
    for (const QString& label : std::as_const(data.pLabels))
        labels->append(mCodebaseStd::fSQLFriendlyDecode(label));
    labels->setGridLineVisible(false);
    auto* percent = new QValueAxis;
    percent->setRange(0.0, max + 5.0);
    percent->setTitleText(QStringLiteral("Percent"));
    percent->setTitleFont(chartFont(8));
    percent->setTitleBrush(Qt::black);
    percent->setGridLinePen(QPen(QColor(0xC0, 0xC0, 0xC0)));
    for (QAbstractAxis* axis :
         {static_cast<QAbstractAxis*>(labels), static_cast<QAbstractAxis*>(percent)}) {
        axis->setLinePen(QPen(Qt::black, 2));
        axis->setLabelsFont(chartFont(11));
    }
    chart->addAxis(labels, Qt::AlignLeft);
    chart->addAxis(percent, Qt::AlignBottom);
    series->attachAxis(labels);
    series->attachAxis(percent);
    return chart;
}

QImage fRenderChart(int which, qint32 counter, const QSize& size)
{
    std::unique_ptr<QChart> chart = fBuildChart(which, counter);
    QImage picture(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    if (!chart)
        return picture;
    QGraphicsScene scene;
    QChart* shown = chart.release();
    scene.addItem(shown);
    shown->resize(picture.size());
    shown->layout()->activate();
    // The plot area is reached through the margins: a fixed plot area (setPlotArea) moves
    // the bars but leaves the axes and the plot background where the labels' widths put
    // them. A side whose labels need more room than its margin keeps what the chart gives.
    const QRectF area = plotArea(picture.size());
    if (area.isValid()) {
        const QRectF automatic = shown->plotArea();
        const QMargins now = shown->margins();
        const auto side = [](int margin, qreal shift) {
            return std::max(0, margin + qRound(shift));
        };
        shown->setMargins(QMargins(side(now.left(), area.left() - automatic.left()),
                                   side(now.top(), area.top() - automatic.top()),
                                   side(now.right(), automatic.right() - area.right()),
                                   side(now.bottom(), automatic.bottom() - area.bottom())));
        shown->layout()->activate();
    }
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF whole(QPointF(0, 0), QSizeF(picture.size()));
    scene.render(&painter, whole, whole);
    return picture;
}

QStringList GETpLabels(int which)
{
    return isChart(which) ? g_chart[which].pLabels : QStringList();
}

QList<double> GETpDataCopy(int which)
{
    return isChart(which) ? g_chart[which].pDataCopy : QList<double>();
}

QList<double> GETpData(int which)
{
    return isChart(which) ? g_chart[which].pData : QList<double>();
}

} // namespace mCharts
