// SPDX-License-Identifier: GPL-3.0-or-later
#include "hevcdecoder.h"

#include <libde265/de265.h>
#include <libheif/heif.h>
#include <libheif/heif_plugin.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace hevcdecoder {
namespace {

// Wraps libde265 as a libheif decoder plugin: install() registers the table kPlugin, and libheif
// then calls the functions in it. For a picture, newDecoder() makes a context, pushData() feeds it
// NAL units, decodeImage() drains it and copies the result through toHeifImage(), and
// freeDecoder() ends it. The thread count travels outside libheif's interface, in the thread-local
// t_threads that a Threads object sets. newDecoder() reads it once, so that object must already
// live on the thread that makes the decoder.
thread_local int t_threads = 1;
// Atomic because decoders may be made on several threads at once. It is a plain tally that orders
// no other data, so relaxed access is enough.
std::atomic<int> s_threaded{0};

// Above libheif's own (100), so that ours is the one chosen for HEVC.
constexpr int kPriority = 200;

// What libheif carries between the calls as a void pointer. It owns the context, which
// freeDecoder() releases.
struct Decoder {
    de265_decoder_context* context = nullptr;
};

heif_error success()
{
    return {heif_error_Ok, heif_suberror_Unspecified, "Success"};
}

// heif_error holds only the pointer to its message, so pass a string literal or something else
// that outlives the error.
heif_error failure(heif_suberror_code sub, const char* message)
{
    return {heif_error_Decoder_plugin_error, sub, message};
}

const char* name()
{
    return "libde265 on worker threads";
}

void initPlugin()
{
    // libde265 counts its initialisations; the de265_free() in deinitPlugin() gives this one back.
    de265_init();
}

void deinitPlugin()
{
    de265_free();
}

// The answer is a priority: 0 declines the format, and the plugin with the highest number gets it.
int supports(heif_compression_format format)
{
    return format == heif_compression_HEVC ? kPriority : 0;
}

// Hands the new decoder to libheif, which returns it to freeDecoder(). On failure *out is left
// unset, so each error path must itself release what was made so far.
heif_error newDecoder(void** out)
{
    auto* d = new Decoder;
    d->context = de265_new_decoder();
    if (!d->context) {
        delete d;
        return failure(heif_suberror_Unspecified, "The HEVC decoder could not be made");
    }
    const int threads = std::max(1, t_threads);
    if (de265_start_worker_threads(d->context, threads) != DE265_OK) {
        de265_free_decoder(d->context);
        delete d;
        return failure(heif_suberror_Unspecified, "The HEVC decoder's threads could not start");
    }
    // Counted only once the threads have started, and once a decoder, not once a picture.
    if (threads > 1) s_threaded.fetch_add(1, std::memory_order_relaxed);
    *out = d;
    return success();
}

void freeDecoder(void* decoder)
{
    auto* d = static_cast<Decoder*>(decoder);
    de265_free_decoder(d->context);
    delete d;
}

// libheif hands over the configuration's parameter sets and then the
// picture's data, every NAL unit behind a four-byte length.
heif_error pushData(void* decoder, const void* data, size_t size)
{
    auto* d = static_cast<Decoder*>(decoder);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    size_t at = 0;
    while (at < size) {
        if (size - at < 4) return failure(heif_suberror_End_of_data, "A NAL unit's length is cut");
        // The length is big-endian and excludes its own four bytes: 00 00 00 05 pushes five bytes
        // and moves on by nine in all.
        const std::uint32_t length = std::uint32_t(bytes[at]) << 24 |
                                     std::uint32_t(bytes[at + 1]) << 16 |
                                     std::uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
        at += 4;
        // at is no greater than size here, so the subtraction cannot wrap, while at + length could
        // where size_t has 32 bits. The second test guards the conversion to int below.
        if (length > size - at || length > std::uint32_t(INT32_MAX))
            return failure(heif_suberror_End_of_data, "A NAL unit runs past the data");
        if (de265_push_NAL(d->context, bytes + at, int(length), 0, nullptr) != DE265_OK)
            return failure(heif_suberror_Unspecified, "The HEVC decoder refused the data");
        at += length;
    }
    return success();
}

// Copies a decoded picture into a new heif_image that the caller must release. *out is set only on
// success, and each error path after the creation releases the image first. The picture stays the
// caller's and may be released once this returns.
heif_error toHeifImage(const de265_image* picture, heif_image** out)
{
    const de265_chroma chroma = de265_get_chroma_format(picture);
    const bool mono = chroma == de265_chroma_mono;
    heif_chroma heifChroma = heif_chroma_420;
    switch (chroma) {
    case de265_chroma_mono:
        heifChroma = heif_chroma_monochrome;
        break;
    case de265_chroma_420:
        heifChroma = heif_chroma_420;
        break;
    case de265_chroma_422:
        heifChroma = heif_chroma_422;
        break;
    case de265_chroma_444:
        heifChroma = heif_chroma_444;
        break;
    }
    heif_image* image = nullptr;
    heif_error err = heif_image_create(
        de265_get_image_width(picture, 0), de265_get_image_height(picture, 0),
        mono ? heif_colorspace_monochrome : heif_colorspace_YCbCr, heifChroma, &image);
    if (err.code != heif_error_Ok) return err;
    const heif_channel channels[3] = {heif_channel_Y, heif_channel_Cb, heif_channel_Cr};
    // The luma depth is applied to all the planes, so a chroma plane of another depth is refused
    // below.
    const int bits = de265_get_bits_per_pixel(picture, 0);
    for (int c = 0; c < (mono ? 1 : 3); ++c) {
        // Asked for each plane, as chroma planes are smaller than luma in 4:2:0 and 4:2:2.
        const int w = de265_get_image_width(picture, c);
        const int h = de265_get_image_height(picture, c);
        int sourceStride = 0;
        const std::uint8_t* source = de265_get_image_plane(picture, c, &sourceStride);
        if (de265_get_bits_per_pixel(picture, c) != bits) {
            heif_image_release(image);
            return {heif_error_Unsupported_feature, heif_suberror_Unsupported_color_conversion,
                    "The channels differ in bits a sample"};
        }
        if (w <= 0 || h <= 0 || !source) {
            heif_image_release(image);
            return failure(heif_suberror_Invalid_image_size, "A decoded plane is empty");
        }
        err = heif_image_add_plane(image, channels[c], w, h, bits);
        if (err.code != heif_error_Ok) {
            heif_image_release(image);
            return err;
        }
        int stride = 0;
        std::uint8_t* target = heif_image_get_plane(image, channels[c], &stride);
        // Samples above 8 bits take two bytes: at 10 bits, (10 + 7) / 8 = 2, so 4000 samples make
        // rows of 8000 bytes.
        const size_t rowBytes = size_t(w) * size_t((bits + 7) / 8);
        // Copied row by row because the two images may pad their rows differently.
        for (int y = 0; y < h; ++y)
            std::memcpy(target + size_t(y) * size_t(stride),
                        source + size_t(y) * size_t(sourceStride), rowBytes);
    }
    // The bitstream's own colour description, which libheif falls back on
    // where the file has no colour box.
    heif_color_profile_nclx* nclx = heif_nclx_color_profile_alloc();
    // Without memory for the profile the picture is still returned, only without its colour
    // description.
    if (nclx) {
        heif_nclx_color_profile_set_color_primaries(
            nclx, std::uint16_t(de265_get_image_colour_primaries(picture)));
        heif_nclx_color_profile_set_transfer_characteristics(
            nclx, std::uint16_t(de265_get_image_transfer_characteristics(picture)));
        heif_nclx_color_profile_set_matrix_coefficients(
            nclx, std::uint16_t(de265_get_image_matrix_coefficients(picture)));
        nclx->full_range_flag = std::uint8_t(de265_get_image_full_range_flag(picture) ? 1 : 0);
        heif_image_set_nclx_color_profile(image, nclx);
        heif_nclx_color_profile_free(nclx);
    }
    *out = image;
    return success();
}

heif_error decodeImage(void* decoder, heif_image** out)
{
    auto* d = static_cast<Decoder*>(decoder);
    *out = nullptr;
    // Tells libde265 that no more data will come; until then it may hold back the last picture.
    if (de265_flush_data(d->context) != DE265_OK)
        return failure(heif_suberror_Unspecified, "The HEVC decoder refused the data");
    heif_image* last = nullptr;
    int more = 0;
    do {
        more = 0;
        // An error ends the loop but keeps a picture already taken, which is then returned as a
        // success.
        if (de265_decode(d->context, &more) != DE265_OK) break;
        // An item holds one picture; should a damaged one yield several,
        // the last is kept, as libheif's own decoder does.
        while (const de265_image* picture = de265_get_next_picture(d->context)) {
            heif_image* image = nullptr;
            const heif_error err = toHeifImage(picture, &image);
            // The order matters: the picture is given back whether or not the copy worked, and the
            // earlier image is released before last is replaced. After a failed copy image is
            // null, so the return below leaks nothing.
            de265_release_next_picture(d->context);
            if (last) heif_image_release(last);
            last = image;
            if (err.code != heif_error_Ok) return err;
        }
    } while (more);
    // libheif's own decoder answers success with no picture here, which
    // leaves the caller nothing to tell the user.
    if (!last) return failure(heif_suberror_Unspecified, "The HEVC data held no picture");
    *out = last;
    return success();
}

void setStrictDecoding(void*, int) {}

// The entries are matched by position and must keep the order of libheif's struct for plugin
// version 3. libheif keeps the pointer it is given, so the table has to be static.
const heif_decoder_plugin kPlugin{
    3,           name,     initPlugin,  deinitPlugin,      supports,  newDecoder,
    freeDecoder, pushData, decodeImage, setStrictDecoding, "ocde265",
};

} // namespace

void install()
{
    static std::once_flag once;
    std::call_once(once, [] { heif_register_decoder_plugin(&kPlugin); });
}

// The earlier count is saved before the body overwrites it, so nested objects restore each other's
// values when destroyed in reverse order.
Threads::Threads(int count) : m_previous(t_threads)
{
    t_threads = std::max(1, count);
}

// Must run on the thread that made the object, since t_threads is a separate variable on each
// thread.
Threads::~Threads()
{
    t_threads = m_previous;
}

// A height of 100 gives (100 + 63) / 64 = 2 rows and so at most 2 threads; 3024 gives 48 rows,
// which 8 cores cut to 8. An unknown height gives 1, and a core count of 0 is treated as 1 to keep
// the clamp's bounds in order.
int threadsFor(int height, int cores)
{
    const int rows = height > 0 ? (height + 63) / 64 : 1;
    return std::clamp(rows, 1, std::max(1, cores));
}

int threadedDecodes()
{
    return s_threaded.load(std::memory_order_relaxed);
}

} // namespace hevcdecoder
