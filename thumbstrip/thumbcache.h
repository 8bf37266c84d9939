// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's shared thumbnail cache, as the file managers and picture
// viewers keep it: one PNG per picture and size, named after the MD5 of the
// picture's file:// URI, valid while its Thumb::URI and Thumb::MTime match
// the picture. Pictures that cannot be decoded are remembered under
// fail/<program-version>/, so they are not tried again until they change.

#include <QImage>
#include <QSize>
#include <QString>

namespace oc {

class ThumbCache {
  public:
    /// A cache under root (normally thumbnailFolder()); program names the
    /// failure folder, e.g. "ocellan-1.0.0". An empty root is no cache.
    ThumbCache(const QString& root, const QString& program);

    /// The size folder whose thumbnails cover a thumbnail of that many pixels
    /// on its longer side ("normal" 128, "large" 256, "x-large" 512,
    /// "xx-large" 1024); empty when none does.
    static QString sizeFolder(int longerSide);
    static int folderSize(const QString& sizeFolder);
    /// "<program title in lower case>-<version>", the failure folder's name.
    static QString programFolderName();

    /// The picture at path as a thumbnail of at most longerSide pixels on
    /// its longer side (proportions kept, never enlarged): the cached one
    /// when it is valid, otherwise decoded and written into the cache. Null
    /// for a file that is not a picture, and for one the cache knows as such.
    /// A picture inside the cache itself is decoded and never cached. Safe to
    /// call from any thread.
    QImage thumbnail(const QString& path, int longerSide) const;

    const QString& root() const { return m_root; }

  private:
    /// Where the cache keeps path's thumbnail (size folder) or failure.
    QString entryPath(const QString& path, int longerSide) const;
    QString failurePath(const QString& path) const;
    bool isInside(const QString& absolutePath) const;
    /// Whether folder, at or below the root, and every folder between may
    /// hold the user's thumbnails (each missing, or the user's own and
    /// written by nobody else).
    bool trusted(const QString& folder) const;

    QString m_root;
    QString m_rootCanonical;
    QString m_program;
};

/// What a strip row draws for the picture at path: its thumbnail through the
/// cache (or decoded directly when cache is null), stretched over size
/// device pixels, proportions not kept, with the given device pixel ratio.
/// Null when the file is no picture.
QImage rowImage(const QString& path, QSize size, qreal devicePixelRatio, const ThumbCache* cache);

} // namespace oc
