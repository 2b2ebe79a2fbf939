#include "pavisk/PrefsForms.h"

#include "platform/core/PropertyList.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <algorithm>

namespace {
constexpr int defaultPixelSize = 13;
constexpr double maxPixelSize = 1000;

// True when every character of the family advances by the same width, which is what an editor
// needs; fontconfig's spacing flag (QFontInfo::fixedPitch) is missing on some monospaced fonts.
bool isMonospaced(const QString &family) {
    QFont font(family);
    font.setPixelSize(defaultPixelSize);
    const QFontMetricsF metrics(font);
    return metrics.horizontalAdvance(QLatin1Char('i')) == metrics.horizontalAdvance(QLatin1Char('M'));
}

QString fixedFamily() {
    // The platform theme's fixed font first (offscreen and some themes offer none), then what
    // fontconfig calls monospace, then the font every Debian desktop has. Each is resolved only
    // when the one before is not monospaced: resolving loads a font.
    const QString system = QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
    if (isMonospaced(system))
        return system;
    QFont monospace(QStringLiteral("monospace"));
    monospace.setStyleHint(QFont::TypeWriter);
    const QString fontconfig = QFontInfo(monospace).family();
    if (isMonospaced(fontconfig))
        return fontconfig;
    const QString everywhere = QStringLiteral("DejaVu Sans Mono");
    return isMonospaced(everywhere) ? everywhere : fontconfig;
}

std::optional<QString> installedFamily(const QString &name) {
    if (name == QLatin1String("Menlo"))
        return fixedFamily();
    if (name == QLatin1String("HelveticaNeue") || name == QLatin1String("Helvetica Neue"))
        return QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family();
    if (name.isEmpty())
        return std::nullopt;
    const QFontDatabase fonts;
    if (fonts.hasFamily(name))
        return name;
    // A family that two foundries install is listed only as "Name [foundry]"; the plain name
    // still finds it.
    const QString prefix = name + QStringLiteral(" [");
    for (const QString &family : fonts.families())
        if (family.startsWith(prefix, Qt::CaseInsensitive) && family.endsWith(QLatin1Char(']')))
            return name;
    return std::nullopt;
}

// "Nimbus Mono PS" of "Nimbus Mono PS [urw]": a stored family names no foundry.
QString withoutFoundry(QString family) {
    if (family.endsWith(QLatin1Char(']'))) {
        const int open = family.lastIndexOf(QStringLiteral(" ["));
        if (open > 0)
            family.truncate(open);
    }
    return family;
}

QFont fontOf(const QString &family, int pixelSize) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    return font;
}
} // namespace

namespace Prefs {

QFont defaultFont() {
    return fontOf(fixedFamily(), defaultPixelSize);
}

std::optional<QFont> namedFont(const QString &name, double size) {
    const auto family = installedFamily(name);
    if (!family)
        return std::nullopt;
    return fontOf(*family, size >= 1 && size <= maxPixelSize ? qRound(size) : defaultPixelSize);
}

QFont font(const QString &string) {
    const QString text = string.simplified();
    const int split = text.lastIndexOf(u' ');
    bool hasSize = false;
    const double size = split > 0 ? text.mid(split + 1).toDouble(&hasSize) : 0;
    const QString family = hasSize ? text.left(split) : text;
    const int pixelSize = hasSize && size >= 1 && size <= maxPixelSize ? qRound(size) : defaultPixelSize;
    if (auto named = namedFont(family, pixelSize))
        return *named;
    return fontOf(fixedFamily(), pixelSize);
}

QString string(const std::optional<QFont> &font) {
    const QFont chosen = font.value_or(defaultFont());
    const QFontInfo used(chosen);
    const int pixelSize = chosen.pixelSize() > 0 ? chosen.pixelSize() : used.pixelSize();
    return withoutFoundry(used.family()) + u' ' + QString::number(pixelSize);
}

QFont dialogFont(const QString &string) {
    const QFont stored = font(string);
    QFont shown(stored.family());
    shown.setPointSizeF(stored.pixelSize());
    // The dialog looks the style up by name, and a regular face is often called "Book" or
    // "Regular", not "Normal": without its own name the dialog falls on another face.
    shown.setStyleName(QFontInfo(shown).styleName());
    return shown;
}

QString stringOfDialogFont(const QFont &picked) {
    const double size = picked.pointSizeF() > 0 ? picked.pointSizeF() : picked.pixelSize();
    QFont chosen(picked.family());
    chosen.setPixelSize(size >= 1 && size <= maxPixelSize ? qRound(size) : defaultPixelSize);
    return string(chosen);
}

QColor color(const QVariantList &array) {
    if ((array.size() != 3 && array.size() != 4) ||
        !std::all_of(array.begin(), array.end(), PropertyList::isNumber))
        return QColor(Qt::black);
    const auto component = [&](int i) {
        return i < array.size() ? std::clamp(array[i].toDouble(), 0.0, 1.0) : 1.0;
    };
    return QColor::fromRgbF(component(0), component(1), component(2), component(3));
}

} // namespace Prefs
