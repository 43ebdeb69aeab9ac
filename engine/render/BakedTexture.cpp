/*
 * Stores RGBA pictures as bands of rows, each compressed on its own with zstd, and reads back
 * either the whole picture or a window of it. Independent bands let ReadWindow skip those outside
 * the window and share the others among threads. Reading goes from cheap checks to costly work:
 * the header, the band sizes, each frame's declared size and the window are verified before any
 * pixel memory is allocated. The header layout is written in Write and parsed by fixed offsets in
 * ReadWindow, so the two must change together.
 */
#include "engine/render/BakedTexture.h"

#include <sched.h>
#include <zstd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

#include "engine/core/TextFile.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

constexpr char kMagic[8] = {'D', 'G', 'T', 'E', 'X', '1', 0, 0};

// Lowest byte first on every machine, matching GetU32: 1280 is written as the bytes 0, 5, 0, 0.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The processors this program may run on: more decoding threads than that only take turns.
int UsableProcessors() {
#ifdef __linux__
    // The affinity mask counts what this process is allowed, not what the machine has: 2 for a run
    // pinned to 2 of 16 processors.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    // The standard library may answer 0 when it does not know, hence the lower bound of 1.
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

std::uint32_t GetU32(const std::uint8_t* p) {
    // Bytes are promoted to a signed int, which a top byte of 128 or more would overflow when
    // shifted by 24; the cast prevents that. Reading bytewise also lets p have any alignment.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace

// The caller must supply width * height * 4 bytes in rgba; the size is not checked here.
bool BakedTexture::Write(const std::string& path, int width, int height,
                         const std::vector<std::uint8_t>& rgba, std::string& error, int bandRows) {
    const std::uint32_t kBandRows = static_cast<std::uint32_t>(std::max(bandRows, 1));
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    // Rounded up, so a shorter last band takes the remaining rows: 1000 rows in bands of 256 make
    // 4 bands, the last with 232 rows.
    const std::uint32_t bands = (static_cast<std::uint32_t>(height) + kBandRows - 1) / kBandRows;
    std::vector<std::vector<std::uint8_t>> frames(bands);
    // Each frame carries a checksum, so damaged pixels are refused rather than shown.
    std::unique_ptr<ZSTD_CCtx, std::size_t (*)(ZSTD_CCtx*)> ctx(ZSTD_createCCtx(), &ZSTD_freeCCtx);
    ZSTD_CCtx_setParameter(ctx.get(), ZSTD_c_compressionLevel, 3);
    ZSTD_CCtx_setParameter(ctx.get(), ZSTD_c_checksumFlag, 1);
    for (std::uint32_t b = 0; b < bands; ++b) {
        const std::size_t y0 = b * kBandRows;
        const std::size_t rows = std::min<std::size_t>(kBandRows, height - y0);
        const std::size_t srcSize = rows * rowBytes;
        // Room for zstd's worst case, since data that does not compress can grow; the buffer is
        // cut to the real size afterwards.
        frames[b].resize(ZSTD_compressBound(srcSize));
        const std::size_t n = ZSTD_compress2(ctx.get(), frames[b].data(), frames[b].size(),
                                             rgba.data() + y0 * rowBytes, srcSize);
        if (ZSTD_isError(n)) {
            error = path + ": compression failed";
            return false;
        }
        frames[b].resize(n);
    }
    // 8 bytes of magic and four numbers make 24 bytes, followed by one compressed size per band
    // and then the frames themselves.
    std::vector<std::uint8_t> header(kMagic, kMagic + 8);
    PutU32(header, static_cast<std::uint32_t>(width));
    PutU32(header, static_cast<std::uint32_t>(height));
    PutU32(header, kBandRows);
    PutU32(header, bands);
    for (const auto& f : frames) PutU32(header, static_cast<std::uint32_t>(f.size()));
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    bool ok = file && std::fwrite(header.data(), 1, header.size(), file.get()) == header.size();
    // Once ok is false nothing more is evaluated, so a file that failed to open is not passed to
    // fwrite.
    for (const auto& f : frames) ok = ok && std::fwrite(f.data(), 1, f.size(), file.get()) == f.size();
    // Buffered bytes may fail to reach a full disk only now; flushing here brings that into the
    // result.
    ok = ok && std::fflush(file.get()) == 0;
    if (!ok) error = path + ": cannot be written";
    return ok;
}

bool BakedTexture::Read(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba,
                        std::string& error, int threads) {
    return ReadWindow(
        path,
        [](int w, int h) {
            return Window{0, 0, w, h};
        },
        width, height, rgba, error, threads);
}

bool BakedTexture::ReadWindow(const std::string& path, const WindowChoice& choose, int& width, int& height,
                              std::vector<std::uint8_t>& rgba, std::string& error, int threads) {
    std::string readError;
    const auto file = TextFile::Read(path, FileKinds::BakedTexture, readError);
    if (!file) {
        error = path + ": " + readError;
        return false;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(file->data());
    const std::size_t size = file->size();
    if (size <= 24 || std::memcmp(bytes, kMagic, 8) != 0) {
        error = path + ": not a baked texture";
        return false;
    }
    const std::uint32_t w = GetU32(&bytes[8]), h = GetU32(&bytes[12]);
    const std::uint32_t bandRows = GetU32(&bytes[16]), bands = GetU32(&bytes[20]);
    // The order matters: bandRows is tested for zero before the division, and the size table must
    // fit in the file before the loop below reads it. The pixel count is multiplied in 64 bits.
    if (w == 0 || h == 0 || w > 32768 || h > 32768 || std::uint64_t{w} * h > Texture::kMaxPixels ||
        bandRows == 0 || bands != (h + bandRows - 1) / bandRows || 24 + 4ull * bands > size) {
        error = path + ": damaged header";
        return false;
    }
    // One entry more than there are bands, so band b runs from offsets[b] to offsets[b + 1]. The
    // last entry must equal the file's size, which catches both missing and surplus bytes.
    std::vector<std::size_t> offsets(bands + 1);
    offsets[0] = 24 + 4ull * bands;
    for (std::uint32_t b = 0; b < bands; ++b) offsets[b + 1] = offsets[b] + GetU32(&bytes[24 + 4 * b]);
    if (offsets[bands] != size) {
        error = path + ": damaged (band sizes do not match the file)";
        return false;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
    // Every band's frame must declare the size of its rows, so a header that claims more pixels than the
    // file holds is refused before the pixels are allocated.
    for (std::uint32_t b = 0; b < bands; ++b) {
        const std::size_t want = std::min<std::size_t>(bandRows, h - std::size_t{b} * bandRows) * rowBytes;
        // Only the frame's header is read here. Zstd's answers for an unknown size or an error are
        // huge values that cannot equal want.
        if (ZSTD_getFrameContentSize(bytes + offsets[b], offsets[b + 1] - offsets[b]) != want) {
            error = path + ": damaged (band " + std::to_string(b) + " does not hold its rows)";
            return false;
        }
    }
    const Window win = choose(static_cast<int>(w), static_cast<int>(h));
    if (win.Left < 0 || win.Top < 0 || win.Width <= 0 || win.Height <= 0 ||
        static_cast<std::uint32_t>(win.Left) + win.Width > w ||
        static_cast<std::uint32_t>(win.Top) + win.Height > h) {
        error = path + ": the window " + std::to_string(win.Width) + "x" + std::to_string(win.Height) +
                " at (" + std::to_string(win.Left) + ", " + std::to_string(win.Top) +
                ") lies outside the texture";
        return false;
    }
    const std::size_t top = static_cast<std::size_t>(win.Top),
                      bottom = top + static_cast<std::size_t>(win.Height);
    const std::size_t outRowBytes = static_cast<std::size_t>(win.Width) * 4;
    const std::size_t left = static_cast<std::size_t>(win.Left) * 4;
    const bool fullRows = win.Width == static_cast<int>(w);
    // Sized before any thread starts, because the workers write through rgba.data() and a later
    // resize could move it.
    rgba.resize(outRowBytes * static_cast<std::size_t>(win.Height));
    // With bands of 256 rows, a window from row 300 to 600 gives firstBand 1 and endBand 3, so
    // bands 1 and 2 are decoded.
    const std::uint32_t firstBand = static_cast<std::uint32_t>(top / bandRows);
    const std::uint32_t endBand = static_cast<std::uint32_t>((bottom + bandRows - 1) / bandRows);
    // A band wholly inside a window of whole rows is decoded in place; any other through a scratch band,
    // whose rows inside the window are then copied out.
    auto decode = [&](std::uint32_t first, std::uint32_t step, bool& ok) {
        // Each worker has its own context and scratch band and writes rows no other worker
        // touches, so no lock is needed.
        ZSTD_DCtx* ctx = ZSTD_createDCtx();
        std::vector<std::uint8_t> scratch;
        for (std::uint32_t b = first; b < endBand && ok; b += step) {
            const std::size_t y0 = static_cast<std::size_t>(b) * bandRows;
            const std::size_t rows = std::min<std::size_t>(bandRows, h - y0);
            const std::size_t want = rows * rowBytes;
            const bool inPlace = fullRows && y0 >= top && y0 + rows <= bottom;
            if (!inPlace && scratch.size() < want) scratch.resize(want);
            std::uint8_t* to = inPlace ? rgba.data() + (y0 - top) * outRowBytes : scratch.data();
            const std::size_t n =
                ZSTD_decompressDCtx(ctx, to, want, bytes + offsets[b], offsets[b + 1] - offsets[b]);
            if (ZSTD_isError(n) || n != want) {
                ok = false;
                break;
            }
            if (inPlace) continue;
            // In that example band 1 holds rows 256 to 511; its rows from 300 on are copied,
            // scratch row 44 landing in output row 0.
            for (std::size_t y = std::max(y0, top); y < std::min(y0 + rows, bottom); ++y)
                std::memcpy(rgba.data() + (y - top) * outRowBytes,
                            scratch.data() + (y - y0) * rowBytes + left, outRowBytes);
        }
        ZSTD_freeDCtx(ctx);
    };
    // More workers than bands would have nothing to do. The window has at least one row, so the
    // upper bound is at least 1, as clamp requires.
    const int workers =
        std::clamp(std::min(threads, UsableProcessors()), 1, static_cast<int>(endBand - firstBand));
    // Chars rather than bools: vector<bool> packs its elements into shared words, and threads
    // writing neighbouring flags would race.
    std::vector<char> oks(workers, 1);
    std::vector<std::thread> pool;
    // Worker t takes every workers-th band: with 3 workers starting at band 4, worker 0 decodes 4,
    // 7, 10. The calling thread is worker 0.
    for (int t = 1; t < workers; ++t)
        pool.emplace_back([&, t] {
            bool ok = true;
            decode(firstBand + t, workers, ok);
            oks[t] = ok;
        });
    bool ok0 = true;
    decode(firstBand, workers, ok0);
    oks[0] = ok0;
    // The threads refer to locals of this function, so they must all end before any return.
    for (auto& th : pool) th.join();
    if (std::find(oks.begin(), oks.end(), 0) != oks.end()) {
        error = path + ": damaged pixel data";
        return false;
    }
    // The full texture's size is reported, not the window's, and only on success. After damaged
    // pixel data rgba may be partly filled.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace engine
