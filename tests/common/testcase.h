// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The base of every test class. Qt Test runs cleanup() after each test
// function: it puts every service back to the real one and forgets an ended
// program, so no test function inherits what another replaced. A test class
// with a cleanup() of its own calls TestCase::cleanup() last, after its
// windows have gone (a window going may still ask something of the services).

#include <QObject>

namespace octest {

class TestCase : public QObject {
    Q_OBJECT
  protected Q_SLOTS:
    void cleanup();
};

} // namespace octest
