#pragma once

#include "core/layout.h"
#include "jobrecord/services.h"

#include <functional>

class QObject;
namespace remote {
class webService;
}

namespace timematerials {

// Where a record list finds its column layout: online the server's file by an operation, offline the
// file of that name kept with the stored configuration.
struct LayoutSource {
    QString operation;  // "ConfigListFileGet_ti", "ConfigCompactFileGet", ...
    QString file;       // "Time.txt", "Parts.txt"
    QString storedFile; // "Time.txt", "CTime.txt", ...
};

// `unanswered` runs when the request is given up.
void fetchLayout(jobrecord::Services& s, QObject* owner, const LayoutSource& source,
                 std::function<void(const core::Layout&)> then, std::function<void()> unanswered = {});

// The rows of a query call once it answers, with the tab's busy indicator shown meanwhile; an unseen
// call (`busy` false) leaves the indicator to whoever shows it.
void whenAnswered(jobrecord::Services& s, QObject* owner, remote::webService* call,
                  std::function<void(const core::Rows&)> then, bool busy = true);

} // namespace timematerials
