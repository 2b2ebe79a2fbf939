/*
 * Ties a control to the setting named by its dynamic properties, in both directions. The stored
 * value is shown at once and again after a change, and an edit by the user is written back,
 * through a transformer where one applies. The control's class decides how its value is read and
 * written.
 */
#include "preferences/SettingsBinding.h"

#include "pavisk/Defaults.h"
#include "pavisk/ValueTransformer.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <functional>

namespace SettingsBinding {

namespace {

// Stored value → shown value, and back, through the control's transformer when it names one.
struct Conversion {
    // Null means the value passes through unchanged both ways.
    const ValueTransformer *transformer = nullptr;
    QVariant shown(const QVariant &stored) const {
        return transformer ? transformer->transformedValue(stored) : stored;
    }
    QVariant stored(const QVariant &shown) const {
        return transformer ? transformer->reverseTransformedValue(shown) : shown;
    }
};

// Shows the current value first, so the control is right before the setting ever changes.
void follow(QWidget *control, const QString &key, const std::function<void()> &show) {
    show();
    Defaults().observe(key, control, show);
}

// An invalid value, as a reverse transformation may return, is dropped and the setting keeps what
// it had.
void store(const QString &key, const QVariant &value) {
    if (value.isValid())
        Defaults().setObject(value, key);
}

void paintWell(QPushButton *well, const QColor &color) {
    QPixmap swatch(28, 14);
    swatch.fill(color);
    well->setIcon(QIcon(swatch));
    well->setIconSize(swatch.size());
}

} // namespace

// Bind a control once: a second call would connect its signals again. A keyed control of a class
// not handled below is left alone.
void bind(QWidget *control) {
    const QString key = control->property(keyProperty).toString();
    if (key.isEmpty())
        return;
    const QString type = control->property(typeProperty).toString();
    const Conversion conversion{
        ValueTransformer::valueTransformerForName(control->property(transformerProperty).toString())};
    if (auto *box = qobject_cast<QCheckBox *>(control)) {
        follow(box, key, [box, key] {
            // Keeps this update from reaching listeners as if the box had been toggled.
            const QSignalBlocker quiet(box);
            box->setChecked(Defaults().boolForKey(key));
        });
        QObject::connect(box, &QCheckBox::clicked, box,
                         [key](bool checked) { Defaults().setBool(checked, key); });
    } else if (auto *field = qobject_cast<QLineEdit *>(control)) {
        follow(field, key, [field, key, conversion] {
            const QVariant shown = conversion.shown(Defaults().objectForKey(key));
            // Setting equal text would still move the cursor to the end while the user types.
            if (field->text() != shown.toString())
                field->setText(shown.toString());
        });
        // User edits only; programmatic changes store nothing.
        QObject::connect(field, &QLineEdit::textEdited, field, [key, type, conversion](const QString &text) {
            bool number = true;
            QVariant value = text;
            if (type == QLatin1String("integer"))
                value = text.trimmed().toLongLong(&number);
            else if (type == QLatin1String("double"))
                value = text.trimmed().toDouble(&number);
            // With type "integer", "12" stores 12, while "12x" or an empty field stores nothing
            // and the last number stays.
            if (number)
                store(key, conversion.stored(value));
        });
    } else if (auto *popUp = qobject_cast<QComboBox *>(control)) {
        follow(popUp, key, [popUp, key] {
            const QSignalBlocker quiet(popUp);
            // Selects by item data, not by row. A value that no item carries gives -1, which
            // leaves the pop-up without a selection.
            popUp->setCurrentIndex(popUp->findData(Defaults().integerForKey(key)));
        });
        QObject::connect(popUp, QOverload<int>::of(&QComboBox::activated), popUp, [popUp, key](int index) {
            if (index >= 0)
                Defaults().setInteger(popUp->itemData(index).toLongLong(), key);
        });
    } else if (auto *well = qobject_cast<QPushButton *>(control)) {
        // A colour button that names no transformer, or one that is not registered, uses the
        // standard colour one.
        const Conversion colors{conversion.transformer ? conversion.transformer
                                                       : ValueTransformer::valueTransformerForName(
                                                             QStringLiteral("ColorWellTransformer"))};
        follow(well, key, [well, key, colors] {
            paintWell(well, colors.shown(Defaults().objectForKey(key)).value<QColor>());
        });
        QObject::connect(well, &QPushButton::clicked, well, [well, key, colors] {
            const QColor chosen =
                QColorDialog::getColor(colors.shown(Defaults().objectForKey(key)).value<QColor>(),
                                       well->window(), QString(), QColorDialog::ShowAlphaChannel);
            // Cancelling the dialog returns an invalid colour, and the setting is left as it was.
            if (chosen.isValid())
                store(key, colors.stored(chosen));
        });
    }
}

} // namespace SettingsBinding
