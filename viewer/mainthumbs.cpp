// SPDX-License-Identifier: GPL-3.0-or-later
// Filling the thumbnail strip from the file list, and answering its clicks.
#include "events.h"
#include "filelist.h"
#include "formats.h"
#include "imageframe.h"
#include "main_p.h"
#include "picture.h"
#include "program.h"
#include "thumbbrowse.h"
#include <QPointer>
#include <algorithm>
#include <limits>

using namespace oc;

void Main::mnuThumbsClick()
{
    // The window may unload during a yield (the media window, shown from
    // one, takes it along when it closes): the run ends with it.
    const QPointer<Main> alive(this);
    // The run walks the list by index through its yields: the disk's changes
    // show in the list after it.
    const FileList::FollowLater hold(d->File1);
    d->tb->Cls();
    const std::int32_t n = d->File1->ListCount();
    // The strip makes the pictures ahead of the rows, in the list's order.
    QStringList paths;
    paths.reserve(n);
    for (std::int32_t i = 0; i < n; ++i)
        paths.append(fullPath(d->File1->Path(), d->File1->List(i)));
    d->tb->expectThumbs(paths);
    // The position is window state, not a local: a LoadThumbs chosen during
    // one of the yields starts it again at 0 and runs to its end, and when
    // this run resumes it finds the position past its own end and stops.
    for (d->ThumbIndex = 0; d->ThumbIndex <= n - 1; ++d->ThumbIndex) {
        // Another folder chosen during a yield may leave the list shorter.
        if (d->ThumbIndex >= d->File1->ListCount()) break;
        const QString name = d->File1->List(d->ThumbIndex);
        const QString path = fullPath(d->File1->Path(), name);
        const std::int64_t length = FileLen(path);
        bool dated = false;
        const double date = FileDateTime(path, &dated);
        // A file gone since the listing gets no row.
        if (length >= 0 && dated) {
            // Sizes past 2 GB would not fit the strip's 32-bit size.
            const auto size = std::int32_t(
                std::min<std::int64_t>(length, std::numeric_limits<std::int32_t>::max()));
            d->tb->AddThumb(path, name, size, date);
        }
        DoEvents();
        if (!alive) return;
    }
    d->tb->endThumbs();
}

void Main::tbThumbClick(ThumbClickArgs* e)
{
    // A picture gone or damaged since it was listed leaves the frame blank.
    d->Image1->setPicture(LoadFramePicture(e->Entry.ThumbPath));
    ApplyFitRule();
}
