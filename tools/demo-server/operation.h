#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace demo {

class Database;
class Sessions;
struct Session;

// The XML Schema type a parameter is declared with in the service description.
enum class ParamType { String, Int, Double, Boolean };

struct Param {
    const char* name;
    ParamType type = ParamType::String;
};

// What one call of an operation gets: its parameters by position (as declared) and by name, the caller's
// login (null when the call has none) and the server's services.
struct Call {
    QString operation;
    QStringList values; // one per declared parameter, "" for one the request left out
    QStringList names;
    Session* session = nullptr;
    Database& db;
    Sessions& sessions;
    QString baseUrl;            // "http://127.0.0.1:N"
    qint64 largestDocument = 0; // the largest file an upload may carry, in bytes; 0 for any

    QString value(const char* name) const;
    bool flag(const char* name) const; // "true" or "1"
};

// The answer of an operation: the text of its result element, and for a login the cookie to set.
struct Answer {
    QString result;
    QString setSession; // a new session token to hand out as the cookie
    bool endSession = false;
};

using Handler = std::function<Answer(Call&)>;

// One operation of the service. Adding an operation is one handler function and one row in its group's table.
struct Operation {
    const char* name;
    std::vector<Param> params;
    Handler handler;
    bool needsLogin = true; // without a valid login it answers "Authentication Required"
};

// The operations of each group, each defined in its own source file.
std::vector<Operation> sessionOperations();
std::vector<Operation> queryOperations();
std::vector<Operation> fileOperations();
std::vector<Operation> jobOperations();
std::vector<Operation> syncOperations();
std::vector<Operation> signatureOperations();
std::vector<Operation> checklistOperations();
std::vector<Operation> recordOperations();
std::vector<Operation> ruleOperations();
std::vector<Operation> documentOperations();
std::vector<Operation> timeOperations();
std::vector<Operation> customerOperations();
std::vector<Operation> equipmentOperations();
std::vector<Operation> completionOperations();

// Every operation of the service, in the order the description lists them.
const std::vector<Operation>& allOperations();
const Operation* findOperation(const QString& name);

inline constexpr const char* serviceNamespace = "http://varnock.example.com/ws/";
inline constexpr const char* authenticationRequired = "Authentication Required";

} // namespace demo
