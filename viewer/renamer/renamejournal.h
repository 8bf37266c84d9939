// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The record of the renamer's batches, so that a batch can be given back
// (also after the program ended or was killed) and one interrupted while a
// file had a temporary name is completed at the next start.
//
// One file, renames.journal in $XDG_STATE_HOME/ocellan (0600 in a 0700
// folder), one record a line, each line led by a checksum of the rest. A
// batch's record is written and synced before its first rename; a short
// record follows once its temporary names are placed, another when it ends
// (synced). A line cut short at the end is what a kill in mid-write leaves
// and is dropped; any other line that does not check out makes the whole
// journal untrustworthy: it is set aside beside itself, and nothing in it
// moves a file. When the journal grows past its bound, the oldest finished
// batches are dropped.

#include "renamebatch.h"
#include <QString>
#include <vector>

namespace renamer {

struct JournalBatch {
    QString id;
    QString folder;
    QString tempPrefix;
    QString undoes; ///< the id of the batch this one gives back, or empty
    std::vector<BatchEntry> entries;
    bool finished = false;
    bool undone = false; ///< another batch gave this one back

    /// The temporary name of the entry at `index`.
    QString tempName(int index) const;
};

class RenameJournal {
  public:
    /// The journal in the user's state folder.
    RenameJournal();
    explicit RenameJournal(const QString& folder);
    ~RenameJournal();
    RenameJournal(const RenameJournal&) = delete;
    RenameJournal& operator=(const RenameJournal&) = delete;

    static QString defaultFolder();
    QString folder() const { return m_folder; }
    QString path() const;

    /// Holds the journal for this process while a batch runs or while it is
    /// read to act on (other instances of the program wait, or skip their
    /// start-up completion). Returns false when it could not (no folder).
    bool lock(bool wait = true);
    void unlock();

    /// Gives the batch its id and temporary-name prefix, writes its record and
    /// syncs it. False when the journal cannot be written.
    bool begin(JournalBatch& batch);
    void tempsPlaced(const QString& id);
    /// The batch ran to its end; also marks the batch it gave back, if any.
    void finish(const JournalBatch& batch);
    /// Marks a batch given back when nothing of it could be moved back.
    void markUndone(const QString& id);

    /// Every batch in the order written. A damaged journal is set aside first
    /// and gives none.
    std::vector<JournalBatch> read();

    /// Where the last damaged journal was put, for tests and messages.
    QString setAsidePath() const { return m_setAside; }

    /// The size past which the oldest finished batches are dropped.
    static constexpr qint64 MaxBytes = 4 * 1024 * 1024;

  private:
    bool ensureFolder();
    bool append(const QByteArray& lines, bool sync);
    void compactIfLarge();
    void setAside();

    QString m_folder;
    int m_lockFd = -1;
    QString m_setAside;
};

/// Completes every batch that was interrupted with files under temporary
/// names, or with renames still to do: at program start. Returns how many
/// batches it completed. Skipped while another instance holds the journal.
int CompleteInterruptedBatches(RenameJournal& journal);

struct UndoResult {
    bool found = false;   ///< there was a batch to give back
    int givenBack = 0;    ///< files that have their old names again
    int notGivenBack = 0; ///< files whose old name is taken, or which are gone
    QString folder;
};

/// Gives back the last batch not yet given back: every file whose old name is
/// free (or freed by the batch's own files) gets it again; a name taken since
/// stays with its new owner and that file keeps its new name.
UndoResult UndoLastBatch(RenameJournal& journal);

/// Runs a planned batch through the journal: its record before the first
/// rename, the end once it is done.
RunResult RunPlannedBatch(RenameJournal& journal, const QString& folder,
                          const std::vector<BatchEntry>& entries);

} // namespace renamer
