// SPDX-License-Identifier: GPL-3.0-or-later
#include "settingslocation.h"
#include <QDir>

namespace oc {

QString settingsFolder()
{
    // A relative value is invalid and ignored, as the XDG base directory rules say.
    const QByteArray env = qgetenv("XDG_CONFIG_HOME");
    if (!env.isEmpty() && QDir::isAbsolutePath(QString::fromLocal8Bit(env)))
        return QString::fromLocal8Bit(env);
    return QDir::homePath() + "/.config";
}

} // namespace oc
