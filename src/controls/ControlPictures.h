#pragma once

#include <QImage>
#include <QString>
#include <functional>

// Where the custom controls get their picture pieces: by the name of the application's
// picture accessor ("popnormleft", "AddButton"). A picture that cannot be loaded is a null
// image, which draws nothing. Tests install a lookup of their own.
namespace ControlPictures {

using Lookup = std::function<QImage(const QString& name)>;

// An empty lookup brings back the application's pictures.
void setLookup(Lookup lookup);
QImage picture(const QString& name);

} // namespace ControlPictures
