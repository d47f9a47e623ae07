/*
 * Saves, reads and deletes a small record of named byte strings, so that a later run can pick up
 * an interrupted change. Writing builds all the bytes in memory and replaces the file in one step.
 * Reading moves one view forward over the loaded bytes, taking off the header line and then one
 * head line and value at a time; the caller's journal is filled only when everything has parsed.
 */
#include "mend_journal.h"

#include <charconv>
#include <system_error>

#include "atomic_write.h"
#include "file_system.h"
#include "text/messages.h"

// The journal's bytes: a first line "quillmark-journal 1 OPERATION", then for each field a line
// "KEY LENGTH", the value's LENGTH bytes and an LF. Lengths, not line ends, delimit the values, so a
// value may hold any byte (a book's sections with their CR LF).

namespace qm {

namespace {
constexpr std::string_view kMagic = "quillmark-journal 1 ";
}

std::optional<std::string> MendJournal::field(const std::string& key) const
{
    // With a repeated key the first pair wins; neither the writer nor the reader rejects repeats.
    for (const auto& [k, v] : fields) {
        if (k == key)
            return v;
    }
    return std::nullopt;
}

std::filesystem::path mendJournalPath(const std::filesystem::path& root)
{
    return root / ".quillmark-journal";
}

Result writeMendJournal(const std::filesystem::path& path, const MendJournal& journal)
{
    std::string bytes(kMagic);
    // Operation and keys are written without a length, so an operation must hold no LF and a key
    // neither LF nor space: the reader would cut them there.
    bytes += journal.operation + "\n";
    for (const auto& [key, value] : journal.fields) {
        bytes += key + " " + std::to_string(value.size()) + "\n";
        bytes += value;
        bytes += '\n';
    }
    return replaceFileAtomically(path, bytes);
}

Result readMendJournal(const std::filesystem::path& path, std::optional<MendJournal>& journal)
{
    // Cleared first, so that after a failure or a missing file the caller holds nothing from an
    // earlier read.
    journal.reset();
    if (files::kindOf(path) == files::Kind::Nothing)
        return Result::success();
    std::string bytes;
    if (Result r = resultOf(files::readRegularFile(path, bytes), Failure::Unreadable); !r)
        return r;
    const Result damaged
        = Result::fail(Failure::Damaged, message(Msg::MendJournalDamaged, { files::displayPath(path) }));
    std::string_view rest = bytes;
    auto line = [&]() -> std::optional<std::string_view> {
        const std::size_t lf = rest.find('\n');
        if (lf == std::string_view::npos)
            return std::nullopt;
        const std::string_view taken = rest.substr(0, lf);
        rest.remove_prefix(lf + 1);
        return taken;
    };
    const auto first = line();
    if (!first || !first->starts_with(kMagic) || first->size() == kMagic.size())
        return damaged;
    MendJournal read;
    read.operation = first->substr(kMagic.size());
    while (!rest.empty()) {
        const auto head = line();
        const std::size_t space = head ? head->find(' ') : std::string_view::npos;
        if (space == std::string_view::npos)
            return damaged;
        std::size_t length = 0;
        const std::string_view digits = head->substr(space + 1);
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), length);
        // The end check refuses trailing characters such as "3x". The closing LF must also lie
        // inside rest, hence >=: with "abc\n" left, length 3 passes and length 4 is damaged.
        if (error != std::errc() || end != digits.data() + digits.size() || length >= rest.size()
            || rest[length] != '\n')
            return damaged;
        read.fields.emplace_back(std::string(head->substr(0, space)), std::string(rest.substr(0, length)));
        rest.remove_prefix(length + 1);
    }
    journal = std::move(read);
    return Result::success();
}

Result removeMendJournal(const std::filesystem::path& path)
{
    std::error_code error;
    // A file that does not exist is no error to remove, so a missing journal counts as removed.
    std::filesystem::remove(path, error);
    if (error)
        return Result::fail(Failure::Unwritable,
                            message(Msg::MendJournalUnremovable, { files::displayPath(path), error.message() }));
    return Result::success();
}

} // namespace qm
