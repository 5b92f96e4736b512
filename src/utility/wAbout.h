#pragma once

#include <QPointer>
#include <QWidget>

namespace platform {
class Canvas;
class Label;
} // namespace platform

namespace utility {

// The tool's About window: its picture, name, sub-name, version line and copyright. One at a
// time; closing it releases it.
class wAbout : public QWidget
{
    Q_OBJECT

public:
    // The open window, or a new one, which opens visible.
    static wAbout* instance();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    wAbout();
    void Event_Open();
    void Event_Close();
    void sGetWindowPosition();
    void sSetWindowPosition();

    platform::Label* sttCopyright;
    platform::Label* sttVersion;
    platform::Label* sttProgramSubName;
    platform::Label* sttProgramName;
    platform::Canvas* can1;

    const QString pWindowName = QStringLiteral("About");
    static QPointer<wAbout> s_instance;
};

} // namespace utility
