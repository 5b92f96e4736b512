/*
 * Filters the drag events of one control. A drag is accepted while it carries at least one local
 * file, and a drop passes the local paths to the handler, leaving other URLs out. The filter
 * consumes these events, so the control's own drag handlers do not see them.
 */
#include "FileDrop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace platform {
namespace {

QStringList localFiles(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            files << url.toLocalFile();
    }
    return files;
}

} // namespace

void FileDrop::install(QWidget* target, std::function<void(const QStringList&)> dropped)
{
    // The control is the filter's QObject parent and deletes it.
    new FileDrop(target, std::move(dropped));
}

FileDrop::FileDrop(QWidget* target, std::function<void(const QStringList&)> dropped)
    : QObject(target), m_dropped(std::move(dropped))
{
    target->installEventFilter(this);
}

bool FileDrop::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Qt's enter and move events both derive from QDropEvent, so one cast serves both.
        auto* drag = static_cast<QDropEvent*>(event);
        if (!localFiles(drag->mimeData()).isEmpty())
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList files = localFiles(drop->mimeData());
        if (files.isEmpty())
            return true;
        drop->acceptProposedAction();
        m_dropped(files);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace platform
