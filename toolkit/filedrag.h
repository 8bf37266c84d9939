// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files going out of the program by drag and drop, and coming in.

#include <QList>
#include <QStringList>
#include <QUrl>

class QDropEvent;
class QMimeData;
class QWidget;

namespace oc {

/// Offers the files to another program as a copy (text/uri-list): the drag
/// runs until it is dropped or given up.
void offerFiles(QWidget* source, const QStringList& paths);

/// The local paths a drop carries, in the order dropped; empty when it
/// carries no URL or one that is not a local file (such a drop is refused).
QStringList droppedPaths(const QMimeData* mime);

/// Takes what is dragged in as a copy, whatever the desktop proposes (a move
/// would let the other program delete its file): false when it offers none.
bool takeAsCopy(QDropEvent* e);

} // namespace oc
