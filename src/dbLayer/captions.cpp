/*
 * Turns the caption part of a login answer into rows of Labels, reads them back one tab at a time,
 * and lists the Scripts table. insert_labels cuts the text into pieces, parses them all into
 * memory and only then opens the write, so a malformed piece ends the call before Labels is
 * touched. The position of a piece is its one link to a tab, so the order of tab_arr must match
 * the order of the sets in the answer.
 */
#include "dbLayer/captions.h"

#include "core/xml.h"
#include "dbLayer/runner.h"

#include <pugixml.hpp>

namespace dbLayer {

const QStringList& Captions::tab_arr() {
    static const QStringList tabs{QStringLiteral("Job"),         QStringLiteral("Customer"),
                                  QStringLiteral("Equipment"),   QStringLiteral("Assignment"),
                                  QStringLiteral("WorkPerform"), QStringLiteral("Time"),
                                  QStringLiteral("Part"),        QStringLiteral("Complete"),
                                  QStringLiteral("Status"),      QStringLiteral("Hra")};
    return tabs;
}

db::Status Captions::insert_labels(const QString& text) {
    struct Caption {
        QString tab;
        QString label;
    };
    QList<Caption> captions;
    const QList<QStringView> pieces = core::xml::splitDocuments(text, u"xmlseperator");
    // Both bounds matter: a short answer leaves the later tabs without captions, and pieces beyond
    // the tenth are ignored.
    for (int i = 0; i < pieces.size() && i < tab_arr().size(); ++i) {
        // A blank piece is skipped but still uses up its index: when the second one is blank, the
        // third still belongs to Equipment.
        if (pieces[i].trimmed().isEmpty())
            continue;
        pugi::xml_document doc;
        if (!core::xml::parse(doc, pieces[i]))
            return db::Status::failed(QStringLiteral("The %1 captions are not well-formed").arg(tab_arr()[i]));
        for (const pugi::xml_node row : doc.document_element().children("myres"))
            captions.append({tab_arr()[i], core::xml::childText(row, "caption")});
    }
    // The delete runs even when no piece held a row, so an empty text leaves Labels empty.
    return m_runner.write([&] {
        m_runner.exec(QStringLiteral("delete from Labels"));
        for (const Caption& caption : captions)
            m_runner.exec(QStringLiteral("insert into Labels (Tab, Label) values (?, ?)"),
                          {caption.tab, caption.label});
    });
}

core::Rows Captions::labels(const QString& tab) {
    return m_runner.getData(QStringLiteral("select tab, label as caption from Labels where tab = ? order by rowid"),
                            {tab});
}

core::Rows Captions::ScriptsList() {
    return m_runner.getData(QStringLiteral("select script, scriptmemo from Scripts"));
}

} // namespace dbLayer
