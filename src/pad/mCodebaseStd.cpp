/*
 * Gives the shared modules the pad's file names, formats its dates and registers the hot key. The
 * hot key objects belong to the application object, so they outlive the call that sets them up.
 */
#include "mCodebaseStd.h"

#include "core/mCodeBaseGlv.h"
#include "core/mCodebaseStd.h"
#include "pad/NanoVoskel.h"
#include "pad/myHotkey.h"
#include "platform/HotKey.h"

namespace pad::mCodebaseStd {

void sSetFileNameConstants()
{
    mCodeBaseGlv::SETpGeneralSettingsFileName(QStringLiteral("Voskelpro_GeneralSettings.q73"));
    mCodeBaseGlv::SETpLocalCacheFileName(QStringLiteral("Voskelpro_Cache.q73"));
}

QString fGetLongDateDisplay()
{
    return fGetLongDateDisplayAt(QDateTime::currentDateTime());
}

// MM is the month and mm the minutes; HH counts to 23, so three in the afternoon shows as 15.
QString fGetLongDateDisplayAt(const QDateTime& localTime)
{
    return localTime.toString(QStringLiteral("yyyy/MM/dd  HH:mm:ss"));
}

void sSetupHotKeys()
{
    constexpr int kReturnKey = 36;
    constexpr int kShiftOption = 512 + 2048;
    NanoVoskel* app = App();
    app->keyHotKey = std::make_unique<myHotkey>();
    // Listening starts before the key combination is registered below.
    app->keyHotKey->Listen();
    app->pHotKey = std::make_unique<platform::CarbonHotKey>();
    app->pHotKey->AddKey(kReturnKey, kShiftOption,
                         platform::OSTypeFromStringMBS(QStringLiteral("_a08")), 1);
    // The X11 case is tested ahead of the general one so that its message can name the cause.
    if (app->pHotKey->LastError == platform::CarbonHotKey::kHotKeyNoX11) {
        ::mCodebaseStd::sDisplayWarningMessage(
            QStringLiteral("Key Combination Not Registered ...\n"
                           "Global Hot Keys Need an X11 Session ..."));
    } else if (app->pHotKey->LastError != 0) {
        ::mCodebaseStd::sDisplayWarningMessage(
            QStringLiteral("Key Combination Not Registered ..."));
    }
}

} // namespace pad::mCodebaseStd
