#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QStringList>

#include <memory>

class QChart;

// The two statistics charts: chart 0 shows each heading's share of the tasks filed under
// headings, chart 1 each category's share of the vault items, as horizontal bars in percent.
// The bars grow with a counter from 0 (no length) to 1000 (full length).
namespace mCharts {

const qint32 kFullLength = 1000;

// Loads the labels and counts of the chart from the database. False when they could not be
// read: told, and the chart keeps what it had.
bool sCreateChartData_0();
bool sCreateChartData_1();
// Loads both charts, or neither when either could not be read: the two are drawn together.
bool sCreateChartData();

// The chart as it stands at the counter, ready to be drawn; which is 0 or 1.
std::unique_ptr<QChart> fBuildChart(int which, qint32 counter);
// The chart drawn into a picture of the given size.
QImage fRenderChart(int which, qint32 counter, const QSize& size);

// The module's values of one chart: the fetched labels and counts, and the values the last
// render was given.
QStringList GETpLabels(int which);
QList<double> GETpDataCopy(int which);
QList<double> GETpData(int which);

} // namespace mCharts
