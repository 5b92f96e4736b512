#pragma once

#include <QObject>
#include <QTimer>

namespace platform {

// The framework's timer: off, single shot (fires once, then turns itself off) or multiple
// (fires every period). Setting a running mode starts counting afresh.
class Timer : public QObject
{
    Q_OBJECT

public:
    enum Mode
    {
        ModeOff = 0,
        ModeSingle = 1,
        ModeMultiple = 2
    };

    explicit Timer(QObject* parent = nullptr, int period = 1000, Mode mode = ModeOff);

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    int period() const { return m_period; }
    // Takes effect at once on a running timer.
    void setPeriod(int milliseconds);

    // What the end of a period does; tests call it instead of waiting.
    void fire();

Q_SIGNALS:
    void Action();

private:
    QTimer m_timer;
    int m_period;
    Mode m_mode = ModeOff;
};

} // namespace platform
