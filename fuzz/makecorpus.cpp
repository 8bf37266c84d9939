// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the fuzz targets' seeds with the tests' own generators: pictures
// coded by libheif, cjxl, libjxl and Qt, DNG files, bitmap headers of every variant, cache entries,
// settings files as the store writes them and as hand edits leave them.
// Run by hand when a generator changes: makecorpus <fuzz/corpus>.
#include "bmpfile.h"
#include "dngfile.h"
#include "heifgrid.h"
#include "heifphoto.h"
#include "jxlphoto.h"
#include "orientedphoto.h"
#include "settings.h"
#include "showstore.h"
#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstdio>

namespace {

// Builds the seeds in memory as byte strings and hands them to seed(), which writes them into the
// folder of the fuzz target they are meant for. Several groups put a choosing byte in front of the
// data, so that the seeds between them reach different branches of the target. main() sets g_root
// once, before the first group runs, because seed() builds its paths from it. The groups do not
// use each other's results, but the two that go through the settings store need the temporary
// configuration folder that main() sets up first.
QString g_root;

// Named after their content, so that writing them again changes nothing.
void seed(const char* target, const QByteArray& bytes)
{
    const QString folder = g_root + '/' + target;
    QDir().mkpath(folder);
    // The name is the first 16 hex digits of the SHA-1, 8 of its 20 bytes. Two equal seeds for one
    // target therefore end up as a single file.
    QFile f(folder + '/' +
            QString::fromLatin1(
                QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(16)));
    // A short write counts as a failure too, and qFatal ends the run there, so that a cut-off seed
    // does not pass for a finished one.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(f.fileName()));
}

// Texts set on the image with setText() go into the PNG as well. thumbSeeds() relies on this for
// its Thumb:: keys.
QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return bytes;
}

// Negative values come out in two's complement: -7 gives FF FF FF F9.
QByteArray be32(std::int32_t v)
{
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

// Four orientations with two preview codings each make eight photos, whose leading bytes run 0, 1,
// 2, 3, 4, 0, 1, 2.
void rawSeeds()
{
    int ask = 0;
    const auto add = [&](const octest::DngPhoto& photo) {
        seed("fuzz_raw", char(ask++ % 5) + octest::dngBytes(photo));
    };
    for (const int orientation : {1, 6, 3, 8}) {
        for (const bool jpeg : {true, false}) {
            octest::DngPhoto photo;
            photo.orientation = orientation;
            photo.previewAsJpeg = jpeg;
            // The same orientation goes into the photo's field and into this call. Change one
            // without the other and the preview no longer fits the tag.
            photo.preview =
                octest::storedForOrientation(octest::cornersPicture({40, 30}), orientation);
            // Of the orientations used here, 6 and 8 are quarter turns, so their sensor is 48 by
            // 64 instead of 64 by 48.
            photo.sensor = orientation >= 5 ? QSize(48, 64) : QSize(64, 48);
            add(photo);
        }
    }
}

void bmpSeeds()
{
    using octest::bmpFile;
    const std::uint32_t bitFields = 3, alphaBitFields = 6;
    // Eight header sizes with four depths give 32 seeds. Sixteen bits a pixel comes with the
    // colour masks below.
    for (const std::uint32_t header : {12u, 16u, 40u, 52u, 56u, 64u, 108u, 124u})
        for (const std::uint32_t bits : {1u, 4u, 8u, 24u})
            seed("fuzz_bmpheader", bmpFile(header, 5, 3, 1, bits));
    // Masks of 5, 6 and 5 bits, which together fill the 16 bits of a pixel.
    seed("fuzz_bmpheader", bmpFile(40, 8, 8, 1, 16, bitFields, 0, {0xF800, 0x07E0, 0x001F}, true));
    // Masks of 4 bits each: the top 4 of the 16 bits belong to no colour.
    seed("fuzz_bmpheader", bmpFile(52, 2, 2, 1, 16, bitFields, 0, {0xF00, 0xF0, 0xF}));
    // Masks of 10 bits each, at bits 20 to 29, 10 to 19 and 0 to 9. Bits 30 and 31 stay outside
    // them.
    seed("fuzz_bmpheader",
         bmpFile(124, 7, 9, 1, 32, alphaBitFields, 0, {0x3FF00000, 0xFFC00, 0x3FF}));
    // The cast turns -4 into 0xFFFFFFFC. In a bitmap header a negative height means that the rows
    // run from the top down.
    seed("fuzz_bmpheader", bmpFile(40, 4, std::uint32_t(-4), 1, 8, 0, 16));
    // As Qt writes them.
    for (const QImage::Format format : {QImage::Format_Mono, QImage::Format_Indexed8,
                                        QImage::Format_RGB32, QImage::Format_ARGB32}) {
        QImage image = octest::cornersPicture({6, 4}).convertToFormat(format);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, "bmp").write(image);
        seed("fuzz_bmpheader", bytes);
    }
}

void jxlSeeds()
{
    int ask = 0;
    QTemporaryDir dir;
    // The pictures are all given the same path, so the file has to be read here before the next
    // one is made. An empty name is taken as the generator's failure and ends the run.
    const auto add = [&](const QString& file) {
        QFile f(file);
        if (file.isEmpty() || !f.open(QIODevice::ReadOnly)) qFatal("a JPEG XL seed was not made");
        seed("fuzz_jxl", char(ask++ % 5) + f.readAll());
    };
    const QString path = dir.filePath("seed.jxl");
    // cjxl's lossy, progressive and lossless coding, as users convert photos.
    for (const QStringList& options : {QStringList(), QStringList{"-p"}, QStringList{"-d", "0"}})
        add(octest::writeJxlWithCjxl(path, octest::cornersPicture({64, 48}), options));
    QImage clear(40, 30, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    add(octest::writeJxlWithCjxl(path, clear, {"-d", "0"}));
    QImage grey(48, 32, QImage::Format_Grayscale8);
    grey.fill(128);
    add(octest::writeJxlWithCjxl(path, grey));
    for (int orientation : {3, 6})
        add(octest::writeOrientedJxl(path, orientation, {48, 32}));
    // These bytes come straight from memory and so go round add(), but they go on with the same
    // count, with leading bytes 2 and 3. At four bytes a pixel, 20000 by 20000 would take 1.6 GB,
    // declared by a seed that holds only a header.
    for (const QSize declared : {QSize(64, 48), QSize(20000, 20000)})
        seed("fuzz_jxl", char(ask++ % 5) + octest::jxlHeaderOnly(declared));
}

void heifSeeds()
{
    using octest::HeifCoding;
    using octest::HeifPhoto;
    // The first byte picks the size asked for (whole, 128, 256, a row, the
    // frame), through QImageReader or, with its top bit, through the
    // programs' loader (where a sixth choice is a part of the picture).
    std::uint8_t ask = 0;
    // Each file is written twice, once for either way of reading. The remainder is taken before
    // the bits are joined: for ask = 7 the first bytes are 2 and 0x81. Both seeds share one count,
    // so adding a file in the middle shifts the choices of those after it.
    const auto add = [&](const QByteArray& file) {
        if (file.isEmpty()) qFatal("libheif could not code a seed");
        seed("fuzz_heif", char(ask % 5) + file);
        seed("fuzz_heif", char(0x80 | ask % 6) + file);
        ++ask;
    };
    for (const HeifCoding coding : {HeifCoding::Hevc, HeifCoding::Av1}) {
        add(octest::heifBytes(HeifPhoto(octest::cornersPicture({64, 48}), coding)));
        add(octest::heifBytes(HeifPhoto(octest::cornersPicture({48, 64}), coding, 6)));
        add(octest::heifBytes(HeifPhoto(octest::cornersPicture({40, 30}), coding, 3)));
        QImage clear(32, 16, QImage::Format_ARGB32);
        clear.fill(Qt::transparent);
        add(octest::heifBytes(HeifPhoto(clear, coding)));
        // The thumbnail is given the same picture as the main image, so both have the same
        // proportions.
        HeifPhoto withThumbnail(octest::cornersPicture({320, 240}), coding);
        withThumbnail.thumbnail = octest::cornersPicture({320, 240});
        withThumbnail.thumbnailBox = 80;
        add(octest::heifBytes(withThumbnail));
        // Turns and mirrors listed before the codec's property, which the
        // reader applies itself.
        for (const int turn : {2, 5, 6, 8}) {
            HeifPhoto first(octest::cornersPicture({40, 24}), coding, turn);
            first.transformsFirst = true;
            add(octest::heifBytes(first));
        }
    }
    // Rows enough for the HEVC decoder's worker threads to share one picture.
    add(octest::heifBytes(HeifPhoto(octest::cornersPicture({256, 192}))));
    QImage tile(64, 64, QImage::Format_RGB32);
    tile.fill(Qt::blue);
    add(octest::heifGridBytes(tile, 2, 2));
    add(octest::heifGridBytes(tile, 3, 1));
    // 16 by 16 tiles of 64 pixels make a picture of 1024 by 1024 from 256 tiles.
    add(octest::heifGridBytes(tile, 16, 16));
}

// The meta box of a HEIF file, found among its top-level boxes.
QByteArray metaOf(const QByteArray& file)
{
    // A box starts with its big-endian size, header included, and then four letters of type. The
    // condition keeps these 8 bytes inside the file before they are read.
    for (qsizetype at = 0; at + 8 <= file.size();) {
        const qsizetype size = qFromBigEndian<quint32>(file.constData() + at);
        // Sizes 0 and 1 have special meanings in this format (up to the file's end, and a 64-bit
        // size that follows) and are not followed here. Without this test a size of 0 would keep
        // the loop at the same place for ever.
        if (size < 8 || at + size > file.size()) break;
        if (file.mid(at + 4, 4) == "meta") return file.mid(at, size);
        at += size;
    }
    // qFatal does not return, which is why no value follows it.
    qFatal("a seed without a meta box");
}

// The size counts its own 4 bytes and the 4 of the type: a body of 1 byte, as in irot below, gives
// 9. The type has to be exactly four letters, as nothing pads or cuts it.
QByteArray box(const char* type, const QByteArray& body)
{
    return be32(std::int32_t(body.size() + 8)) + type + body;
}
// A full box has a version byte and three bytes of flags before its body, all zero here. The ispe
// box below comes to 8 + 4 + 8 = 20 bytes.
QByteArray fullBox(const char* type, const QByteArray& body)
{
    return box(type, be32(0) + body);
}

void heifPropertySeeds()
{
    using octest::HeifPhoto;
    // The first byte names the item; libheif numbers the primary picture 1.
    const auto add = [](char item, const QByteArray& meta) { seed("fuzz_heifprops", item + meta); };
    for (const int turn : {1, 3, 6, 7}) {
        for (const bool first : {false, true}) {
            HeifPhoto photo(octest::cornersPicture({40, 24}), octest::HeifCoding::Hevc, turn);
            photo.transformsFirst = first;
            add(1, metaOf(octest::heifBytes(photo)));
        }
    }
    HeifPhoto withThumbnail(octest::cornersPicture({320, 240}), octest::HeifCoding::Av1, 6);
    withThumbnail.thumbnail = octest::cornersPicture({320, 240});
    withThumbnail.thumbnailBox = 80;
    withThumbnail.transformsFirst = true;
    add(2, metaOf(octest::heifBytes(withThumbnail)));
    QImage tile(64, 64, QImage::Format_RGB32);
    tile.fill(Qt::blue);
    add(1, metaOf(octest::heifGridBytes(tile, 2, 2)));

    // Clean apertures, which our encoder does not write: item 1 with the
    // given properties in order, item 2 with the codec's alone.
    const QByteArray codec = box("hvcC", QByteArray(23, '\1'));
    const QByteArray ispe = fullBox("ispe", be32(4032) + be32(3024));
    // Four fractions, with 1 below each line: width, height, then the offsets of the aperture's
    // centre from the picture's centre. 4000 by 3000 without an offset, cut from 4032 by 3024,
    // leaves off 16 columns at either side and 12 rows at top and bottom.
    const auto clap = [](std::int32_t w, std::int32_t h, std::int32_t dx, std::int32_t dy) {
        return box("clap",
                   be32(w) + be32(1) + be32(h) + be32(1) + be32(dx) + be32(1) + be32(dy) + be32(1));
    };
    // Writes the properties into ipco in the order given and links them to the items in ipma. The
    // codec's box must be among them: indexOf() would otherwise give -1, and item 2 would be
    // linked to number 0, which stands for no property.
    const auto meta = [&](const QByteArrayList& properties) {
        QByteArray ipco, assoc;
        for (qsizetype i = 0; i < properties.size(); ++i) {
            ipco += properties[i];
            // Associations count from 1. The top bit of the byte marks a property as essential,
            // and stays clear for lists as short as these.
            assoc += char(i + 1);
        }
        // Two entries, made of a 16-bit item number, a count and one byte for each property. The
        // lengths are given because a literal starting with a NUL would otherwise be read as
        // empty. For turn, clap, codec, ispe, item 1 gets 1, 2, 3, 4 and item 2 gets 3.
        const QByteArray ipma = fullBox(
            "ipma", be32(2) + QByteArray("\0\1", 2) + char(properties.size()) + assoc +
                        QByteArray("\0\2", 2) + char(1) + char(properties.indexOf(codec) + 1));
        return fullBox("meta", fullBox("hdlr", QByteArray(20, '\0')) +
                                   box("iprp", box("ipco", ipco) + ipma));
    };
    const QByteArray turn = box("irot", QByteArray(1, '\1'));
    const QByteArray mirror = box("imir", QByteArray(1, '\1'));
    add(1, meta({codec, ispe, clap(4000, 3000, 0, 0), turn}));
    // The turn comes first, so the aperture is cut from 3024 by 4032. Its left edge lies at (3024
    // - 3000) / 2 - 10 = 2 and its top at (4032 - 4000) / 2 + 10 = 26.
    add(1, meta({turn, clap(3000, 4000, -10, 10), codec, ispe}));
    // A single pixel near the top right corner. Its edges fall on halves: (4032 - 1) / 2 + 2000 =
    // 4015.5 and (3024 - 1) / 2 - 1500 = 11.5.
    add(1, meta({clap(1, 1, 2000, -1500), mirror, codec, ispe}));
    // Item 2 is linked to the codec's box alone, so the mirror and the turn in the same ipco do
    // not belong to it.
    add(2, meta({mirror, turn, codec, ispe}));
    // ipma has no entry for an item 3, so this asks for one without properties.
    add(3, meta({codec, ispe}));
}

void thumbSeeds()
{
    // The first byte picks the size folder (128, 256, 512, 1024); the picture
    // is file:///tmp/p.png of 1000000000.
    const auto entry = [](QSize size, const QString& uri, const QString& mtime) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::green);
        image.setText("Thumb::URI", uri);
        image.setText("Thumb::MTime", mtime);
        image.setText("Thumb::Size", "1234");
        image.setText("Software", "makecorpus");
        return png(image);
    };
    const QString uri = "file:///tmp/p.png";
    int n = 0;
    // The folder goes round with the count: 129 by 85 is paired with 512, 256 by 170 with 1024,
    // and 600 by 400 with 256, which it does not fit into.
    for (const QSize size : {QSize(128, 85), QSize(128, 128), QSize(129, 85), QSize(256, 170),
                             QSize(1, 1), QSize(600, 400)})
        seed("fuzz_thumbentry", char(n++ % 4) + entry(size, uri, "1000000000"));
    // This and the next two differ from a matching entry in one respect each: blanks around the
    // time, a time one second early, and another picture's address.
    seed("fuzz_thumbentry", char(0) + entry({100, 75}, uri, " 1000000000 "));
    seed("fuzz_thumbentry", char(0) + entry({100, 75}, uri, "999999999"));
    seed("fuzz_thumbentry", char(0) + entry({100, 75}, "file:///tmp/q.png", "1000000000"));
    // Made by hand, as entry() gives only opaque RGB32 pictures. This one and the grey one below
    // also go without Thumb::Size and Software.
    QImage alpha(64, 64, QImage::Format_ARGB32);
    alpha.fill(Qt::transparent);
    alpha.setText("Thumb::URI", uri);
    alpha.setText("Thumb::MTime", "1000000000");
    seed("fuzz_thumbentry", char(1) + png(alpha));
    QImage grey(50, 50, QImage::Format_Grayscale8);
    grey.fill(128);
    grey.setText("Thumb::URI", uri);
    grey.setText("Thumb::MTime", "1000000000");
    seed("fuzz_thumbentry", char(2) + png(grey));
}

// What the store writes, read back from its file.
QByteArray written(const QString& application, const std::function<void()>& write)
{
    // Removed first, so that the seed holds only what this call writes and nothing left by an
    // earlier one for the same application.
    QFile::remove(oc::settingsFilePath(application));
    // Objects local to the callback, such as the command the callers hold, are gone when it
    // returns, before the file is read.
    write();
    QFile f(oc::settingsFilePath(application));
    // A file that is missing or cannot be opened gives an empty seed, not an error.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void settingsSeeds()
{
    const QString app = "Fuzzini";
    seed("fuzz_settings", written(app, [&] { oc::WriteSetting(app, "s", "k", "v"); }));
    seed("fuzz_settings", written(app, [&] {
             const oc::SettingsCommand command;
             // The key is a hash of the value brought down to 0 to 999. It is made of digits
             // alone, so the odd characters are tried in the value and not in the key.
             for (const char* v : {"", "a,b", " lead", "x=y", "[s]", "\"q\"", ";c", "\\", "a\nb"})
                 oc::WriteSetting(app, "values", QString::number(qHash(QByteArray(v)) % 1000), v);
             // A slash in both the section's and the key's name, with a value outside ASCII (two
             // bytes of UTF-8).
             oc::WriteSetting(app, "sec/tion", "key/slash", "\xc3\xbc");
         }));
    // As hand edits leave them.
    for (const char* text : {"[s]\nk=v\n",
                             "; a comment\n[s]\nk=v\n",
                             "[s]\nk=v\n# another\n",
                             "[s]\r\nk=v\r\n",
                             "[s]\nk = spaced \n",
                             "[s]\nk=\"quoted, with comma\"\n",
                             "[s]\nk=a, b, c\n",
                             "[s]\nk=caf\xe9\n",
                             "[s]\nk\n",
                             "k=no section\n",
                             "[s]\n[t]\nk=v\n",
                             "[General]\nk=v\n",
                             "[s]\nk=@ByteArray(x)\n",
                             "[s]\nk=@Variant(\\0\\0\\0\\x7f)\n",
                             "[s]\n%U00FC=v\n",
                             "[s]\nk=line\\\ncontinued\n",
                             "[%E4]\nk=v\n",
                             "[s]\nk=v\nk=w\n",
                             "\xef\xbb\xbf[s]\nk=v\n",
                             "[s]\nsize=2\n1\\k=a\n2\\k=b\n"})
        seed("fuzz_settings", QByteArray(text));
}

void playlistSeeds()
{
    const QString app = ShowStore::Application;
    seed("fuzz_playlist", written(app, [] {
             const ShowStore::Command command;
             ShowStore::appendEntry(1, "/p/a.jpg");
             ShowStore::appendEntry(2, "/p/b c.png");
             ShowStore::writeDelay("7");
             ShowStore::writeAutoStart(1);
             ShowStore::writeShowFile(0);
         }));
    // Starts from an empty store again and, unlike the seed before, writes without holding a
    // Command.
    seed("fuzz_playlist", written(app, [] {
             ShowStore::appendEntry(1, "/p/a.jpg");
             ShowStore::blankEntries(1);
         }));
    // Counts that disagree with the entries: a gap at 2, far more promised than listed, the
    // largest 32-bit number, a negative, a fraction and an exponent. 32768 is one past the largest
    // signed 16-bit number. The delays likewise include one too large for 32 bits.
    for (const char* text :
         {"[pictures]\nHowMany=3\n1=/p/a.jpg\n3=/p/c.jpg\n",
          "[pictures]\nHowMany=100000\n1=/p/a.jpg\n2=/p/b.jpg\n",
          "[pictures]\nHowMany=2147483647\n", "[pictures]\nHowMany=-5\n1=/p/a.jpg\n",
          "[pictures]\nHowMany=2.5\n1=a\n2=b\n3=c\n", "[pictures]\nHowMany=1e3\n999=x\n",
          "[pictures]\nHowMany=32768\n32768=/last.jpg\n01=/zero.jpg\n",
          "[settings]\ndelay=0\nautostart=1.0\nshowfile= 1 \n",
          "[settings]\ndelay=99999999999\nautostart=yes\n", "[settings]\ndelay=-3\n",
          "[settings]\ndelay=12.5\n", "[settings]\ndelay=abc\nshowfile=0\n"})
        seed("fuzz_playlist", QByteArray(text));
}

void numberSeeds()
{
    // 1e400 is past the largest double and 1e-400 below the smallest, 4.9e-324 is the smallest
    // subnormal, and 2.2250738585072011e-308 lies just under the smallest normal one. The last
    // text has over 300 digits and no exponent.
    for (const char* text :
         {"0",
          "1",
          "-1",
          "+1.5",
          "1.5e3",
          " 12",
          "\t-0.25",
          "1e",
          "1e+",
          ".5",
          "5.",
          "0x1p3",
          "0x1.8p-2",
          "0X",
          "0xinf",
          "inf",
          "-Infinity",
          "nan",
          "nan(123)",
          "1e400",
          "-1e400",
          "1e-400",
          "4.9e-324",
          "2.2250738585072011e-308",
          "1,5",
          "1.5,2",
          "",
          "   ",
          "--1",
          "179769313486231570814527423731704356798070567525844996598917476803157260780028538760"
          "589558632766878171540458953514382464234321326889464182768467546703537516986049910576"
          "551282076245490090389328944075868508455133942304583236903222948165808559332123348274"
          "797826204144723168738177180919299881250404026184124858368"})
        seed("fuzz_cnumber", QByteArray(text));
}

void renamerSeeds()
{
    // Mode, the counter (4 bytes, big-endian), then name text, file name and
    // folder apart by NUL bytes.
    struct Case {
        int mode;
        std::int32_t counter;
        // The three texts are C strings and so cannot contain the NUL that separates them in the
        // seed. The folder comes last and has none after it.
        const char* text;
        const char* file;
        const char* folder;
    };
    // The counters include both ends of the 32-bit range and 2147483646, one step before the upper
    // end. The lowest is written as -2147483647 - 1 because 2147483648 does not fit an int.
    for (const Case& c :
         {Case{0, 1, "Holiday", "IMG_0001.JPG", "/home/u/Pictures"},
          Case{1, 25, "new_", "photo.tar.gz", "/"}, Case{2, -7, "_x", ".hidden", "/tmp"},
          Case{0, 2147483647, "", "noext", ""}, Case{1, -2147483647 - 1, " 1 2 ", "a.b.", "/a/b/"},
          Case{2, 999, "&H10", "\xc3\xa9t\xc3\xa9.png", "/m"}, Case{0, 0, "1e3", "x.", "/x"},
          // Name texts that would send a file elsewhere.
          Case{0, 1, "sub/dir", "a.png", "/tmp"}, Case{1, 5, "../", "b.jpg", "/tmp"},
          Case{2, 2147483646, "/", "c.jpg", "/"}})
        seed("fuzz_renamer",
             char(c.mode) + be32(c.counter) + c.text + '\0' + c.file + '\0' + c.folder);
}

// 14 argument lists, each with both values of the first byte, make 28 seeds. For a, b, c the bytes
// are 01 61 00 62 00 63. A list with one empty argument leaves nothing after the first byte, just
// as no arguments would.
void commandLineSeeds()
{
    // Whether the program takes paths, then the arguments apart by NUL bytes.
    for (const QByteArrayList& args :
         {QByteArrayList{"pics"}, QByteArrayList{"/home/u/a.jpg"}, QByteArrayList{"--", "-x"},
          QByteArrayList{"coll\xff.jpg"}, QByteArrayList{"a", "b", "c"}, QByteArrayList{"--bogus"},
          QByteArrayList{"-platform", "offscreen", "x"}, QByteArrayList{"offscreen"},
          QByteArrayList{"xcb", "-display", ":1"}, QByteArrayList{"wayland;xcb"},
          QByteArrayList{"--platform=minimal"}, QByteArrayList{"-"}, QByteArrayList{"--help"},
          QByteArrayList{""}})
        for (const char takes : {'\x01', '\x00'})
            seed("fuzz_commandline", takes + args.join('\0'));
}

} // namespace

int main(int argc, char** argv)
{
    // Qt takes its own options, such as -platform, out of argc and argv here, so the count below
    // sees only what is left.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: makecorpus FOLDER\n");
        return 2;
    }
    g_root = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir home;
    // Has to come before settingsSeeds() and playlistSeeds(): written() deletes the application's
    // settings file, which must not be one in the user's own configuration. The folder goes away
    // with home at the end of main().
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    bmpSeeds();
    heifSeeds();
    heifPropertySeeds();
    rawSeeds();
    jxlSeeds();
    thumbSeeds();
    settingsSeeds();
    playlistSeeds();
    numberSeeds();
    renamerSeeds();
    commandLineSeeds();
    return 0;
}
