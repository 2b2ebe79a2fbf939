#pragma once

#include <QString>
#include <functional>

// What the running instance does with text other programs send it (this desktop's stand-in for
// system services). Set on the application by the program once it can answer.
class ServicesProvider {
public:
    // Called once: "" when the service was carried out, else what went wrong, for the caller.
    using Reply = std::function<void(const QString &failure)>;

    // `service` names one of the provider's services; an unknown one answers a failure.
    virtual void performService(const QString &service, const QString &text, Reply reply) = 0;

protected:
    ~ServicesProvider() = default;
};
