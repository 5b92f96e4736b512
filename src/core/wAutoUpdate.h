#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class cAutoUpdate;

// The progress window of an update download. One at a time; closing it, by Cancel or its
// close box, stops the download it shows.
class wAutoUpdate : public QWidget
{
    Q_OBJECT

public:
    // The open window, or a new one, shown.
    static wAutoUpdate* instance();

    // Takes over the check whose download the window shows, releasing an earlier one.
    void Associate(cAutoUpdate* updater);

    QProgressBar* pbDownload;
    QLabel* stTitle;
    QLabel* stProgress;
    QPushButton* btnCancel;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    wAutoUpdate();
    void Event_Open();
    void btnCancel_Action();

    QPointer<cAutoUpdate> Updater;
    static QPointer<wAutoUpdate> s_instance;
};
