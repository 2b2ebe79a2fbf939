#pragma once

#include <QString>
#include <initializer_list>
#include <type_traits>

// Texts shown to the user. Each literal is looked up with Qt's translators under the context
// "Tervane" and stays as written when no translation exists.
QString LString(const QString &text);

// The localised number in the user's locale (digit grouping included).
QString LInt(qint64 number);

// Fills the localised `format` in order: each "%@" and each integer conversion ("%d", "%i",
// "%u", "%ld", "%lu", "%lld", "%llu", "%zd", "%zu") takes the next argument, "%%" is a percent
// sign. A placeholder without an argument stays as written; other "%" sequences are kept.
QString LFStringList(const QString &format, std::initializer_list<QString> arguments);

namespace LocalizedDetail {
inline QString argument(const QString &text) {
    return text;
}
inline QString argument(const char *text) {
    return QString::fromUtf8(text);
}
template <typename Number, typename = std::enable_if_t<std::is_arithmetic_v<Number>>>
QString argument(Number number) {
    // Plain digits, as a format's own conversion would give; LInt is for localised numbers.
    if constexpr (std::is_floating_point_v<Number>)
        return QString::number(number, 'g', 15);
    else
        return QString::number(number);
}
} // namespace LocalizedDetail

template <typename... Arguments> QString LFString(const QString &format, const Arguments &...arguments) {
    return LFStringList(format, {LocalizedDetail::argument(arguments)...});
}
