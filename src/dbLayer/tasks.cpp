#include "dbLayer/tasks.h"

#include "dbLayer/runner.h"

namespace dbLayer {

namespace {

Fields fieldsOf(const records::Task& t) {
    return {{QStringLiteral("Completed"), t.completed},
            {QStringLiteral("Subject"), t.subject},
            {QStringLiteral("Due"), t.due},
            {QStringLiteral("stageseq"), t.key.stage.value},
            {QStringLiteral("varseq"), t.key.variation.value},
            {QStringLiteral("comments"), t.comments},
            {QStringLiteral("employeeid"), t.employeeId},
            {QStringLiteral("priority"), t.priority},
            {QStringLiteral("servcardid"), t.key.job.value}};
}

} // namespace

core::Rows Tasks::TaskRetrieve(qint64 seq) {
    return m_runner.getData(QStringLiteral("select * from Daily where seq = ?"), {seq});
}

db::Status Tasks::TaskInsert(const records::Task& task) {
    Fields fields = fieldsOf(task);
    fields.append(
        {{QStringLiteral("Seq"), task.seq}, {QStringLiteral("userAction"), "add"}, {QStringLiteral("changed"), 0}});
    return m_runner.write([&] { m_runner.insert(QStringLiteral("Daily"), fields); });
}

db::Status Tasks::TaskUpdate(const records::Task& task) {
    Fields fields = fieldsOf(task);
    fields.append({QStringLiteral("userAction"), markerFor(task.seq)});
    return m_runner.write(
        [&] { m_runner.update(QStringLiteral("Daily"), fields, QStringLiteral("seq = ?"), {task.seq}); });
}

} // namespace dbLayer
