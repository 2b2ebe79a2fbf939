#pragma once

#include <QString>
#include <optional>
#include <vector>

// One syntax of the menu. A cheap value over a fixed table: the ordinal is the position in the
// menu, the raw value the menu name, and both are stable because settings and restored windows
// store the raw value.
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
    // None outside 0..count()-1.
    static std::optional<SyntaxType> fromOrdinal(int ordinal);
    static int count();
    static std::vector<SyntaxType> allCases();

    constexpr int ordinal() const noexcept { return m_ordinal; }
    QString rawValue() const;
    // The name of the colouring engine's definition; empty for the plain type.
    QString definitionName() const;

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
