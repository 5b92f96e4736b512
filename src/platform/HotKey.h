#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace platform {

// The plug-in kit's four-character code as its 32-bit value ("_a08" gives 0x5F613038).
quint32 OSTypeFromStringMBS(const QString& code);

// An application-wide event listener: once it listens it receives every press of a
// registered global hot key, with the key's signature and id.
class ApplicationEvents : public QObject
{
    Q_OBJECT

public:
    ~ApplicationEvents() override;
    void Listen();

protected:
    virtual void Event_HotKeyPressed(qint32 signature, qint32 id) = 0;

private:
    friend void deliverHotKey(quint32 signature, qint32 id);
};

// A system-wide hot key, given as the Mac keyboard gives it (key code 36 is Return;
// modifiers Command 256, Shift 512, Option 2048, Control 4096). On X11 it is a key grab
// on the root window, taken with and without CapsLock and NumLock so those locks do not
// stop it. The grab lasts as long as the object.
class CarbonHotKey
{
public:
    // LastError after AddKey.
    static constexpr int kHotKeyExists = -9878;  // another program holds the combination
    static constexpr int kHotKeyInvalid = -9879; // a key this layer cannot name
    static constexpr int kHotKeyNoX11 = -9880;   // no X11 display (a Wayland-only session)

    CarbonHotKey() = default;
    ~CarbonHotKey();
    CarbonHotKey(const CarbonHotKey&) = delete;
    CarbonHotKey& operator=(const CarbonHotKey&) = delete;

    void AddKey(int keyCode, int modifiers, quint32 signature, qint32 id);
    int LastError = 0;

private:
    int m_registration = -1;
};

namespace HotKeys {

// Test seam: decides every grab in place of the X server (0 or a LastError value);
// an empty function brings the X server back.
void setGrabberForTests(std::function<int(int keyCode, int modifiers)> grabber);
// Test seam: a key press as the X server reports it for a grabbed key; reaches the
// listeners when such a key is registered.
void press(int keyCode, int modifiers);

} // namespace HotKeys
} // namespace platform
