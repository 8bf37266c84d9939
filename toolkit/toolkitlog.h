// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Why a picture, a thumbnail or a media file failed, for a user to send
// along with a report. Silent unless switched on, for instance with
//   QT_LOGGING_RULES="ocellan.*=true" ocellan
// The operating-system services' categories are in systemlog.h.

#include "systemlog.h"
#include <QLoggingCategory>

namespace oc {

/// A picture that cannot be opened or decoded: the path and the reader's reason.
Q_DECLARE_LOGGING_CATEGORY(lcPicture)
/// The thumbnail strip's pictures and the thumbnail cache.
Q_DECLARE_LOGGING_CATEGORY(lcThumbs)
/// Sounds and videos the media player cannot play.
Q_DECLARE_LOGGING_CATEGORY(lcMedia)

} // namespace oc
