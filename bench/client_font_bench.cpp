// Reading a player's Unicode font: a generated 1.4 MB file shaped like unifont1.mul (1,351 glyphs of
// text size below U+3000, then 16 × 16 ideographs from U+4E00 up to the size) read from disk and
// parsed, against its peer, reading the same bytes alone (files::readFileStart). Also the parse from
// memory and the whole folder (the font and a 10-font fonts.mul). Medians of 31 runs, taken in turn,
// and the first read alone (the program reads a font once: its memory is fresh then).
// Usage: client_font_bench [RUNS]
//        client_font_bench --write FILE | --read FILE | --bytes FILE
// The second form writes the generated font, or reads a font once (parsed, or its bytes alone), for
// timing whole processes from outside (/usr/bin/time, a paired runner).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "store/client_font_folder.h"
#include "store/file_system.h"
#include "text/client_font_file.h"
#include "text/font_file_maker.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kFileBytes = 1'400'000;

std::string unifontLike()
{
    std::vector<qm::test::MadeGlyph> glyphs;
    std::mt19937 random(7);
    // Text glyphs: Latin, Greek, Cyrillic and the rest below U+3000, 3 to 11 pixels wide.
    for (char16_t unit = 0x21; glyphs.size() < 1351; ++unit)
        glyphs.push_back({ unit,
                           0,
                           static_cast<std::int8_t>(random() % 4),
                           static_cast<std::int8_t>(3 + random() % 9),
                           static_cast<std::int8_t>(12 + random() % 4),
                           {} });
    std::size_t size = qm::kUnicodeFontTableBytes;
    for (const auto& g : glyphs)
        size += 4 + qm::test::glyphBitsSize(g);
    for (char16_t unit = 0x4E00; size + 4 + 32 <= kFileBytes; ++unit) {
        glyphs.push_back({ unit, 0, 0, 16, 16, {} });
        size += 4 + 32;
    }
    std::string file = qm::test::makeUnicodeFontFile(glyphs);
    file.resize(kFileBytes, '\0'); // the few bytes the last glyph left
    return file;
}

void write(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
        std::exit(1);
    }
}

/// Wall time, and the processor time of the process, in milliseconds: on a machine other work keeps
/// busy the second shows the cost itself.
struct Times {
    std::vector<double> wall;
    std::vector<double> cpu;
};

void time(Times& times, const std::function<void()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    run();
    times.cpu.push_back(1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC);
    times.wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void fail(const std::string& why)
{
    std::fprintf(stderr, "%s\n", why.c_str());
    std::exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--write") {
        write(argv[2], unifontLike());
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "--read") {
        std::shared_ptr<const qm::ClientFont> read;
        if (qm::Result r = qm::readUnicodeFontFile(argv[2], read); !r)
            fail(r.message);
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "--bytes") {
        std::string bytes;
        if (!qm::files::readFileStart(argv[2], qm::kMaxFontFileBytes + 1, bytes))
            fail("cannot read the font");
        return 0;
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 31;
    const fs::path dir = fs::temp_directory_path() / ("quillmark-font-bench-" + std::to_string(std::random_device()()));
    fs::create_directories(dir);
    const std::string font = unifontLike();
    write(dir / "unifont1.mul", font);
    write(dir / "fonts.mul", qm::test::makeAsciiFontsFile(10, qm::test::plainAsciiGlyph));

    Times readAndParse, readOnly, parseOnly, folder;
    for (int i = 0; i < runs; ++i) {
        time(readAndParse, [&] {
            std::shared_ptr<const qm::ClientFont> read;
            if (qm::Result r = qm::readUnicodeFontFile(dir / "unifont1.mul", read); !r)
                fail(r.message);
        });
        time(readOnly, [&] {
            std::string bytes;
            if (!qm::files::readFileStart(dir / "unifont1.mul", qm::kMaxFontFileBytes + 1, bytes))
                fail("cannot read the font");
        });
        time(parseOnly, [&] {
            if (!qm::readUnicodeFont(font, "unifont1.mul").font)
                fail("the font was refused");
        });
        time(folder, [&] {
            qm::ClientFontFiles fonts;
            if (qm::Result r = qm::readClientFonts(dir, fonts); !r)
                fail(r.message);
        });
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);

    const auto glyphs = qm::readUnicodeFont(font, "f").font->glyphCount();
    std::printf("Unicode font of %zu bytes, %zu glyphs; medians of %d runs, wall and processor time\n", font.size(),
                glyphs, runs);
    const auto row = [](const char* what, const Times& t) {
        std::printf("  %-30s %7.2f ms  %7.2f ms\n", what, median(t.wall), median(t.cpu));
    };
    std::printf("  %-30s %7.2f ms  %7.2f ms\n", "the first read in the process", readAndParse.wall[0],
                readAndParse.cpu[0]);
    row("read from disk and parsed", readAndParse);
    row("peer: the bytes read alone", readOnly);
    row("parsed from memory", parseOnly);
    row("whole folder (+ fonts.mul)", folder);
    std::printf("  ratio read+parse / read alone  %7.2f     %7.2f\n", median(readAndParse.wall) / median(readOnly.wall),
                median(readAndParse.cpu) / median(readOnly.cpu));
    return 0;
}
