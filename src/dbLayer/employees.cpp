/*
 * Turns the employ elements of a login configuration into rows, and writes such rows over the
 * Employ table in one write, matching values to columns by name.
 */
#include "dbLayer/employees.h"

#include "dbLayer/runner.h"

#include <pugixml.hpp>

namespace dbLayer {

db::Status Employees::replace(const core::Rows& employees) {
    static const QStringList columns{QStringLiteral("area"),       QStringLiteral("deflabtype"),
                                     QStringLiteral("employeeid"), QStringLiteral("hourlycost"),
                                     QStringLiteral("name"),       QStringLiteral("emptimegrp"),
                                     QStringLiteral("costcentre")};
    const QString insert =
        QStringLiteral("insert into Employ (%1) values (?, ?, ?, ?, ?, ?, ?)").arg(columns.join(QStringLiteral(", ")));
    // The delete comes first, so an empty list of rows leaves the table empty.
    return m_runner.write([&] {
        m_runner.exec(QStringLiteral("delete from Employ"));
        for (const core::Row& employee : employees) {
            db::Values values;
            for (const QString& column : columns)
                values.append(employee.value(column));
            m_runner.exec(insert, values);
        }
    });
}

core::Rows Employees::fromConfiguration(const pugi::xml_node& configuration) {
    // The search goes down through all descendants and takes the first employees element. When
    // there is none the node is null and has no children, and the result is an empty list.
    pugi::xml_node employees = configuration;
    if (std::string_view(employees.name()) != "employees")
        employees =
            configuration.find_node([](const pugi::xml_node& n) { return std::string_view(n.name()) == "employees"; });
    core::Rows rows;
    for (const pugi::xml_node employ : employees.children("employ")) {
        // Each row gets its own name list, because one employ element may hold other fields than
        // the next. Names and values grow in step, so the n-th value belongs to the n-th name.
        auto names = std::make_shared<QStringList>();
        QStringList values;
        for (const pugi::xml_node field : employ.children()) {
            if (field.type() != pugi::node_element)
                continue;
            names->append(QString::fromUtf8(field.name()));
            values.append(QString::fromUtf8(field.text().get()));
        }
        core::Row row(std::move(names));
        for (const QString& value : values)
            row.appendValue(value);
        rows.append(std::move(row));
    }
    return rows;
}

} // namespace dbLayer
