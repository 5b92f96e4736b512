#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QWidget;

namespace platform {

// A control's file drop: while the control accepts drops, files and folders of every kind
// dragged onto it are taken and handed over as local paths, in the order the drag gives
// them.
class FileDrop : public QObject
{
public:
    // The handler lives as long as the control.
    static void install(QWidget* target, std::function<void(const QStringList&)> dropped);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FileDrop(QWidget* target, std::function<void(const QStringList&)> dropped);

    std::function<void(const QStringList&)> m_dropped;
};

} // namespace platform
