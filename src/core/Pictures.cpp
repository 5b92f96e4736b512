/*
 * Loads image files from the resources folder into memory and hands out pointers to the kept
 * copies. Each accessor owns one function-local static slot and passes it to cached(), which fills
 * it on the first successful read. An accessor may also name a second accessor as its mask; that
 * one runs while the first picture is being loaded and fills its own slot. The slots are filled
 * without a lock, so first calls must not overlap on different threads.
 */
#include "Pictures.h"

#include "platform/ProgramFolder.h"

#include <QDir>
#include <QPainter>

#include <optional>

namespace Pictures {
namespace {

using Accessor = const QImage* (*)();

// The mask covers the picture from the top-left corner at its own size; pixels beyond it
// keep their opacity.
void applyMask(QImage& picture, const QImage& mask)
{
    // Work in opacity (white opaque): the picture's own alpha, then the inverted mask over it.
    QImage opacity(picture.size(), QImage::Format_RGB32);
    // One byte of alpha per pixel. A picture without an alpha channel gives 255 throughout, so its
    // opacity image starts out white.
    const QImage alpha = picture.convertToFormat(QImage::Format_Alpha8);
    // The new opacity image has undefined contents until this loop has written each pixel. Rows
    // are fetched through scanLine because their bytes may be padded.
    for (int y = 0; y < opacity.height(); ++y) {
        const uchar* from = alpha.constScanLine(y);
        auto* to = reinterpret_cast<QRgb*>(opacity.scanLine(y));
        for (int x = 0; x < opacity.width(); ++x)
            to[x] = qRgb(from[x], from[x], from[x]);
    }
    // ARGB32 keeps the mask's own transparency through the inversion. The inversion works on this
    // copy, so the cached mask that other callers hold is unchanged.
    QImage inverted = mask.convertToFormat(QImage::Format_ARGB32);
    inverted.invertPixels(QImage::InvertRgb);
    {
        // The block ends the painter before the opacity image is converted below; an image should
        // not be read while a painter is still active on it.
        QPainter painter(&opacity);
        // Drawn unscaled, with any part outside the picture clipped. An opaque mask pixel replaces
        // the opacity beneath it: black 0 was inverted to 255, grey 64 to 191, white 255 to 0. A
        // fully transparent mask pixel leaves the opacity as it was.
        painter.drawImage(0, 0, inverted);
    }
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    // Grey levels now serve as alpha, so in a picture that was opaque, a pixel under mask grey 64
    // ends with alpha 191.
    picture.setAlphaChannel(opacity.convertToFormat(QImage::Format_Grayscale8));
}

// The slot must belong to one accessor alone: once it is filled, neither the file name nor the
// mask is looked at again.
const QImage* cached(std::optional<QImage>& slot, const char* fileName, Accessor mask = nullptr)
{
    if (slot)
        return &*slot;
    QImage picture(QDir(platform::ProgramFolder::resourcesPath()).filePath(fileName));
    // The slot is still empty here, which is what makes a later call read the file again.
    if (picture.isNull())
        return nullptr;
    slot = std::move(picture);
    // The mask changes the picture in place before any caller sees it. If the mask cannot be read,
    // the picture is kept without one for the rest of the run, because the slot is already filled.
    if (mask) {
        if (const QImage* maskPicture = mask())
            applyMask(*slot, *maskPicture);
    }
    // The pointer refers to storage inside the static slot, which is not reset after filling, so
    // callers may keep it but must not delete it.
    return &*slot;
}

} // namespace

// clang-format off
const QImage* focuspic() { static std::optional<QImage> slot; return cached(slot, "focuspic.png"); }
// A QImage holds one still picture, so an animated GIF would give its first frame.
const QImage* mission() { static std::optional<QImage> slot; return cached(slot, "mission.gif"); }
const QImage* inspiration() { static std::optional<QImage> slot; return cached(slot, "inspiration.png"); }
const QImage* values() { static std::optional<QImage> slot; return cached(slot, "values.gif"); }
const QImage* thoughts() { static std::optional<QImage> slot; return cached(slot, "thoughts.png"); }
const QImage* search() { static std::optional<QImage> slot; return cached(slot, "search.png"); }
const QImage* Corvane_red_blue_tp_100() { static std::optional<QImage> slot; return cached(slot, "Corvane_red_blue_tp_100.png"); }
const QImage* goals() { static std::optional<QImage> slot; return cached(slot, "goals.jpg"); }
const QImage* dropfilesheretoencrypy() { static std::optional<QImage> slot; return cached(slot, "dropfilesheretoencrypy.png"); }
const QImage* print1() { static std::optional<QImage> slot; return cached(slot, "print.png"); }
const QImage* speak1() { static std::optional<QImage> slot; return cached(slot, "speak.png"); }
const QImage* mask_left() { static std::optional<QImage> slot; return cached(slot, "mask_left.jpg"); }
const QImage* mask_mid() { static std::optional<QImage> slot; return cached(slot, "mask_mid.jpg"); }
const QImage* mask_right() { static std::optional<QImage> slot; return cached(slot, "mask_right.jpg"); }
// Hyphens cannot stand in a C++ name, so the file name has to be spelled out apart from the
// accessor's.
const QImage* popclickleft() { static std::optional<QImage> slot; return cached(slot, "pop-click-left.jpg"); }
const QImage* popclickmid() { static std::optional<QImage> slot; return cached(slot, "pop-click-mid.jpg"); }
const QImage* popclickrightnomenu() { static std::optional<QImage> slot; return cached(slot, "pop-click-right-nomenu.jpg"); }
const QImage* popclickright() { static std::optional<QImage> slot; return cached(slot, "pop-click-right.jpg"); }
const QImage* popdisright() { static std::optional<QImage> slot; return cached(slot, "pop-dis-right.jpg"); }
const QImage* popnormleft() { static std::optional<QImage> slot; return cached(slot, "pop-norm-left.jpg"); }
const QImage* popnormmid() { static std::optional<QImage> slot; return cached(slot, "pop-norm-mid.jpg"); }
const QImage* popnormrightnomenu() { static std::optional<QImage> slot; return cached(slot, "pop-norm-right-nomenu.jpg"); }
const QImage* popnormright() { static std::optional<QImage> slot; return cached(slot, "pop-norm-right.jpg"); }
const QImage* supportMask() { static std::optional<QImage> slot; return cached(slot, "supportMask.png"); }
const QImage* support() { static std::optional<QImage> slot; return cached(slot, "support.png", supportMask); }
const QImage* ico_Voskelpro() { static std::optional<QImage> slot; return cached(slot, "ico_Voskelpro.png"); }
// The mask accessor is defined further down; its declaration in the header lets it be named here.
const QImage* unlock() { static std::optional<QImage> slot; return cached(slot, "unlock.png", unlockMask); }
const QImage* lockMask() { static std::optional<QImage> slot; return cached(slot, "lockMask.png"); }
const QImage* unlockMask() { static std::optional<QImage> slot; return cached(slot, "unlockMask.png"); }
const QImage* lock() { static std::optional<QImage> slot; return cached(slot, "lock.png", lockMask); }
const QImage* prefs() { static std::optional<QImage> slot; return cached(slot, "prefs.png", prefsMask); }
const QImage* prefsMask() { static std::optional<QImage> slot; return cached(slot, "prefsMask.png"); }
const QImage* ico_clipboard() { static std::optional<QImage> slot; return cached(slot, "ico_clipboard.png"); }
// Qt reads TIFF through an image-format plugin. Without it the picture is null and the accessor
// returns nullptr, as for an absent file.
const QImage* actionMenuButton() { static std::optional<QImage> slot; return cached(slot, "actionMenuButton.tif"); }
const QImage* AddButton() { static std::optional<QImage> slot; return cached(slot, "AddButton.tif"); }
// The extension is written .tiff here, unlike the .tif of its neighbours, and has to match the
// file on disk.
const QImage* DeleteButton() { static std::optional<QImage> slot; return cached(slot, "DeleteButton.tiff"); }
const QImage* HelpButton() { static std::optional<QImage> slot; return cached(slot, "HelpButton.tif"); }
const QImage* RemoveButton() { static std::optional<QImage> slot; return cached(slot, "RemoveButton.tif"); }
const QImage* addrecord_small() { static std::optional<QImage> slot; return cached(slot, "addrecord small.png"); }
const QImage* Corvane_red_blue_tp155_vert() { static std::optional<QImage> slot; return cached(slot, "Corvane_red_blue_tp155_vert.png"); }
const QImage* copytoclipboard() { static std::optional<QImage> slot; return cached(slot, "copytoclipboard.png"); }
const QImage* savetodisk() { static std::optional<QImage> slot; return cached(slot, "savetodisk.png"); }
const QImage* Corvane_red_blue_tp() { static std::optional<QImage> slot; return cached(slot, "Corvane_red_blue_tp.png"); }
const QImage* Corvane_vert() { static std::optional<QImage> slot; return cached(slot, "Corvane_vert.png"); }
const QImage* process() { static std::optional<QImage> slot; return cached(slot, "process.png", processMask); }
const QImage* processMask() { static std::optional<QImage> slot; return cached(slot, "processMask.png"); }
const QImage* sqlite() { static std::optional<QImage> slot; return cached(slot, "sqlite.gif"); }
// clang-format on

} // namespace Pictures
