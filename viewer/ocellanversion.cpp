// SPDX-License-Identifier: GPL-3.0-or-later
#include "ocellanversion.h"

oc::VersionInfo ocellanVersionInfo()
{
    oc::VersionInfo v;
    v.major = 1;
    v.minor = 0;
    v.revision = 0;
    v.comments = "With this program you can work and edit graphics images.";
    // A line each for the notice (with the licence) and the trademarks: the
    // label holds two whole lines, and a third would lose its descenders.
    v.copyright = QString::fromUtf8("\u00A9 2026 The Ocellan developers, GPL-3.0-or-later");
    v.trademarks = "Ocellan and Tessarel are names of its developers.";
    return v;
}
