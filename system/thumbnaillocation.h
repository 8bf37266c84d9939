// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the desktop's shared thumbnail cache keeps a picture's thumbnail:
// the folder, and the name made from the picture's file:// URI. Every program
// that shares the cache must spell the URI the same way, so it is GLib's own.

#include <QString>

namespace oc {

/// The file:// URI of an absolute local path, escaped as GLib escapes it
/// (g_filename_to_uri): blanks, "#", "%", "[", "]", ";" and every byte past
/// ASCII become %XX. Empty for a relative path.
QString fileUri(const QString& absolutePath);

/// $XDG_CACHE_HOME/thumbnails, by default ~/.cache/thumbnails.
QString thumbnailFolder();

/// The file name a thumbnail of the URI has in every size folder: the MD5 of
/// the URI's bytes in lower-case hex, then ".png".
QString thumbnailName(const QString& uri);

} // namespace oc
