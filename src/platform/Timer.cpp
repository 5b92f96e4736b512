#include "Timer.h"

namespace platform {

Timer::Timer(QObject* parent, int period, Mode mode) : QObject(parent), m_period(period)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &Timer::fire);
    setMode(mode);
}

void Timer::setMode(Mode mode)
{
    m_mode = mode;
    if (mode == ModeOff)
        m_timer.stop();
    else
        m_timer.start(m_period);
}

void Timer::setPeriod(int milliseconds)
{
    m_period = milliseconds;
    if (m_mode != ModeOff)
        m_timer.start(m_period);
}

void Timer::fire()
{
    // A single shot is off before its handler runs, so the handler may start it again.
    if (m_mode == ModeSingle)
        setMode(ModeOff);
    else if (m_mode == ModeMultiple)
        m_timer.start(m_period);
    Q_EMIT Action();
}

} // namespace platform
