// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The version and the texts Ocellan's About box shows: one place, so that
// the tests lay out the very texts the program shows.

#include "program.h"

oc::VersionInfo ocellanVersionInfo();
