#pragma once

#include <QString>
#include <QVariant>
#include <memory>

// Turns a setting's stored value into the value a control shows, and back, for the bindings of
// the preference panes. Transformers are registered by name at start-up.
class ValueTransformer {
public:
    virtual ~ValueTransformer() = default;

    virtual QVariant transformedValue(const QVariant &value) const = 0;
    // Invalid when the transformer goes one way only.
    virtual QVariant reverseTransformedValue(const QVariant &) const { return QVariant(); }

    // The registry; main thread. Registering a name again replaces its transformer.
    static void setValueTransformer(std::unique_ptr<ValueTransformer> transformer, const QString &name);
    static const ValueTransformer *valueTransformerForName(const QString &name);
};

// A font string of the settings to the font it names (a QFont), and back.
class FontTransformer final : public ValueTransformer {
public:
    QVariant transformedValue(const QVariant &value) const override;
    QVariant reverseTransformedValue(const QVariant &value) const override;
};

// A font string to the text that names the font it stands for: "<family> <size>", with the
// family actually used (one way).
class FontStringTransformer final : public ValueTransformer {
public:
    QVariant transformedValue(const QVariant &value) const override;
};

// A colour of the settings (three or four numbers) to the colour a colour well shows (a QColor),
// and back to four numbers.
class ColorWellTransformer final : public ValueTransformer {
public:
    QVariant transformedValue(const QVariant &value) const override;
    QVariant reverseTransformedValue(const QVariant &value) const override;
};
