/*
 * Builds the widgets of the Documents tab in one pass through the constructor and connects no
 * signals itself; the controls are left in public pointers for the screen to fill, show and
 * connect. Two row models feed two grids, one for the job's documents and one for the files of the
 * documents folder. The grids and the camera view share the middle of one vertical layout, and
 * whichever of them is visible takes the room. Widgets and models have the tab, or a widget inside
 * it, as their parent, so Qt deletes them with it.
 */
#include "completion/documentstab.h"

#include "completion/documentphoto.h"

#include "widgets/grid.h"
#include "widgets/rowsmodel.h"
#include "widgets/theme.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QTableView>
#include <QVBoxLayout>

namespace completion {

// The object name is a fixed identifier, while the shown text is translated and doubles as the
// accessible name. The tab is only the first parent: a layout that belongs to an inner widget
// takes the button over later.
QPushButton* DocumentsTab::button(const QString& name, const QString& text, const QString& icon) {
    auto* b = new QPushButton(widgets::theme::icon(icon), text, this);
    b->setObjectName(name);
    b->setAccessibleName(text);
    b->setMinimumHeight(widgets::theme::touchTarget);
    return b;
}

// The order matters in places: the models get their columns before the grids are made on them, and
// the column widths are set only once the grids exist.
DocumentsTab::DocumentsTab(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Document"));

    document = button(QStringLiteral("document"), tr("Add document"), QStringLiteral("add"));
    photo = button(QStringLiteral("photo"), tr("Add picture"), QStringLiteral("add"));
    photo_cam = button(QStringLiteral("photo_cam"), tr("Camera"), QStringLiteral("camera"));
    update_link = button(QStringLiteral("update_link"), tr("Replace"), QStringLiteral("refresh"));
    launch_doc = button(QStringLiteral("launch_doc"), tr("Open"), QStringLiteral("info"));
    download_doc = button(QStringLiteral("download_doc"), tr("Download"), QStringLiteral("down"));
    delete_doc = button(QStringLiteral("delete_doc"), tr("Delete"), QStringLiteral("delete"));
    select_doc = button(QStringLiteral("select_doc"), tr("Select"), QStringLiteral("check"));
    cancel_doc = button(QStringLiteral("cancel_doc"), tr("Cancel"), QStringLiteral("cancel"));
    browse_doc = button(QStringLiteral("browse_doc"), tr("Browse"), QStringLiteral("search"));
    widgets::theme::setPrimary(select_doc);
    // Replaces the icon that button() made with one in the accent text colour, to go with the
    // primary look set just before. The same is done for cap_photo below.
    select_doc->setIcon(widgets::theme::icon(QStringLiteral("check"), widgets::theme::accentText));
    for (QPushButton* b : {document, photo})
        b->setCursor(Qt::PointingHandCursor);

    documentRows = new widgets::RowsModel(this);
    // The key field tells rows apart. It has to be a field that DocumentStore::tabRow fills, and
    // seq is also what describing and deleting a document work on.
    documentRows->setKeyField(QStringLiteral("seq"));
    // The first text of each column is the name of a field in the rows from DocumentStore::tabRow,
    // so a field renamed there must be renamed here too. Size shows formatted text but names the
    // raw field bytes for a numeric sort: compared as text, 1000 would come before 9.
    documentRows->setColumns({
        {QStringLiteral("Name"), tr("Name")},
        {QStringLiteral("Description"), tr("Description")},
        {QStringLiteral("Type"), tr("Type")},
        {QStringLiteral("Size"), tr("Size"), true, -1, QStringLiteral("bytes"), widgets::Column::Sort::Number,
         Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("Status"), tr("Status")},
    });
    folderRows = new widgets::RowsModel(this);
    // Files in a folder have no number of their own, but their names are unique there, so the name
    // serves as the key.
    folderRows->setKeyField(QStringLiteral("FileName"));
    folderRows->setColumns({
        {QStringLiteral("FileName"), tr("File name")},
        {QStringLiteral("Size"), tr("Size"), true, -1, QStringLiteral("bytes"), widgets::Column::Sort::Number,
         Qt::AlignRight | Qt::AlignVCenter},
    });
    const widgets::Grid::Options gridOptions{QStringLiteral("documentGD"), QStringLiteral("upArrow_DOC"),
                                             QStringLiteral("downArrow_DOC"), 160, 10};
    documentGD = new widgets::Grid(this, documentRows, gridOptions);
    // A copy with only the name changed, so both grids keep the same arrow names and numbers.
    auto fileOptions = gridOptions;
    fileOptions.name = QStringLiteral("documentGD_file");
    documentGD_file = new widgets::Grid(this, folderRows, fileOptions);
    documentGD->table()->setAccessibleName(tr("Documents of the job"));
    documentGD_file->table()->setAccessibleName(tr("Documents folder"));
    // The description and the file name take the room the other columns leave.
    for (auto [grid, wide] : {std::pair{documentGD, 1}, std::pair{documentGD_file, 0}}) {
        // Qt could otherwise stretch the last column as well, which would then share the free
        // width with the chosen one. The index counts the columns in the order given to
        // setColumns: 1 is Description in the first grid, 0 is the file name in the second.
        // Reordering the columns means changing these numbers.
        grid->table()->horizontalHeader()->setStretchLastSection(false);
        grid->table()->horizontalHeader()->setSectionResizeMode(wide, QHeaderView::Stretch);
    }

    folder_path = new QLabel(tr("Documents folder:"), this);
    folder_path->setObjectName(QStringLiteral("folder_path"));
    folder_path_link = new QLabel(this);
    folder_path_link->setObjectName(QStringLiteral("folder_path_link"));
    // Plain text shows a path exactly as it is, even when it holds characters that Qt would take
    // for markup.
    folder_path_link->setTextFormat(Qt::PlainText);
    folder_path_link->setTextInteractionFlags(Qt::TextSelectableByMouse);

    description = new QLineEdit(this);
    description->setObjectName(QStringLiteral("description"));
    description->setAccessibleName(tr("Description"));
    description->setMinimumHeight(widgets::theme::touchTarget);
    des_label = new QLabel(tr("Description"), this);
    des_label->setObjectName(QStringLiteral("des_label"));
    des_label->setTextFormat(Qt::PlainText);
    des_label->setBuddy(description);

    cameraView = new QWidget(this);
    cameraView->setObjectName(QStringLiteral("cameraView"));
    auto* picture = new QWidget(cameraView);
    // The fixed size gives the live view, the status text and the snapshot one common area of 800
    // by 400, whatever the size of the tab.
    picture->setFixedSize(viewSize);
    auto* stack = new QStackedLayout(picture);
    // The default mode would hide all but the current page; StackAll lets the three lie over the
    // same area at once.
    stack->setStackingMode(QStackedLayout::StackAll);
    liveView = new QWidget(picture);
    liveView->setObjectName(QStringLiteral("liveView"));
    liveView->setAccessibleName(tr("Camera view"));
    snapshot = new QLabel(picture);
    snapshot->setObjectName(QStringLiteral("snapshot"));
    snapshot->setAccessibleName(tr("Photo taken"));
    snapshot->setAlignment(Qt::AlignCenter);
    cameraStatus = cameraStatusLabel(picture);
    stack->addWidget(liveView);
    stack->addWidget(cameraStatus);
    stack->addWidget(snapshot);
    cap_photo = button(QStringLiteral("cap_photo"), tr("Take photo"), QStringLiteral("camera"));
    save_photo = button(QStringLiteral("save_photo"), tr("Keep photo"), QStringLiteral("save"));
    dis_photo = button(QStringLiteral("dis_photo"), tr("Discard"), QStringLiteral("cancel"));
    clo_camera = button(QStringLiteral("clo_camera"), tr("Close camera"), QStringLiteral("exit"));
    widgets::theme::setPrimary(cap_photo);
    cap_photo->setIcon(widgets::theme::icon(QStringLiteral("camera"), widgets::theme::accentText));
    auto* cameraButtons = new QHBoxLayout;
    for (QPushButton* b : {cap_photo, save_photo, dis_photo, clo_camera})
        cameraButtons->addWidget(b);
    cameraButtons->addStretch(1);
    auto* cameraLayout = new QVBoxLayout(cameraView);
    cameraLayout->setContentsMargins(0, 0, 0, 0);
    cameraLayout->addWidget(picture);
    // Adding the row to a layout that is already installed on cameraView makes cameraView the
    // parent of the four buttons, so hiding the view hides them too.
    cameraLayout->addLayout(cameraButtons);
    cameraLayout->addStretch(1);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(widgets::theme::spacing);
    for (QPushButton* b : {document, photo, photo_cam, update_link, launch_doc, download_doc, delete_doc})
        actions->addWidget(b);
    // The stretch pushes the three buttons for choosing a file to the right edge. Hidden buttons
    // take no room, so both groups can share the row.
    actions->addStretch(1);
    for (QPushButton* b : {browse_doc, cancel_doc, select_doc})
        actions->addWidget(b);

    auto* folder = new QHBoxLayout;
    folder->addWidget(folder_path);
    folder->addWidget(folder_path_link, 1);

    auto* describe = new QHBoxLayout;
    describe->addWidget(des_label);
    describe->addWidget(description, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(widgets::theme::spacing);
    layout->addLayout(actions);
    layout->addLayout(folder);
    // The two grids and the camera view have equal stretch, so two shown together would split the
    // height. With one shown, it gets all the spare height and the zero stretch at the end gets
    // none.
    layout->addWidget(documentGD, 1);
    layout->addWidget(documentGD_file, 1);
    layout->addWidget(cameraView, 1);
    layout->addLayout(describe);
    // Without documents the buttons stay at the top.
    layout->addStretch(0);
}

} // namespace completion
