#include "OrganizerShots.h"

#include <QFileSystemModel>
#include <QListView>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>

#include "organizer/DuplicateFinder.h"
#include "organizer/FileListModel.h"
#include "organizer/TfrmDuplicates.h"
#include "organizer/TfrmOrganize.h"
#include "settings/AppSettings.h"

namespace trovex {

namespace {

// The trees show the whole file system; the pictures show the way to the
// chosen folder and its neighbours, not the folders of the machine that
// takes them.
void PruneTree(QTreeView* tree) {
    QModelIndex current = tree->currentIndex();
    if (!current.isValid()) return;
    QAbstractItemModel* model = tree->model();
    QModelIndex keepAll = current.parent();
    for (QModelIndex on = current; on.parent().isValid() || on == tree->rootIndex(); on = on.parent()) {
        QModelIndex parent = on.parent();
        if (parent != keepAll)
            for (int r = 0; r < model->rowCount(parent); ++r) tree->setRowHidden(r, parent, r != on.row());
        if (parent == tree->rootIndex()) break;
    }
    tree->scrollTo(current, QAbstractItemView::PositionAtCenter);
}

void SelectIn(QTreeView* tree, const QString& folder) {
    auto* model = qobject_cast<QFileSystemModel*>(tree->model());
    tree->setCurrentIndex(model->index(folder));
}

}  // namespace

bool TakeOrganizerShots(QWidget* parent, const QDir& out, const std::function<bool(QWidget&, const QString&)>& save) {
    const AppSettings& s = Settings();
    bool ok = true;
    // One organizer on a category, its `row` previewed, shown as a list or
    // as thumbnails, the destination tree on `destination`.
    auto shoot = [&](TfrmOrganize::Category category, int row, bool thumbnails, const std::string& destination,
                     const char* name) {
        TfrmOrganize o(parent);
        o.SetHints(false);
        o.resize(900, 600);
        o.show();
        (void)QTest::qWaitForWindowExposed(&o);
        o.CategoryButton(category)->click();
        o.CategoryButton(category)->setChecked(true);
        SelectIn(o.DestinationTree(), QString::fromStdString(destination));
        o.SetThumbnailView(thumbnails);
        o.SelectRow(row);
        o.FileList()->setFocus();
        QTest::qWait(1500);
        PruneTree(o.SourceTree());
        PruneTree(o.DestinationTree());
        QTest::qWait(200);
        ok &= save(o, out.filePath(QString::fromLatin1(name)));
        o.SetThumbnailView(false);
    };
    // The JPEG picture the sample holds, and the icons of the scan.
    shoot(TfrmOrganize::Jpegs, 0, false, s.IcoDir, "organizer.png");
    shoot(TfrmOrganize::Icons, 2, true, s.BmpDir, "organizer-thumbs.png");
    // The sample's clip, played for the time the shot waits.
    shoot(TfrmOrganize::AviClips, 0, false, s.JPGDir, "organizer-clip.png");
    {
        // Icons copied into a sorting folder by hand, found again as
        // duplicates of the scan's own files.
        QString icons = QString::fromStdString(s.IcoDir);
        QDir().mkpath(icons + QStringLiteral("/sorted"));
        QStringList names = QDir(icons).entryList(QDir::Files, QDir::Name);
        for (int i = 0; i < names.size() && i < 6; i += 2)
            QFile::copy(icons + '/' + names[i], icons + QStringLiteral("/sorted/") + names[i]);
        TfrmDuplicates d(icons, FindDuplicates(icons), parent);
        d.resize(560, 360);
        d.show();
        (void)QTest::qWaitForWindowExposed(&d);
        QTest::qWait(200);
        ok &= save(d, out.filePath(QStringLiteral("organizer-duplicates.png")));
    }
    return ok;
}

}  // namespace trovex
