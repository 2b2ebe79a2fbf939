#pragma once

#include <QString>
#include <optional>
#include <vector>

// One syntax: the plain type or a definition of the colouring library that it does not hide. A cheap
// value over a table built once from the library; the raw value is the name shown in the menu and
// stored by settings and restored windows, the ordinal an identity (six of them are fixed).
class SyntaxType {
public:
    static const SyntaxType plain;
    static const SyntaxType css;
    static const SyntaxType html;
    static const SyntaxType javaScript;
    static const SyntaxType php;
    static const SyntaxType python;
    static const SyntaxType shellScript;

    // None for a name that is no case (compared exactly).
    static std::optional<SyntaxType> fromRawValue(const QString &rawValue);
    // The type listing the library's definition of that name; none for a hidden or unknown one.
    static std::optional<SyntaxType> fromDefinitionName(const QString &name);
    // None outside 0..count()-1.
    static std::optional<SyntaxType> fromOrdinal(int ordinal);
    static int count();
    static std::vector<SyntaxType> allCases();

    constexpr int ordinal() const noexcept { return m_ordinal; }
    QString rawValue() const;
    // The name of the colouring engine's definition; empty for the plain type.
    QString definitionName() const;
    // The library's section of the definition ("Sources", "Markup", …); empty for the plain type.
    QString section() const;

    friend constexpr bool operator==(SyntaxType, SyntaxType) noexcept = default;

private:
    explicit constexpr SyntaxType(int ordinal) noexcept
        : m_ordinal(ordinal) {}

    int m_ordinal;
};

inline constexpr SyntaxType SyntaxType::plain{0};
inline constexpr SyntaxType SyntaxType::css{25};
inline constexpr SyntaxType SyntaxType::html{47};
inline constexpr SyntaxType SyntaxType::javaScript{51};
inline constexpr SyntaxType SyntaxType::php{80};
inline constexpr SyntaxType SyntaxType::python{86};
inline constexpr SyntaxType SyntaxType::shellScript{96};
