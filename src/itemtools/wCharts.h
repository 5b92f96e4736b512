#pragma once

#include <QPointer>
#include <QWidget>

namespace platform {
class Canvas;
}

// The window that shows the two statistics charts side by side, each on a canvas of its
// own. One instance, created on first use and deleted when closed.
class wCharts : public QWidget
{
    Q_OBJECT

public:
    static wCharts* instance();
    // The open window, or nullptr.
    static wCharts* current() { return s_instance; }

    platform::Canvas* canChart0 = nullptr; // "Task Headings"
    platform::Canvas* canChart1 = nullptr; // "Vault Headings"

Q_SIGNALS:
    // The canvases have a new size: charts drawn before no longer fit them.
    void Resized();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    wCharts();

    static QPointer<wCharts> s_instance;
};
