#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QNetworkReply;

namespace webservice {

class WebserviceEvent;

struct Fault {
    int code = 0;
    QString description;
};

// Turns how a request ended into the fault its subscribers are told of.
class ErrorHandler {
public:
    static inline const QString lostConnection =
        QStringLiteral("Lost connection to server. Your data has been succesfully uploaded to server. Please logout .");
    static inline const QString nothingMoreKnown =
        QStringLiteral("The connection reports no status (0), and no data arrived after it; nothing more is known "
                       "about this error.");

    explicit ErrorHandler(QObject* collaborator) : m_collaborator(collaborator) {}

    // No value for an answer of HTTP status 200; otherwise the fault of its status, or of a
    // security error, or status 0 when the request ended without any status.
    std::optional<Fault> handle(QNetworkReply& reply) const;

    static Fault statusFault(int status);

    // The failure event of this handler's collaborator.
    WebserviceEvent failure(const QString& name, const Fault& fault) const;

private:
    QPointer<QObject> m_collaborator;
};

} // namespace webservice
