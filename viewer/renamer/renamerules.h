// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the renamer builds new file names: the old name's parts, the typed name
// text and a running, zero-padded counter. Nothing here touches a window or a
// file, so the preview and the rename share one walk and give every selected
// file the same counter value.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace renamer {

/// The values are the indexes of the "Replace", "Before" and "After" option buttons.
enum class RenameMode { Replace = 0, Before = 1, After = 2 };

/// A file name split at its last dot: base + extension gives the name again;
/// the extension is empty or begins with ".".
struct NameParts {
    QString base;
    QString extension;
};

NameParts SplitFileName(const QString& fileName);

/// Reads any text as a number: blanks, tabs and line feeds are ignored wherever
/// they stand; then a sign, digits with one "." and an exponent (E or D) are read
/// as far as they go, or &H / &O digits as a whole number (a value that fits into
/// 16 bits is signed: &HFFFF is -1). Anything else reads as 0. The decimal point
/// is "." whatever the locale.
double NumericValue(const QString& text);

/// Halves go to the even neighbour; nullopt when the result is outside 32 bits.
std::optional<std::int32_t> RoundToInt32(double value);

std::optional<std::int32_t> StartCounter(const QString& beginText);
/// The sum is taken in double precision before rounding, so a step near the
/// 32-bit limit overflows rather than wrapping.
std::optional<std::int32_t> AdvanceCounter(std::int32_t counter, const QString& stepText);

/// At least three digits: 7 gives "007", -7 gives "-007".
QString CounterText(std::int32_t counter);

QString ComposeName(RenameMode mode, const QString& nameText, const QString& fileName,
                    std::int32_t counter);
/// Whether a composed name can be a file's name in its folder: the file system
/// takes "/" as the separator between folders and NUL as the end of a name, and
/// "." and ".." name folders, so a name text holding them would send the file
/// elsewhere (or nowhere) rather than rename it.
bool IsFileName(const QString& name);

/// The folder, the separator and the composed name, joined with no test for a
/// trailing separator (at the root this gives "//name").
QString ComposeNewPath(const QString& folder, RenameMode mode, const QString& nameText,
                       const QString& fileName, std::int32_t counter);

/// The counter as the "Begin counter" box shows it: " 25", " 0", "-3".
QString BeginCounterText(std::int32_t counter);

/// What the walk hands to the caller's action for one selected entry.
struct RenameStep {
    int index; ///< the entry's index in the list
    const QString& fileName;
    const QString& newName; ///< ComposeName of the walk's inputs and this counter
    std::int32_t counter;
};

/// The action returns false when it failed; the walk then stops at that entry.
using RenameAction = std::function<bool(const RenameStep&)>;

struct RenameInputs {
    RenameMode mode = RenameMode::Replace;
    QString nameText;
    QString beginText;
    QString stepText;
};

enum class WalkFailure { None, Overflow, ActionFailed };

struct WalkResult {
    WalkFailure failure = WalkFailure::None;
    /// The counter a further file would have received; set only when no failure.
    std::optional<std::int32_t> counter;
    /// How many actions ran and succeeded.
    int done = 0;
    /// The entry at which the walk stopped, or -1 (an overflow of the begin value).
    int stoppedAt = -1;
    bool ok() const { return failure == WalkFailure::None; }
};

/// Visits the entries from index 0 upwards; unselected ones use no counter
/// value. `selected` may be shorter than `names`: the rest are unselected. The
/// walk works on the names as given and never re-reads a folder.
WalkResult RenameWalk(const QStringList& names, const std::vector<bool>& selected,
                      const RenameInputs& inputs, const RenameAction& action);

} // namespace renamer
