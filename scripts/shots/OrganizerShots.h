// The organizer's pictures for the help book, taken on the files a scan has
// just written into the output folders.
#pragma once

#include <functional>

#include <QDir>
#include <QString>

class QWidget;

namespace trovex {

// Writes organizer.png, organizer-thumbs.png and organizer-duplicates.png
// into `out` through `save`; false when one of them failed.
bool TakeOrganizerShots(QWidget* parent, const QDir& out, const std::function<bool(QWidget&, const QString&)>& save);

}  // namespace trovex
