// Logging in and out, keeping a login alive, the logos and the position reports.

#include "database.h"
#include "loginanswer.h"
#include "operation.h"
#include "passwords.h"
#include "sessions.h"

#include <QDateTime>

namespace demo {

namespace {

// The built-in number stands in when the row is missing or its value is empty.
QString serverVersion(Database& db) {
    const QString version = db.scalar(QStringLiteral("SELECT value FROM ServerInfo WHERE name = 'version'"));
    return version.isEmpty() ? QStringLiteral("1.72") : version;
}

// Refused logins answer a code, a colon and the message that the client shows; "1" says the server is older
// than the client needs.
Answer login(Call& call) {
    bool versionOk = false;
    const double needed = call.value("minimumVersion").toDouble(&versionOk);
    // A minimumVersion that is blank or not a number skips this check. Versions are compared as
    // decimal numbers, so 1.8 counts as newer than 1.72. The small margin keeps rounding from
    // refusing equal versions: 1.72 against 1.72 passes, while a needed 1.73 answers "1".
    if (versionOk && serverVersion(call.db).toDouble() + 1e-9 < needed)
        return {QStringLiteral("1"), {}, false};
    Table user;
    call.db.query(QStringLiteral("SELECT w.EmployeeID, w.pwhash, w.role FROM WebUser w WHERE w.EmployeeID = ?"),
                  {call.value("userName").trimmed()}, user);
    // The row must be tested first, as rows[0] does not exist for an unknown user. The indexes
    // follow the order of the SELECT: 0 the employee, 1 the hash, 2 the role.
    if (user.rows.empty() || !verifyPassword(user.rows[0][1].text, call.value("password")))
        return {QStringLiteral("1001:The user name or password is incorrect"), {}, false};
    // The login carries the employee id as stored, not as typed.
    const QString employeeId = user.rows[0][0].text;
    const QString role = user.rows[0][2].text;
    // The session is made only after both checks have passed, and its token travels in the
    // answer's second member.
    Session& session = call.sessions.create(employeeId, role);
    return {loginAnswer(call.db, employeeId, role, serverVersion(call.db)), session.token, false};
}

Answer logout(Call& call) {
    // The token is read from the session, so the pointer can be cleared only after the session has
    // been ended.
    if (call.session)
        call.sessions.end(call.session->token);
    call.session = nullptr;
    return {QStringLiteral("true"), {}, true};
}

// The login was touched when the call was matched to it, which is all a keep-alive needs.
Answer sessionPing(Call&) {
    return {QStringLiteral("true"), {}, false};
}

// Both addresses go in one text with a semicolon between them, the login logo first.
Answer logoPath(Call& call) {
    return {call.baseUrl + QStringLiteral("/logos/login.bmp;") + call.baseUrl + QStringLiteral("/logos/main.bmp"),
            {},
            false};
}

// The position is stored for the employee of the login. LocationReport gains a row with each
// report, while Employ keeps only the latest position. The device's time and the server's time are
// stored separately, and Employ is updated only if the insert succeeded.
Answer employeeLocation(Call& call) {
    const QString employee = call.session->employeeId;
    const QString received = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    const bool ok =
        call.db.run(QStringLiteral("INSERT INTO LocationReport(employeeid, latitude, longitude, devicetime, received) "
                                   "VALUES(?, ?, ?, ?, ?)"),
                    {employee, call.value("latitude"), call.value("longitude"), call.value("localTime"), received}) &&
        call.db.run(QStringLiteral("UPDATE Employ SET lat = ?, long = ?, locationtime = ? WHERE EmployeeID = ?"),
                    {call.value("latitude"), call.value("longitude"), call.value("localTime"), employee});
    return {ok ? QStringLiteral("true") : QStringLiteral("false"), {}, false};
}

} // namespace

// Login and GetLogoPath pass a last false that the other entries leave at its default; neither of
// their handlers uses call.session.
std::vector<Operation> sessionOperations() {
    return {
        {"Login",
         {{"userName"},
          {"password"},
          {"isPDAUser", ParamType::Boolean},
          {"clientVersion"},
          {"minimumVersion", ParamType::Double},
          {"fullClientVersion"}},
         login,
         false},
        {"Logout", {}, logout},
        {"session_ping", {{"userName"}, {"password"}}, sessionPing},
        {"GetLogoPath", {}, logoPath, false},
        {"update_emp_location",
         {{"userName"}, {"latitude", ParamType::Double}, {"longitude", ParamType::Double}, {"localTime"}},
         employeeLocation},
    };
}

} // namespace demo
