// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QAbstractItemView;

namespace oc {

/// The keys of a list of one column. Left and Right step up and down as Up
/// and Down do, with what those fire: a list has no columns for them to move
/// across. With typeAhead, a typed letter makes current the next entry whose
/// text starts with it, whatever its case (the same letter again goes on to
/// the one after); letters typed in quick succession find an entry by its
/// start. A list with a search of its own passes typeAhead false.
void oneColumnKeys(QAbstractItemView* view, bool typeAhead = true);

} // namespace oc
