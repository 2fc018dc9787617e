#include "database.h"
#include "operation.h"
#include "rowxml.h"

namespace demo {

namespace {

// The maintained equipment of a site, or of a customer when the job has no site: what a new item of the job
// can be filled from. The details are the item's location, model and serial number, one a line.
Answer mainEquip(Call& call) {
    const QString owner = call.value("cSiteID").trimmed();
    Table table;
    call.db.query(QStringLiteral("SELECT productid, serialnum, itemseq, assetno, master, version, "
                                 "location || char(10) || model || char(10) || serialnum AS details, model "
                                 "FROM maindetl WHERE siteid = ? OR (customerid = ? AND ifnull(siteid, '') = '') "
                                 "ORDER BY walkorder, itemseq"),
                  {owner, owner}, table);
    return {rowsToXml(table), {}, false};
}

} // namespace

std::vector<Operation> equipmentOperations() {
    using T = ParamType;
    return {
        {"QOR_getMainEquip", {{"cSiteID"}, {"nServcardID", T::Int}}, mainEquip},
    };
}

} // namespace demo
