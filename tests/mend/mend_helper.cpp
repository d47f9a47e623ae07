// A second program for the tests that mend a library: it runs one change on a server folder and can be
// told to end itself, as a kill would, right after a given write step.
//
//   mend_helper ROOT STOP move FILE LINE TARGET   moves the copy at FILE:LINE (FILE relative to ROOT)
//   mend_helper ROOT STOP random SEED             finishes an unfinished move, then runs a change
//                                                 chosen by SEED on a copy chosen by SEED
//
// It prints the change's name on a line before it starts; its exit status is 0 when the change was
// made, 1 when it was refused, 86 when it stopped itself at step STOP.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "mend/library_mend.h"
#include "server/library_fixtures.h"
#include "store/file_system.h"

namespace {

using namespace qm;

/// Says which change runs, before it starts: a change stopped half-way is known to the test.
void announce(const char* change)
{
    std::printf("%s\n", change);
    std::fflush(stdout);
}

int report(const Result& result)
{
    if (!result)
        std::fprintf(stderr, "%s\n", result.message.c_str());
    return result ? 0 : 1;
}

const LibraryEntry* entryAt(const Library& library, const std::filesystem::path& file, std::size_t line)
{
    for (const LibraryEntry& entry : library.entries) {
        if (entry.file == file && entry.line == line)
            return &entry;
    }
    return nullptr;
}

int randomChange(const std::filesystem::path& root, std::uint64_t seed)
{
    std::string said;
    if (Result r = finishUnfinishedMove(root, said); !r)
        return report(r);
    const std::optional<Library> library = readLibrary(root);
    std::vector<const LibraryEntry*> loaded;
    for (const LibraryEntry& entry : library->entries) {
        if (entry.loaded)
            loaded.push_back(&entry);
    }
    if (loaded.empty())
        return report(Result::success());
    test::Dice dice(seed);
    const LibraryEntry& entry = *loaded[dice.below(loaded.size())];
    LibraryMender mender(*library);
    // Moves, the change across two files, come up most often.
    switch (dice.below(9)) {
    case 0:
    case 1: {
        const bool book = entry.kind == LibraryEntry::Kind::Book;
        announce("rename");
        return report(mender.rename(entry, nextFreeName(*library, book ? "Kniha_{NNN}_kestrin" : "SCROLL_NNNN")));
    }
    case 2:
        announce("retitle");
        if (entry.kind != LibraryEntry::Kind::Book)
            return report(Result::success());
        return report(mender.retitle(entry, "Titul " + std::to_string(seed), "Autor " + std::to_string(seed % 7)));
    case 3:
        announce("remove-hidden");
        return report(mender.removeHidden());
    case 4:
        announce("renumber");
        return report(mender.renumber("Kniha_{NNN}_kestrin"));
    default: {
        // Into another loaded script file, or a new file the server will load.
        std::vector<std::string> targets = { "scripts/nova_" + std::to_string(seed % 3) + ".scp" };
        for (const LibraryFile& file : library->files) {
            if (file.state == LibraryFile::State::Loaded && file.path != entry.file)
                targets.push_back(file.path.lexically_relative(root).generic_string());
        }
        announce("move");
        return report(mender.move(entry, targets[dice.below(targets.size())]));
    }
    }
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv, argv + argc);
    if (args.size() < 4)
        return 2;
    const std::filesystem::path root = files::pathFromUtf8(args[1]);
    testing::stopAfterMendStep(std::atoi(args[2].c_str()));
    if (args[3] == "random" && args.size() == 5)
        return randomChange(root, std::strtoull(args[4].c_str(), nullptr, 10));
    if (args[3] == "move" && args.size() == 7) {
        const std::optional<Library> library = readLibrary(root);
        const LibraryEntry* entry
            = entryAt(*library, library->root / args[4], static_cast<std::size_t>(std::atoi(args[5].c_str())));
        if (!entry)
            return 3;
        LibraryMender mender(*library);
        announce("move");
        return report(mender.move(*entry, args[6]));
    }
    return 2;
}
