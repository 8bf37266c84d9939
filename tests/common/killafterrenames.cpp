// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into a child process of a test: after the number of renames in
// OCTEST_KILL_AFTER_RENAMES, the process is killed as a crash or the system
// would kill it, between one rename and the next, with nothing flushed.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

namespace {

long renamesLeft()
{
    const char* v = std::getenv("OCTEST_KILL_AFTER_RENAMES");
    return v ? std::atol(v) : -1;
}

} // namespace

extern "C" int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath,
                         unsigned int flags)
{
    using Real = int (*)(int, const char*, int, const char*, unsigned int);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "renameat2"));
    static long left = renamesLeft();
    const int r = real(olddirfd, oldpath, newdirfd, newpath, flags);
    if (r == 0 && left > 0 && --left == 0) ::kill(::getpid(), SIGKILL);
    return r;
}
