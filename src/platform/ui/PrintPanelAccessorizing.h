#pragma once

#include <QStringList>
#include <QVariantMap>
#include <QVector>

// A controller whose view the print panel shows beside its preview. The panel redraws its preview
// whenever one of the named properties (Qt properties of the controller with a notify signal)
// changes.
class PrintPanelAccessorizing {
public:
    virtual ~PrintPanelAccessorizing() = default;

    virtual QStringList keyPathsForValuesAffectingPreview() const = 0;
    // What the panel may list as the accessory's settings: each a name and a description.
    virtual QVector<QVariantMap> localizedSummaryItems() const = 0;
};
