#include "mend/library_mend.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>

#include "compile/library_edit.h"
#include "compile/script_texts.h"
#include "server/book_encoding.h"
#include "server/script_sections.h"
#include "server/server_reader.h"
#include "store/atomic_write.h"
#include "store/file_system.h"
#include "store/mend_journal.h"
#include "store/script_file.h"
#include "text/ascii.h"
#include "text/encoding.h"
#include "text/messages.h"

namespace qm {

namespace fs = std::filesystem;
using Kind = LibraryEntry::Kind;

namespace {

int& stopStep()
{
    static int step = 0;
    return step;
}

/// Counts a write step done; the test seam ends the process here as a kill would.
void stepDone()
{
    static int done = 0;
    if (++done == stopStep())
        std::_Exit(86);
}

bool hasHighBytes(std::string_view bytes)
{
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

/// Whether the name bytes of a file are the name the library shows (which turned them into UTF-8).
bool sameName(std::string_view raw, const std::string& shown)
{
    if (raw == shown)
        return true;
    return hasHighBytes(raw) && (cp1250ToUtf8(raw) == shown || replaceMalformedUtf8(raw) == shown);
}

/// A copy found again in its file's current bytes: at its line, of its kind, with its name.
std::optional<EntryCopy> copyOf(std::string_view bytes, const LibraryEntry& entry)
{
    std::optional<EntryCopy> copy = entryCopyAt(bytes, entry.kind, entry.line);
    if (copy && !sameName(copy->name, entry.name))
        copy.reset();
    return copy;
}

/// True when an item definition named `name` stands in `bytes`. A search for the name without regard to
/// case passes over most files at once; only a file holding it is read as the server reads it.
bool definesItem(std::string_view bytes, std::string_view name)
{
    const std::string upper = resourceKeyOf(name);
    const auto folded = [](char c) { return asciiUpper(c); };
#if defined(__cpp_lib_boyer_moore_searcher)
    const auto found = std::search(bytes.begin(), bytes.end(),
                                   std::boyer_moore_horspool_searcher(
                                       upper.begin(), upper.end(), [&](char c) { return std::hash<char>()(folded(c)); },
                                       [&](char a, char b) { return folded(a) == folded(b); }));
#else
    // The page's library (emscripten's libc++) has no searchers: a plain search finds the same place.
    const auto found = std::search(bytes.begin(), bytes.end(), upper.begin(), upper.end(),
                                   [&](char a, char b) { return folded(a) == folded(b); });
#endif
    return found != bytes.end() && lastSectionOf(bytes, "ITEMDEF", name).has_value();
}

/// A path as bytes the journal keeps and files::pathFromUtf8 gives back: its own bytes on POSIX (a name
/// that is not UTF-8 stays the name it was), UTF-8 on Windows.
std::string pathBytes(const fs::path& path)
{
#if defined(_WIN32)
    const std::u8string utf8 = path.generic_u8string();
    return std::string(utf8.begin(), utf8.end());
#else
    return path.native();
#endif
}

struct MoveRecord {
    Kind kind = Kind::Book;
    std::string name; ///< as the library shows it
    fs::path source, target;
    std::size_t line = 0;
    std::string block; ///< the copy's bytes as they stood in the source
};

MendJournal journalOf(const MoveRecord& move)
{
    return MendJournal { "move",
                         { { "kind", move.kind == Kind::Book ? "book" : "scroll" },
                           { "name", move.name },
                           { "source", pathBytes(move.source) },
                           { "target", pathBytes(move.target) },
                           { "line", std::to_string(move.line) },
                           { "block", move.block } } };
}

std::optional<MoveRecord> moveOf(const MendJournal& journal)
{
    const auto kind = journal.field("kind"), name = journal.field("name"), source = journal.field("source"),
               target = journal.field("target"), line = journal.field("line"), block = journal.field("block");
    if (journal.operation != "move" || !kind || !name || !source || !target || !line || !block || block->empty())
        return std::nullopt;
    MoveRecord move;
    move.kind = *kind == "scroll" ? Kind::Scroll : Kind::Book;
    move.name = *name;
    move.source = files::pathFromUtf8(*source);
    move.target = files::pathFromUtf8(*target);
    move.line = static_cast<std::size_t>(std::strtoull(line->c_str(), nullptr, 10));
    move.block = *block;
    return move;
}

/// Puts the copy into the target unless it is there already (a run before got that far), a new file
/// made under its lock when there is none.
Result putIntoTarget(const MoveRecord& move)
{
    if (files::kindOf(move.target) == files::Kind::Nothing) {
        files::FileLock lock;
        if (const files::Outcome locked = lock.lock(move.target, scriptLockWait()); !locked)
            return Result::fail(Failure::Unwritable, locked.message);
        // Made by another writer while this one waited: added to below, as any existing file.
        if (files::kindOf(move.target) == files::Kind::Nothing) {
            Result r = replaceFileAtomically(move.target, withBlockAdded({}, move.block));
            if (r)
                stepDone();
            return r;
        }
    }
    Result r = rewriteScriptFile(move.target, [&](std::string_view current, std::string& next) {
        next = holdsBlock(current, move.block) ? std::string(current) : withBlockAdded(current, move.block);
        return Result::success();
    });
    if (r)
        stepDone();
    return r;
}

/// Takes the copy out of the source: the copy whose bytes are the ones carried (the one at the recorded
/// line first). A copy changed since, or gone, stays as it is: it may only be lost where it is known
/// to be in the target.
Result takeOutOfSource(const MoveRecord& move)
{
    if (files::kindOf(move.source) == files::Kind::Nothing) {
        stepDone();
        return Result::success();
    }
    Result r = rewriteScriptFile(move.source, [&](std::string_view current, std::string& next) {
        std::optional<std::size_t> line;
        for (const EntryCopy& copy : entryCopies(current)) {
            if (copy.kind == move.kind && entryBytes(current, copy, true) == move.block
                && (!line || copy.line == move.line))
                line = copy.line;
        }
        next = line ? *withoutEntry(current, move.kind, *line, true) : std::string(current);
        return Result::success();
    });
    if (r)
        stepDone();
    return r;
}

/// The target first, the source second, the journal last: every step may be repeated. When the target
/// of a `fresh` move cannot be written (a full disk, a file grown too large), the copy is still in the
/// source it was just read from: the move ends there with nothing changed and no journal.
Result carryOut(const MoveRecord& move, const fs::path& journal, bool fresh)
{
    if (Result r = putIntoTarget(move); !r) {
        if (fresh)
            removeMendJournal(journal);
        return r;
    }
    if (Result r = takeOutOfSource(move); !r)
        return r;
    if (Result r = removeMendJournal(journal); !r)
        return r;
    stepDone();
    return Result::success();
}

/// A name read from a file, for a message: a control byte in it cannot break the line or steer a terminal.
std::string kindAndName(Kind kind, std::string_view name)
{
    return std::string(kind == Kind::Book ? "BOOK " : "SCROLL ") + printableBytes(name);
}

} // namespace

std::string scriptPathProblem(const fs::path& root, std::string_view path)
{
    const std::string refused = message(Msg::MendPathRefused, { printableBytes(path) });
    if (path.empty() || path.size() > 4000)
        return refused;
    if (std::any_of(path.begin(), path.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
        return refused;
    std::string below; // an absolute path's part below the root
    std::string_view rest = path;
    if (const fs::path given = files::pathFromUtf8(path); given.is_absolute()) {
        const fs::path relative = given.lexically_relative(root);
        if (relative.empty())
            return refused;
        below = pathBytes(relative);
        rest = below;
    }
    if (rest.size() < 5 || resourceKeyOf(rest.substr(rest.size() - 4)) != ".SCP")
        return refused;
    while (!rest.empty()) {
        const std::size_t slash = rest.find_first_of("/\\");
        const std::string_view part = rest.substr(0, slash);
        if (part.empty() || part.front() == '.' || part.size() > 255 || files::isWindowsDeviceName(part)
            || part.find_first_of(":*?\"<>|") != std::string_view::npos)
            return refused;
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    return {};
}

LibraryMender::LibraryMender(const Library& library, bool dryRun)
    : m_library(library)
    , m_dryRun(dryRun)
{
}

namespace {

std::string shownPath(const Library& library, const fs::path& file)
{
    return files::displayPath(file.lexically_relative(library.root));
}

/// Counts `file` among those the change writes.
void willWrite(MendPlan& plan, const fs::path& file)
{
    if (std::find(plan.files.begin(), plan.files.end(), file) == plan.files.end())
        plan.files.push_back(file);
}

/// One rewrite of `file` (under its lock), or in a dry run the same work on its bytes without writing.
Result editFile(MendPlan& plan, bool dryRun, const fs::path& file, const ScriptRewrite& rewrite)
{
    willWrite(plan, file);
    if (!dryRun) {
        Result r = rewriteScriptFile(file, rewrite);
        if (r)
            stepDone();
        return r;
    }
    std::string current, next;
    if (Result r = resultOf(files::readRegularFile(file, current), Failure::Unreadable); !r)
        return r;
    return rewrite(current, next);
}

Result entryGone(const Library& library, const LibraryEntry& entry)
{
    return Result::fail(
        Failure::Invalid,
        message(Msg::MendEntryGone,
                { kindAndName(entry.kind, entry.name), shownPath(library, entry.file), std::to_string(entry.line) }));
}

/// The loaded copy the server shows of `entry`'s name among `entries` when `left` is left out: the last.
const LibraryEntry* shownWithout(const Library& library, const LibraryEntry& left)
{
    const LibraryEntry* shown = nullptr;
    for (const LibraryEntry& e : library.entries) {
        if (&e != &left && e.loaded && e.kind == left.kind && sameResourceName(e.name, left.name))
            shown = &e;
    }
    return shown;
}

} // namespace

Result LibraryMender::renameCopies(const std::vector<const LibraryEntry*>& copies, std::string_view newName)
{
    // One rewrite a file; a rename keeps every line where it was, so the copies' lines stay true.
    std::map<fs::path, std::vector<const LibraryEntry*>> byFile;
    std::vector<fs::path> order;
    for (const LibraryEntry* entry : copies) {
        if (byFile[entry->file].empty())
            order.push_back(entry->file);
        byFile[entry->file].push_back(entry);
    }
    for (const fs::path& file : order) {
        Result r = editFile(m_plan, m_dryRun, file, [&](std::string_view current, std::string& next) {
            std::string bytes(current);
            for (const LibraryEntry* entry : byFile[file]) {
                if (!copyOf(bytes, *entry))
                    return entryGone(m_library, *entry);
                bytes = *renamedEntry(bytes, entry->kind, entry->line, newName);
                m_plan.steps.push_back(message(Msg::MendStepRename,
                                               { shownPath(m_library, file), kindAndName(entry->kind, entry->name),
                                                 std::string(newName), std::to_string(entry->line) }));
            }
            next = std::move(bytes);
            return Result::success();
        });
        if (!r)
            return r;
    }
    return Result::success();
}

Result LibraryMender::rename(const LibraryEntry& entry, std::string_view newName)
{
    if (std::string problem = entryNameProblem(newName); !problem.empty())
        return Result::fail(Failure::Invalid, std::move(problem));
    for (const LibraryEntry& e : m_library.entries) {
        if (e.loaded && e.kind == entry.kind && sameResourceName(e.name, newName)
            && !sameResourceName(e.name, entry.name))
            return Result::fail(
                Failure::Exists,
                message(Msg::MendNameTaken,
                        { std::string(newName), shownPath(m_library, e.file), std::to_string(e.line) }));
    }
    // The item's new name must be free too, in every file the server loads.
    std::string bytes;
    if (Result r = resultOf(files::readRegularFile(entry.file, bytes), Failure::Unreadable); !r)
        return r;
    const std::optional<EntryCopy> copy = copyOf(bytes, entry);
    if (!copy)
        return entryGone(m_library, entry);
    if (const std::string item = renamedItemName(entry.kind, copy->itemName, copy->name, newName);
        !item.empty() && !sameResourceName(item, copy->itemName)) {
        for (const LibraryFile& file : m_library.files) {
            std::string other;
            if (file.state == LibraryFile::State::Loaded && files::readRegularFile(file.path, other)
                && definesItem(other, item))
                return Result::fail(Failure::Exists,
                                    message(Msg::MendNameTaken, { item, shownPath(m_library, file.path), "?" }));
        }
    }
    if (entry.shown()) {
        if (const LibraryEntry* next = shownWithout(m_library, entry))
            m_plan.notes.push_back(
                message(Msg::MendShownChanges,
                        { printableBytes(entry.name), shownPath(m_library, next->file), std::to_string(next->line) }));
    }
    return renameCopies({ &entry }, newName);
}

Result LibraryMender::retitle(const LibraryEntry& entry, const std::optional<std::string>& title,
                              const std::optional<std::string>& author)
{
    for (const auto* text : { &title, &author }) {
        if (*text) {
            if (std::string problem = keyTextProblem(**text); !problem.empty())
                return Result::fail(Failure::Invalid, std::move(problem));
        }
    }
    return editFile(m_plan, m_dryRun, entry.file, [&](std::string_view current, std::string& next) {
        if (!copyOf(current, entry))
            return entryGone(m_library, entry);
        const TextEncoding encoding = bookEncoding(scriptTargetOf(current));
        auto inFile = [&](const std::optional<std::string>& text) -> std::optional<std::string> {
            if (!text)
                return std::nullopt;
            return typedNameIn(*text, encoding);
        };
        std::optional<std::string> changed = retitledBook(current, entry.line, inFile(title), inFile(author));
        if (!changed)
            return Result::fail(Failure::Invalid, message(Msg::MendNoHeader, { printableBytes(entry.name) }));
        next = std::move(*changed);
        m_plan.steps.push_back(
            message(Msg::MendStepRetitle,
                    { shownPath(m_library, entry.file), printableBytes(entry.name), std::to_string(entry.line) }));
        return Result::success();
    });
}

Result LibraryMender::move(const LibraryEntry& entry, std::string_view targetText)
{
    if (std::string problem = scriptPathProblem(m_library.root, targetText); !problem.empty())
        return Result::fail(Failure::Invalid, std::move(problem));
    const fs::path given = files::pathFromUtf8(targetText);
    const fs::path target = (given.is_absolute() ? given : m_library.root / given).lexically_normal();
    std::error_code error;
    if (target == entry.file || fs::equivalent(target, entry.file, error))
        return Result::fail(
            Failure::Invalid,
            message(Msg::MendSameFile, { kindAndName(entry.kind, entry.name), shownPath(m_library, target) }));
    std::string source;
    if (Result r = resultOf(files::readRegularFile(entry.file, source), Failure::Unreadable); !r)
        return r;
    const std::optional<EntryCopy> copy = copyOf(source, entry);
    if (!copy)
        return entryGone(m_library, entry);
    const MoveRecord record { entry.kind, entry.name, entry.file, target, entry.line, entryBytes(source, *copy, true) };

    const bool exists = files::kindOf(target) != files::Kind::Nothing;
    if (exists) {
        std::string bytes;
        if (Result r = resultOf(files::readRegularFile(target, bytes), Failure::Unreadable); !r)
            return r;
        // Moved bytes beyond ASCII would read otherwise in a file of the other encoding.
        const std::optional<TextEncoding> from = bookTextEncodingOf(record.block), to = bookTextEncodingOf(bytes);
        if (from && to && *from != *to)
            return Result::fail(
                Failure::Invalid,
                message(Msg::MendEncodingDiffers, { shownPath(m_library, entry.file), shownPath(m_library, target) }));
    }
    // Which copy the server shows afterwards: the moved one goes below everything in the target.
    const auto known = std::find_if(m_library.files.begin(), m_library.files.end(),
                                    [&](const LibraryFile& f) { return f.path == target; });
    if (known != m_library.files.end()) {
        const bool loaded = known->state == LibraryFile::State::Loaded;
        if (!loaded)
            m_plan.notes.push_back(message(Msg::MendTargetNotLoaded, { shownPath(m_library, target) }));
        const LibraryEntry* other = shownWithout(m_library, entry);
        // The library lists the loaded files in load order: the copy in the later file wins, and the moved
        // copy goes below everything in its file.
        const auto rank = [&](const fs::path& file) {
            return std::find_if(m_library.files.begin(), m_library.files.end(),
                                [&](const LibraryFile& f) { return f.path == file; })
                - m_library.files.begin();
        };
        const bool movedWins = loaded && (!other || rank(target) >= rank(other->file));
        if (movedWins && !entry.shown())
            m_plan.notes.push_back(
                message(Msg::MendShownMoved, { printableBytes(entry.name), shownPath(m_library, target) }));
        else if (!movedWins && entry.shown() && other)
            m_plan.notes.push_back(message(
                Msg::MendShownChanges,
                { printableBytes(entry.name), shownPath(m_library, other->file), std::to_string(other->line) }));
    } else {
        m_plan.notes.push_back(message(Msg::MendNewFileLoaded, { shownPath(m_library, target) }));
    }
    // Whatever would keep a file from being written is found before the journal is: a move that cannot
    // be made leaves nothing behind.
    for (const fs::path& file : { target, entry.file }) {
        if (const files::Outcome writable = files::checkReplaceable(file); !writable)
            return Result::fail(Failure::Unwritable, writable.message);
    }
    const fs::path journal = mendJournalPath(m_library.root);
    const std::string what = kindAndName(entry.kind, entry.name);
    m_plan.steps.push_back(message(Msg::MendStepJournal, { shownPath(m_library, journal) }));
    m_plan.steps.push_back(message(exists ? Msg::MendStepAdd : Msg::MendStepNew,
                                   { shownPath(m_library, target), what, std::to_string(record.block.size()) }));
    m_plan.steps.push_back(message(
        Msg::MendStepRemove,
        { shownPath(m_library, entry.file), what, std::to_string(entry.line), std::to_string(record.block.size()) }));
    willWrite(m_plan, target);
    willWrite(m_plan, entry.file);
    if (m_dryRun)
        return Result::success();

    // One move at a time in a folder: its journal is held while the move runs.
    files::FileLock lock;
    if (const files::Outcome locked = lock.lock(journal, scriptLockWait()); !locked)
        return Result::fail(Failure::Unwritable, locked.message);
    if (std::optional<MendJournal> unfinished; readMendJournal(journal, unfinished) && unfinished) {
        if (const std::optional<MoveRecord> before = moveOf(*unfinished)) {
            if (Result r = carryOut(*before, journal, false); !r)
                return r;
        }
    }
    if (Result r = writeMendJournal(journal, journalOf(record)); !r)
        return r;
    stepDone();
    return carryOut(record, journal, true);
}

Result LibraryMender::removeHidden()
{
    struct Removal {
        const LibraryEntry* entry;
        bool withItem;
    };
    std::map<fs::path, std::vector<Removal>> byFile;
    std::vector<fs::path> order;
    std::map<fs::path, std::string> read;
    auto bytesOf = [&](const fs::path& file) -> const std::string& {
        auto [it, added] = read.try_emplace(file);
        if (added)
            files::readRegularFile(file, it->second);
        return it->second;
    };
    for (const LibraryEntry& entry : m_library.entries) {
        if (!entry.loaded || !entry.hiddenBy)
            continue;
        // Its item goes too when the copy that hides it brings an item of the same name: the server
        // then uses that one, and this one is hidden as well.
        const std::optional<EntryCopy> own = copyOf(bytesOf(entry.file), entry);
        const std::optional<EntryCopy> hider
            = entryCopyAt(bytesOf(entry.hiddenBy->first), entry.kind, entry.hiddenBy->second);
        const bool withItem
            = own && hider && !own->itemName.empty() && sameResourceName(own->itemName, hider->itemName);
        if (byFile[entry.file].empty())
            order.push_back(entry.file);
        byFile[entry.file].push_back(Removal { &entry, withItem });
    }
    read.clear();
    for (const fs::path& file : order) {
        std::vector<Removal>& removals = byFile[file];
        // From the bottom up: taking a copy out moves the lines below it, never those above.
        std::sort(removals.begin(), removals.end(),
                  [](const Removal& a, const Removal& b) { return a.entry->line > b.entry->line; });
        Result r = editFile(m_plan, m_dryRun, file, [&](std::string_view current, std::string& next) {
            std::string bytes(current);
            for (const Removal& removal : removals) {
                const std::optional<EntryCopy> copy = copyOf(bytes, *removal.entry);
                if (!copy)
                    return entryGone(m_library, *removal.entry);
                const std::size_t size = entryBytes(bytes, *copy, removal.withItem).size();
                bytes = *withoutEntry(bytes, removal.entry->kind, removal.entry->line, removal.withItem);
                m_plan.steps.push_back(
                    message(Msg::MendStepRemove,
                            { shownPath(m_library, file), kindAndName(removal.entry->kind, removal.entry->name),
                              std::to_string(removal.entry->line), std::to_string(size) }));
            }
            next = std::move(bytes);
            return Result::success();
        });
        if (!r)
            return r;
    }
    return Result::success();
}

Result LibraryMender::renumber(std::string_view pattern)
{
    if (nextFreeName(std::vector<std::string>(), pattern).empty())
        return Result::fail(Failure::Invalid, message(Msg::MendPatternNoRun, { printableBytes(pattern) }));
    std::vector<std::string> names;
    for (const LibraryEntry& entry : m_library.entries)
        names.push_back(entry.name);
    for (const auto& [from, to] : renumberPlan(names, pattern)) {
        if (std::string problem = entryNameProblem(to); !problem.empty())
            return Result::fail(Failure::Invalid, std::move(problem));
        // Every copy of the name, however its letters are cased: to the server they are one name.
        std::vector<const LibraryEntry*> copies;
        for (const LibraryEntry& entry : m_library.entries) {
            if (sameResourceName(entry.name, from))
                copies.push_back(&entry);
        }
        if (Result r = renameCopies(copies, to); !r)
            return r;
    }
    return Result::success();
}

std::string unfinishedMove(const fs::path& root)
{
    std::optional<MendJournal> journal;
    if (Result r = readMendJournal(mendJournalPath(root), journal); !r)
        return r.message;
    const std::optional<MoveRecord> move = journal ? moveOf(*journal) : std::nullopt;
    if (!journal)
        return {};
    if (!move)
        return message(Msg::MendJournalDamaged, { files::displayPath(mendJournalPath(root)) });
    return message(Msg::MendUnfinishedFound,
                   { kindAndName(move->kind, move->name), files::displayPath(move->source.lexically_relative(root)),
                     files::displayPath(move->target.lexically_relative(root)) });
}

Result finishUnfinishedMove(const fs::path& root, std::string& said)
{
    said.clear();
    const fs::path journal = mendJournalPath(root);
    if (files::kindOf(journal) == files::Kind::Nothing)
        return Result::success();
    files::FileLock lock;
    if (const files::Outcome locked = lock.lock(journal, scriptLockWait()); !locked)
        return Result::fail(Failure::Unwritable, locked.message);
    std::optional<MendJournal> unfinished;
    if (Result r = readMendJournal(journal, unfinished); !r || !unfinished)
        return r;
    const std::optional<MoveRecord> move = moveOf(*unfinished);
    if (!move)
        return Result::fail(Failure::Damaged, message(Msg::MendJournalDamaged, { files::displayPath(journal) }));
    if (Result r = carryOut(*move, journal, false); !r)
        return r;
    said = message(Msg::MendUnfinishedMove,
                   { kindAndName(move->kind, move->name), files::displayPath(move->source.lexically_relative(root)),
                     files::displayPath(move->target.lexically_relative(root)) });
    return Result::success();
}

namespace testing {
void stopAfterMendStep(int step)
{
    stopStep() = step;
}
} // namespace testing

} // namespace qm
