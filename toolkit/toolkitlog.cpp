// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkitlog.h"

namespace oc {

// Only warnings show by default; the reasons are logged as info.
Q_LOGGING_CATEGORY(lcPicture, "ocellan.picture", QtWarningMsg)
Q_LOGGING_CATEGORY(lcThumbs, "ocellan.thumbs", QtWarningMsg)
Q_LOGGING_CATEGORY(lcMedia, "ocellan.media", QtWarningMsg)

} // namespace oc
