#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace demo {

// Text as it stands between tags or in a quoted attribute. A carriage return becomes a character reference
// so that it survives parsing; control characters that XML 1.0 cannot carry are left out.
QString escapeXml(QStringView text);

// The operation a SOAP 1.1 request calls and the texts of its parameter elements by local name.
struct SoapRequest {
    QString operation;
    QHash<QString, QString> parameters;
};

// Reads a request envelope; false with a reason when it is not one.
bool parseSoapRequest(const QByteArray& body, SoapRequest& request, QString* error);

QByteArray soapResult(const QString& operation, const QString& result);
// A SOAP fault; "soap:Client" for a bad request, "soap:Server" for a failure of the server.
QByteArray soapFault(const QString& code, const QString& message);

// The service description, document/literal, of every operation of the registry, served at baseUrl/ws.asmx.
QByteArray serviceDescription(const QString& baseUrl);

} // namespace demo
