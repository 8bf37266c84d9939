// SPDX-License-Identifier: GPL-3.0-or-later
#include "twips.h"
#include <QWidget>

namespace oc {

// w must not be null; each value is rounded separately, so 100 twips become 7 pixels.
void placeTwips(QWidget* w, double left, double top, double width, double height)
{
    w->setGeometry(twipsRect(left, top, width, height));
}

} // namespace oc
