#pragma once

#include <QMainWindow>
#include <QPointer>

namespace platform {
class Canvas;
class Label;
} // namespace platform

// The About window: the program's icon, name, tagline, version line, copyright and rights.
// One at a time; closing it releases it.
class wAbout : public QMainWindow
{
    Q_OBJECT

public:
    // The open window, or a new one, which opens visible.
    static wAbout* instance();

    void Show();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Escape closes it, as it closes every dialog.
    void keyPressEvent(QKeyEvent* event) override;

private:
    wAbout();
    void Event_Open();
    void Event_Close();
    void sGetWindowPosition();
    void sSetWindowPosition();

    platform::Label* sttProgramName;
    platform::Label* sttVersion;
    platform::Label* sttProgramSubName;
    platform::Label* sttCopyright;
    platform::Label* sttRights;
    platform::Canvas* can1;

    const QString pWindowName = QStringLiteral("About");
    static QPointer<wAbout> s_instance;
};
