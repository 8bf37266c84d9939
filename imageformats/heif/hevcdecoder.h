// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// libheif 1.15 runs libde265 on one thread for every picture. A phone's
// photo is a grid of small tiles that libheif decodes side by side, but a
// camera's or a converter's HEIC is often one coded picture: 12 megapixels
// then take a second and more on one core while the others idle. The
// decoder here is libde265 too, registered with libheif above its own, and
// it runs libde265's worker threads when the thread that decodes asks for
// them. Pictures coded in wavefronts (as most encoders write them) then
// decode on all of them, to the same samples as on one.

namespace hevcdecoder {

/// Registers the decoder with libheif; once a process, however often called.
void install();

/// While one lives, HEVC pictures decoded on this thread use up to that
/// many threads. Without one, one thread, as libheif's own decoder.
class Threads {
  public:
    explicit Threads(int count);
    ~Threads();
    Threads(const Threads&) = delete;
    Threads& operator=(const Threads&) = delete;

  private:
    int m_previous;
};

/// The threads a picture this many samples high is given out of `cores`:
/// a wavefront keeps at most one thread a row of 64-sample blocks busy, and
/// each thread costs its start.
int threadsFor(int height, int cores);

/// How many decoders have run on more than one thread since the process
/// started; the tests tell from it that the threaded decoder took part.
int threadedDecodes();

} // namespace hevcdecoder
