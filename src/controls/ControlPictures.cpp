/*
 * Turns a picture name into an image, either through a replaceable lookup or through a fixed table
 * of accessors. setLookup and picture share one stored lookup, which starts out empty, so the
 * table answers until one is installed. An installed lookup answers for every name; the table does
 * not fill in names it lacks.
 */
#include "ControlPictures.h"

#include "core/Pictures.h"

#include <QHash>

namespace ControlPictures {
namespace {

Lookup& installedLookup()
{
    // Built at the first call, so it exists even when a static initialiser elsewhere gets here
    // early.
    static Lookup lookup;
    return lookup;
}

QImage applicationPicture(const QString& name)
{
    using Accessor = const QImage* (*)();
    static const QHash<QString, Accessor> accessors = {
        {"popnormleft", Pictures::popnormleft},
        {"popnormmid", Pictures::popnormmid},
        {"popnormright", Pictures::popnormright},
        {"popnormrightnomenu", Pictures::popnormrightnomenu},
        {"popdisright", Pictures::popdisright},
        {"popclickleft", Pictures::popclickleft},
        {"popclickmid", Pictures::popclickmid},
        {"popclickright", Pictures::popclickright},
        {"popclickrightnomenu", Pictures::popclickrightnomenu},
        {"mask_left", Pictures::mask_left},
        {"mask_mid", Pictures::mask_mid},
        {"mask_right", Pictures::mask_right},
        {"AddButton", Pictures::AddButton},
        {"RemoveButton", Pictures::RemoveButton},
        {"actionMenuButton", Pictures::actionMenuButton},
        {"HelpButton", Pictures::HelpButton},
        {"DeleteButton", Pictures::DeleteButton},
    };
    // An unknown name gives a null accessor, so it ends as a null image just like an accessor that
    // returns nullptr.
    const Accessor accessor = accessors.value(name);
    const QImage* picture = accessor ? accessor() : nullptr;
    return picture ? *picture : QImage();
}

} // namespace

void setLookup(Lookup lookup)
{
    installedLookup() = std::move(lookup);
}

QImage picture(const QString& name)
{
    const Lookup& lookup = installedLookup();
    return lookup ? lookup(name) : applicationPicture(name);
}

} // namespace ControlPictures
