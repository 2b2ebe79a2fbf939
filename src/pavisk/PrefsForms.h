#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QVariantList>
#include <optional>

// The forms in which fonts and colours are kept in the settings.
namespace Prefs {

// The default editor font: the system's fixed-pitch font at 13 pixels.
QFont defaultFont();

// The font called `name` at `size` pixels, or none when no such family is installed. "Menlo" is
// the system fixed-pitch font and "HelveticaNeue" the system sans font, so settings written
// elsewhere keep their meaning here.
std::optional<QFont> namedFont(const QString &name, double size);

// The font of a font string "<family> <pixel size>" (for example "DejaVu Sans Mono 13"). Always a
// usable font: an empty or unreadable string, or an unknown family, gives the fixed-pitch font
// (at the string's size when it has a sensible one).
QFont font(const QString &string);
// The font string of `font`, which names the family actually used; no font gives the string of
// defaultFont(). Font strings do not depend on the toolkit's own font serialisation.
QString string(const std::optional<QFont> &font);

// Font dialogs speak points, and font strings hold the platform's points, which are pixels here.
// A dialog opens on dialogFont of the stored string: its family at the string's size as the
// dialog's point size. What the user picks there is stored as stringOfDialogFont: the same family
// at the picked number, so the field, the editor and the next dialog all show the size picked.
QFont dialogFont(const QString &string);
QString stringOfDialogFont(const QFont &picked);

// The colour of an array of three or four numbers (red, green, blue, optional alpha; each
// clamped to 0...1); opaque black for anything else.
QColor color(const QVariantList &array);

} // namespace Prefs
