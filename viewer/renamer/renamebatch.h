// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A rename batch planned whole before its first rename. The walk composes
// every new name first; a name that only the batch's own files hold now (a
// renumbering, a swap, a cycle) is no obstacle: such files are renamed in an
// order that frees each name before it is taken, and a cycle goes through
// one temporary name in the same folder. Nothing ever replaces a file, so at
// every moment each file has exactly one name. Any other obstacle stops the
// batch where the walk would have stopped at it, one file at a time.

#include "renamerules.h"
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace renamer {

/// Which file a name belongs to, so that a name taken by another file since
/// is told from the file itself.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

/// The identity of the file at `path` (not followed if it is a link), or nullopt.
std::optional<FileIdentity> IdentityOf(const QString& path);

/// One file of a batch, by name within the batch's folder.
struct BatchEntry {
    QString from;
    QString to;
    FileIdentity file;
};

struct BatchPlan {
    /// The files the walk renames, in list order: those before the first new
    /// name that it could not give.
    std::vector<BatchEntry> entries;
    /// The walk stops with its failure after these entries: a new name taken
    /// by a file outside the batch, a name the file system refuses, a file
    /// gone, two files given one name, or the counter's overflow.
    bool failsAfter = false;
    /// The counter a further file would have received, when the walk ran to its end.
    std::optional<std::int32_t> counter;
};

BatchPlan PlanBatch(const QString& folder, const QStringList& names,
                    const std::vector<bool>& selected, const RenameInputs& inputs);

/// One rename to carry out, the temporary name it takes if it lies on a
/// cycle, and the name the file goes back to should the run fail while it
/// has its temporary name (its name before the batch).
struct Move {
    QString from;
    QString to;
    QString temp;
    QString home;
};

struct RunResult {
    bool ok = true;
    int renamed = 0;
    /// A file that could be neither given its new name nor its old one and is
    /// still under its temporary name (only when another program took both
    /// names while the batch ran).
    bool leftUnderTemp = false;
};

/// Carries out moves whose new names are free or held by the moves' own
/// files; every new name must differ from every other. Phase one gives one
/// file of each cycle its temporary name and calls `tempsPlaced`; phase two
/// renames the rest in an order that frees each name before it is taken.
/// A rename that fails (the folder changed meanwhile) ends the run; files
/// under temporary names then go back to their old names where they can.
RunResult RunMoves(const QString& folder, std::vector<Move> moves,
                   const std::function<void()>& tempsPlaced = {});

} // namespace renamer
