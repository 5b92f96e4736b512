/*
 * Grabs key combinations on the X11 root window and passes their presses to the listening objects.
 * AddKey has the grab made, by the X server or by a test's grabber, and on success files a
 * Registration under a new number in the shared HotKeyCentre. A press then comes in through the
 * native event filter, or through press() in tests, is matched against those registrations and
 * goes through deliverHotKey to each listener. The number kept in the CarbonHotKey leads its
 * destructor back to the registration, to release the grab and drop the entry.
 */
#include "HotKey.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

namespace platform {

void deliverHotKey(quint32 signature, qint32 id);

namespace {

constexpr int kMacReturnKey = 36;
constexpr int kMacCommand = 256;
constexpr int kMacShift = 512;
constexpr int kMacOption = 2048;
constexpr int kMacControl = 4096;
constexpr xcb_keysym_t kReturnKeysym = 0xff0d;
constexpr xcb_keysym_t kNumLockKeysym = 0xff7f;
constexpr uint8_t kBadAccess = 10;

template <class T> using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

struct Registration
{
    int keyCode;
    int modifiers;
    quint32 signature;
    qint32 id;
    std::vector<xcb_keycode_t> xKeyCodes; // none when a test grabbed it
    uint16_t xModifiers = 0;
};

// Every registered key and every listener of the run; it reads the key presses of the
// grabbed keys before Qt sees them.
class HotKeyCentre : public QAbstractNativeEventFilter
{
public:
    // Ordered by registration number, so when two entries match one press the older one is
    // delivered.
    std::map<int, Registration> keys;
    std::vector<ApplicationEvents*> listeners;
    std::function<int(int, int)> grabber;
    uint16_t numLockMask = XCB_MOD_MASK_2;
    int nextRegistration = 0;
    bool filtering = false;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit of the type marks an event another client sent; masking it off lets such a
        // key press match as well.
        if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
            return false;
        const auto* key = static_cast<const xcb_key_press_event_t*>(message);
        // The low eight bits hold the modifiers and the higher ones the mouse buttons. Taking out
        // the lock bits as well lets one stored mask match all four grabbed variants: with NumLock
        // on 16, a state of 23 (Shift 1, CapsLock 2, Control 4, NumLock 16) becomes 5.
        const uint16_t state = key->state & 0xff & ~(XCB_MOD_MASK_LOCK | numLockMask);
        for (const auto& [number, registration] : keys) {
            for (const xcb_keycode_t code : registration.xKeyCodes) {
                if (code == key->detail && registration.xModifiers == state) {
                    deliverHotKey(registration.signature, registration.id);
                    // Returning at once keeps the loop off the map, which a listener may have
                    // changed by destroying a hot key; true also stops Qt from handling the press.
                    return true;
                }
            }
        }
        return false;
    }
};

HotKeyCentre& centre()
{
    static HotKeyCentre instance;
    return instance;
}

// Null unless the application runs on Qt's xcb platform, which AddKey reports as kHotKeyNoX11.
xcb_connection_t* x11Connection()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t* connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

std::vector<xcb_keycode_t> keyCodesOf(xcb_key_symbols_t* symbols, xcb_keysym_t keysym)
{
    std::vector<xcb_keycode_t> codes;
    std::unique_ptr<xcb_keycode_t, decltype(&std::free)> found(
        xcb_key_symbols_get_keycode(symbols, keysym), &std::free);
    // The library returns a list it allocated, ended by XCB_NO_SYMBOL, or null when no key carries
    // the symbol; null gives an empty result. Several keys may carry one symbol.
    for (const xcb_keycode_t* code = found.get(); code && *code != XCB_NO_SYMBOL; ++code)
        codes.push_back(*code);
    return codes;
}

// The modifier bit that NumLock sets: the one whose keys include NumLock's key.
uint16_t numLockMask(xcb_connection_t* connection, const std::vector<xcb_keycode_t>& numLock)
{
    XcbReply<xcb_get_modifier_mapping_reply_t> mapping(
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr),
        &std::free);
    if (!mapping)
        return XCB_MOD_MASK_2;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mapping.get());
    const int perModifier = mapping->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            for (const xcb_keycode_t code : numLock) {
                // The reply is a flat table of eight rows, one per modifier bit, each perModifier
                // codes long. With 4 codes per row, row 4 starts at index 16, and a match there
                // returns 1 << 4, or 16. Unused places hold 0, hence the check against
                // XCB_NO_SYMBOL.
                if (code != XCB_NO_SYMBOL && codes[modifier * perModifier + i] == code)
                    return uint16_t(1u << modifier);
            }
        }
    }
    return XCB_MOD_MASK_2;
}

uint16_t xModifiersOf(int macModifiers)
{
    uint16_t mask = 0;
    if (macModifiers & kMacShift)
        mask |= XCB_MOD_MASK_SHIFT;
    if (macModifiers & kMacOption)
        mask |= XCB_MOD_MASK_1;
    // Command and Control share the X Control bit, so combinations that differ just in these two
    // become the same grab: Command and Shift (768) gives 5, as does Control and Shift (4608).
    if (macModifiers & (kMacCommand | kMacControl))
        mask |= XCB_MOD_MASK_CONTROL;
    return mask;
}

// A grab matches the exact modifier state, so each lock combination needs its own. For modifiers 5
// and NumLock on 16 these are 5, 7, 21 and 23. Reads the centre's NumLock mask, which must be set
// before the first grab.
std::vector<uint16_t> lockVariants(uint16_t modifiers)
{
    const uint16_t numLock = centre().numLockMask;
    return {modifiers, uint16_t(modifiers | XCB_MOD_MASK_LOCK), uint16_t(modifiers | numLock),
            uint16_t(modifiers | XCB_MOD_MASK_LOCK | numLock)};
}

void ungrab(xcb_connection_t* connection, const Registration& registration)
{
    for (const xcb_keycode_t code : registration.xKeyCodes) {
        for (const uint16_t variant : lockVariants(registration.xModifiers))
            xcb_ungrab_key(connection, code, rootWindow(connection), variant);
    }
    xcb_flush(connection);
}

// Takes every grab of the registration, or none: 0 or the LastError value.
int grabOnX11(Registration& registration)
{
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return CarbonHotKey::kHotKeyNoX11;
    if (registration.keyCode != kMacReturnKey)
        return CarbonHotKey::kHotKeyInvalid;
    std::unique_ptr<xcb_key_symbols_t, decltype(&xcb_key_symbols_free)> symbols(
        xcb_key_symbols_alloc(connection), &xcb_key_symbols_free);
    if (!symbols)
        return CarbonHotKey::kHotKeyInvalid;
    registration.xKeyCodes = keyCodesOf(symbols.get(), kReturnKeysym);
    if (registration.xKeyCodes.empty())
        return CarbonHotKey::kHotKeyInvalid;
    // Comes before the grabs because lockVariants and the event filter both work with this mask.
    centre().numLockMask = numLockMask(connection, keyCodesOf(symbols.get(), kNumLockKeysym));
    registration.xModifiers = xModifiersOf(registration.modifiers);

    int result = 0;
    for (const xcb_keycode_t code : registration.xKeyCodes) {
        for (const uint16_t variant : lockVariants(registration.xModifiers)) {
            // Checking each request waits for the server's answer, which ties an error to its own
            // grab and keeps it out of Qt's event stream. The first error decides the result,
            // though the remaining grabs are still tried.
            XcbReply<xcb_generic_error_t> error(
                xcb_request_check(connection, xcb_grab_key_checked(
                                                  connection, 0, rootWindow(connection), variant,
                                                  code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)),
                &std::free);
            if (error && result == 0)
                result = error->error_code == kBadAccess ? CarbonHotKey::kHotKeyExists
                                                         : CarbonHotKey::kHotKeyInvalid;
        }
    }
    if (result != 0) {
        // Some variants may have been granted before or after the refused one; releasing the whole
        // set leaves none behind. Ungrabbing a combination this client does not hold has no
        // effect.
        ungrab(connection, registration);
        registration.xKeyCodes.clear();
        return result;
    }
    // One filter serves all registrations, so it is installed with the first successful grab and
    // stays in place afterwards.
    if (!centre().filtering) {
        QCoreApplication::instance()->installNativeEventFilter(&centre());
        centre().filtering = true;
    }
    return 0;
}

} // namespace

void deliverHotKey(quint32 signature, qint32 id)
{
    // A listener may go while it handles the press.
    const std::vector<ApplicationEvents*> listeners = centre().listeners;
    for (ApplicationEvents* listener : listeners)
        listener->Event_HotKeyPressed(qint32(signature), id);
}

quint32 OSTypeFromStringMBS(const QString& code)
{
    // Shorter codes are filled with spaces and longer ones cut to four bytes, so the indexing
    // below stays in range: "ab" gives 0x61622020.
    const QByteArray bytes = code.toLatin1().leftJustified(4, ' ', true);
    return (quint32(uchar(bytes[0])) << 24) | (quint32(uchar(bytes[1])) << 16) |
           (quint32(uchar(bytes[2])) << 8) | quint32(uchar(bytes[3]));
}

ApplicationEvents::~ApplicationEvents()
{
    std::erase(centre().listeners, this);
}

// Calling this again changes nothing, so a listener gets each press once.
void ApplicationEvents::Listen()
{
    if (std::find(centre().listeners.begin(), centre().listeners.end(), this) ==
        centre().listeners.end())
        centre().listeners.push_back(this);
}

CarbonHotKey::~CarbonHotKey()
{
    // An object whose AddKey never succeeded still holds -1, which matches no entry because
    // numbers start at 0.
    const auto found = centre().keys.find(m_registration);
    if (found == centre().keys.end())
        return;
    // A key taken by a test's grabber has no X key codes, and without a connection there is
    // nothing to release; the entry itself goes in either case.
    if (xcb_connection_t* connection = x11Connection();
        connection && !found->second.xKeyCodes.empty())
        ungrab(connection, found->second);
    centre().keys.erase(found);
}

void CarbonHotKey::AddKey(int keyCode, int modifiers, quint32 signature, qint32 id)
{
    Registration registration{keyCode, modifiers, signature, id, {}, 0};
    // The test grabber leaves xKeyCodes empty, so such an entry can be reached through press() but
    // not through the event filter.
    LastError = centre().grabber ? centre().grabber(keyCode, modifiers) : grabOnX11(registration);
    if (LastError != 0)
        return;
    m_registration = centre().nextRegistration++;
    centre().keys.emplace(m_registration, std::move(registration));
}

namespace HotKeys {

void setGrabberForTests(std::function<int(int keyCode, int modifiers)> grabber)
{
    centre().grabber = std::move(grabber);
}

void press(int keyCode, int modifiers)
{
    for (const auto& [number, registration] : centre().keys) {
        // Compares the Mac values as given to AddKey, not the X ones, so it needs no X server;
        // Command and Control stay distinct here.
        if (registration.keyCode == keyCode && registration.modifiers == modifiers) {
            deliverHotKey(registration.signature, registration.id);
            return;
        }
    }
}

} // namespace HotKeys
} // namespace platform
