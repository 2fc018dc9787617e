#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>

namespace synchro {

// The synchronisation's line to the server: one operation by name with positional arguments, and
// exactly one outcome for it. The upload dataset is given as webservice::Markup: text already written
// as XML character data, which goes into the request as it stands.
class Transport {
public:
    struct Outcome {
        bool success = false;
        QString text; // the answer, when success
        int faultCode = 0;
        QString faultDescription;
    };
    using Done = std::function<void(Outcome)>;

    virtual ~Transport() = default;

    // Sends the call; done runs once, later, on the event thread, and never after owner is destroyed.
    virtual void send(const QString& operation, const QVariantList& arguments, QObject* owner, Done done) = 0;
};

} // namespace synchro
