/*
 * Builds benchmark input in memory, so a run needs no text files on disk. The generator appends
 * whole paragraphs of randomly picked words until the requested size is reached, then cuts the
 * result to exactly that many bytes. The shape decides the paragraph length, the separators and
 * which words are drawn. Its random state starts afresh on each call, so repeated calls with the
 * same arguments give the same text within one build.
 */
#pragma once
// Five shapes of Windows-1250 text for the benchmarks, as bench/make_text.sh makes them (CR LF line
// breaks): prose paragraphs, short lines in groups, one line without a break, prose with very long
// words, and words thick with diacritics and tabs.
#include <random>
#include <string>

namespace bench {

// Values index kShapeNames, and the window benchmark loops from Prose to Dense, so keep both lists
// in the same order.
enum Shape { Prose, Short, OneLine, LongWords, Dense };
inline const char* const kShapeNames[] = { "prose", "short", "oneline", "longwords", "dense" };

/// Windows-1250 text of one shape, as bench/make_text.sh makes it (CR LF line breaks).
inline std::string text(Shape shape, std::size_t size)
{
    // A hex escape takes in every hex digit after it, so a literal is split where the next letter
    // is a to f; the pieces join into one word.
    static const char* const words[] = { "kniha",
                                         "svitek",
                                         "pergamen",
                                         "hrad",
                                         "kr\xE1l",
                                         "ryt\xED\xF8",
                                         "p\xF8\xED"
                                         "b\xEC"
                                         "h",
                                         "se",
                                         "na",
                                         "pod",
                                         "kdy\x9E",
                                         "byla",
                                         "\xFAsvit",
                                         "\xE8"
                                         "arod\xECjnice",
                                         "\x8E"
                                         "ena" };
    static const char* const dense[] = { "\xEC\x9A\xE8\xF8\x9E\xFD\xE1\xED\xE9",
                                         "\xF9\xFA\xEF\x9D\xF2\xF3",
                                         "p\xF8\xED\x9A"
                                         "ern\xEC",
                                         "\x9El"
                                         "u\x9Do"
                                         "u\xE8k\xFD",
                                         "k\xF9\xF2",
                                         "\xFAp\xECl",
                                         "\x8A\x9D\xE1vi\xE8\xF2\xE1k" };
    const char letters[] = "abcdefghijklmnoprstuvz\xE1\xE9\xED\xF3\xFA\xF9\xFD\xE8\xEF\xEC\xF2\xF8\x9A\x9D\x9E";
    std::mt19937 rng(7);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::string out;
    // The last paragraph overshoots by at most about 4,000 bytes, so the string never reallocates.
    out.reserve(size + 4096);
    auto paragraph = [&](int lo, int hi) {
        const std::size_t start = out.size(), target = start + static_cast<std::size_t>(pick(lo, hi));
        out += words[pick(0, std::size(words) - 1)];
        while (out.size() < target) {
            out += shape == Dense && pick(0, 9) < 3 ? '\t' : ' ';
            if (shape == LongWords && pick(0, 99) < 7) {
                // sizeof counts the closing NUL, so the last letter is at sizeof - 2.
                for (int k = pick(50, 300); k > 0; --k)
                    out += letters[pick(0, sizeof letters - 2)];
            } else if (shape == Dense) {
                out += dense[pick(0, std::size(dense) - 1)];
            } else {
                out += words[pick(0, std::size(words) - 1)];
            }
        }
        out += '.';
    };
    int group = 0;
    while (out.size() < size) {
        if (shape == OneLine) {
            paragraph(2000, 4000);
            out += ' ';
            continue;
        }
        if (shape == Short) {
            paragraph(10, 60);
            // The limit is drawn anew after each line: a group ends after two lines with chance
            // 1/5, and after six at the latest.
            if (++group >= pick(2, 6)) {
                out += "\r\n";
                group = 0;
            }
        } else {
            paragraph(200, 800);
        }
        out += "\r\n";
    }
    // Only ever shortens; the cut may fall inside a word or between CR and LF.
    out.resize(size);
    return out;
}

} // namespace bench
