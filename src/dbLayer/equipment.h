#pragma once

#include "core/row.h"
#include "dbLayer/sqlite.h"
#include "records/equipmentitem.h"

namespace dbLayer {

class Runner;

// The equipment items serviced on jobs.
class Equipment {
public:
    explicit Equipment(Runner& runner) : m_runner(runner) {}

    core::Rows EquipmentRetrieve(qint64 seq);
    // The job's items that are not deleted, of every stage and variation.
    core::Rows EquipmentRetrieveAll(records::JobId job);

    // The equipment grid's search: index 0 ("Select") lists the job's items; any other index those
    // whose column (assetno, location, master, productid or serialnum) holds the text, ordered by
    // it. Items deleted on the device are left out. Throws db::Error for a column outside the list.
    core::Rows equipmentSearch(int index, records::JobId job, const QString& column, const QString& text);

    // A new item under the seq the caller took from getNextID.
    db::Status EquipmentInsert(const records::EquipmentItem& item);
    db::Status SevItemsUpdate(const records::EquipmentItem& item);

private:
    Runner& m_runner;
};

} // namespace dbLayer
