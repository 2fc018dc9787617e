#include "joblist/hangrecordchecklists.h"

#include "checklists/recordchecklist.h"
#include "editing/dispatch.h"
#include "editing/listrecordtab.h"
#include "joblist/allassignments.h"
#include "joblist/hangchecklists.h"
#include "joblist/hangequipment.h"
#include "joblist/listrows.h"
#include "joblist/recordview.h"
#include "jobrecord/assignmentstab.h"
#include "jobrecord/equipmentform.h"
#include "jobrecord/equipmenttab.h"
#include "jobrecord/jobframe.h"
#include "state/session.h"

#include "widgets/tabgroup.h"

#include <QPushButton>

namespace joblist {

namespace {

// Cancel ends the edit, whichever tab it was begun on: the answers not saved go.
void dropOnCancel(jobrecord::Services& s, checklists::RecordChecklist* checklist) {
    if (s.edits)
        QObject::connect(s.edits, &editing::Dispatch::cancelled, checklist, [checklist] { checklist->cancel(); });
}

template <class Tab>
checklists::RecordChecklist* hang(RecordView& view, Tab* tab, QWidget* page, QPushButton* pageButton,
                                  checklists::Use use, std::function<bool()> pageShown) {
    checklists::RecordChecklist* checklist = makeRecordChecklist(view, page, use);
    jobrecord::Services& s = view.services();
    // Online the answers go once the record's own fields went through, and the record's Save ends only
    // when they have: until then the list beside the form and the header take no tap that would open
    // another record over them. Offline they are written in the record's Save, in its transaction.
    tab->addOnlinePart([checklist](const QString&, std::function<void(bool sent)> done) {
        if (!checklist->changed())
            return done(true);
        checklist->save([done = std::move(done)](const core::Verdict& verdict) { done(verdict.ok); });
    });
    tab->addOfflinePart([checklist](SqlliteMgr& db) -> editing::RecordScreen::Kept {
        if (!checklist->saveOffline(db))
            return {};
        return [checklist] {
            checklist->savedOffline();
            return true;
        };
    });
    dropOnCancel(s, checklist);
    // The record shown now; another one drops the answers not saved.
    QObject::connect(tab, &Tab::recordLoaded, checklist, [&view, tab, checklist, use, pageShown](const QString& key) {
        checklists::Target target{use, view.openKey()};
        (use == checklists::Use::Equipment ? target.equipment : target.assignment) = key.toLongLong();
        checklist->setRecord(target, tab->adding());
        if (pageShown())
            checklist->openPage();
    });
    // A record being added has no answer rows: its page shows none, and nothing of the record open
    // before stays there to be saved onto that record's rows.
    QObject::connect(tab->list, &editing::ListRecordTab::newRecordShown, checklist, [&view, checklist, use] {
        checklist->setRecord({use, view.openKey()}, true);
    });
    if (pageButton)
        QObject::connect(pageButton, &QPushButton::clicked, checklist, [checklist] { checklist->openPage(); });
    return checklist;
}

// The all-assignments screen's checklist tab: the open assignment's questions, read with the
// assignment's own stage and variation.
checklists::RecordChecklist* hangAllAssignments(RecordView& view, AllAssignmentsScreen* screen) {
    checklists::RecordChecklist* checklist =
        makeRecordChecklist(view, screen->As_contain2, checklists::Use::AllAssignments);
    // The header's Save on the checklist tab sends its answers.
    screen->checklistScreen = new checklists::ChecklistScreen(checklist);
    QObject::connect(screen->checklistScreen, &editing::RecordScreen::saveEnded, screen,
                     &editing::RecordScreen::saveEnded);
    dropOnCancel(view.services(), checklist);
    const auto show = [screen, checklist] {
        const core::Row* row = screen->adding() ? nullptr : screen->openRow();
        // A new assignment has no answer rows yet; the one open before leaves nothing on the page.
        if (!row)
            return checklist->setRecord({checklists::Use::AllAssignments, {}, 0, 0}, true);
        const records::JobKey key{{row->value(field::jobNo).toLongLong()},
                                  {row->value(field::stageSeq).toLongLong()},
                                  {row->value(field::varSeq).toLongLong()}};
        checklist->setRecord({checklists::Use::AllAssignments, key, screen->seq().toLongLong()});
        checklist->openPage();
    };
    QObject::connect(screen->allAssignTabs, &widgets::TabGroup::tabClicked, checklist, [show](int index) {
        if (index == 1)
            show();
    });
    QObject::connect(screen, &AllRecordsScreen::recordLoaded, checklist, [screen, show] {
        if (screen->allasSTab() == u"Two")
            show();
    });
    return checklist;
}

} // namespace

void RecordChecklists::applyCaptions(const state::CaptionSets& captions) const {
    // The Equipment set's entry for it comes after the item's own comment.
    constexpr int assignmentComment = 25;
    if (assignment)
        assignment->pane()->setCommentCaption(
            captions.captions(state::CaptionSets::Equipment).value(assignmentComment));
}

RecordChecklists hangRecordChecklists(RecordView& view, const EquipmentScreens& screens) {
    RecordChecklists out;
    jobrecord::EquipmentTab* equipment = screens.equipment;
    jobrecord::EquipmentForm* pages = equipment->datafields;
    out.equipment =
        hang(view, equipment, pages->detail4, pages->pageButtons.value(jobrecord::EquipmentForm::Checklist),
             checklists::Use::Equipment, [pages] { return pages->page() == jobrecord::EquipmentForm::Checklist; });
    jobrecord::AssignmentsTab* assignments = screens.assignments;
    out.assignment =
        hang(view, assignments, assignments->detail3,
             assignments->pageButtons.value(jobrecord::AssignmentsTab::Checklist), checklists::Use::Assignment,
             [assignments] { return assignments->page() == jobrecord::AssignmentsTab::Checklist; });
    out.allAssignments = hangAllAssignments(view, screens.allAssignments);
    return out;
}

} // namespace joblist
