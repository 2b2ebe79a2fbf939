#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class ViewController;

// Identifiers to controller factories, and segue identifiers to presentations. A window
// controller instantiated here has loaded its window when the call returns.
class Storyboard final : public QObject {
    Q_OBJECT

public:
    // show: a window of its own; auxiliary: one that never becomes main (Window::isAuxiliary).
    enum class SegueKind { show, auxiliary, sheet, modal, popover };
    using Factory = std::function<std::unique_ptr<QObject>()>;

    explicit Storyboard(const QString &name, QObject *parent = nullptr);

    QString name() const { return m_name; }

    void registerController(const QString &identifier, Factory factory);
    bool hasController(const QString &identifier) const { return m_factories.contains(identifier); }
    // None for an unknown identifier.
    std::unique_ptr<QObject> instantiateController(const QString &identifier);
    template <typename T> std::unique_ptr<T> instantiate(const QString &identifier) {
        std::unique_ptr<QObject> object = instantiateController(identifier);
        if (auto *typed = qobject_cast<T *>(object.get())) {
            object.release();
            return std::unique_ptr<T>(typed);
        }
        return nullptr;
    }

    void registerSegue(const QString &identifier, SegueKind kind, const QString &destination);
    // Instantiates the destination, lets the source prepare, then presents it: a window controller
    // shows its window (kept by the source until that window closes, unless the source took it),
    // a view controller becomes a sheet, modal window or popover of the source. A popover is
    // anchored to `sender` when that is a widget, else to the source's view.
    bool performSegue(const QString &identifier, ViewController *source, QObject *sender);

private:
    struct Segue {
        SegueKind kind;
        QString destination;
    };

    QString m_name;
    QHash<QString, Factory> m_factories;
    QHash<QString, Segue> m_segues;
};
