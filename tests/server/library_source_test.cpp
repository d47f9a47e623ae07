#include "server/library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "server/server_reader.h"
#include "text/messages.h"

// The library reaches files only through its FolderSource: here one kept in memory under a folder no
// disk has, listing every folder in reverse, with the failures a disk seldom shows on demand.

namespace qm {
namespace {

namespace fs = std::filesystem;

class MemoryFolder final : public FolderSource {
public:
    struct Node {
        FolderItemKind kind = FolderItemKind::File;
        std::string bytes {};
        bool link = false;
        std::uint64_t size = 0; ///< the size it claims, when larger than its bytes
        bool unreadable = false;
        FolderListing listing = FolderListing::Listed;
    };

    MemoryFolder& file(const std::string& path, std::string bytes, bool link = false)
    {
        add(path, Node { .bytes = std::move(bytes), .link = link });
        return *this;
    }
    MemoryFolder& node(const std::string& path, Node node)
    {
        add(path, std::move(node));
        return *this;
    }

    fs::path root(const fs::path& given) const override { return given; }

    FolderListing list(const fs::path& folder, std::vector<FolderItem>& items) const override
    {
        const auto found = m_nodes.find(key(folder));
        if (found == m_nodes.end() || found->second.kind != FolderItemKind::Folder)
            return FolderListing::Failed;
        // Reversed, so that only the library's own sorting gives the server's order; a failed
        // listing hands out what came before the failure.
        for (auto it = m_nodes.rbegin(); it != m_nodes.rend(); ++it) {
            const fs::path path(it->first);
            if (key(path.parent_path()) == found->first)
                items.push_back(FolderItem { path.filename(), it->second.kind, it->second.link });
        }
        if (found->second.listing == FolderListing::Failed)
            items.resize(items.size() / 2);
        return found->second.listing;
    }

    FolderItemKind kindOf(const fs::path& path) const override
    {
        const auto found = m_nodes.find(key(path));
        return found == m_nodes.end() ? FolderItemKind::Nothing : found->second.kind;
    }

    FileBytes read(const fs::path& file, std::uint64_t limit) const override
    {
        const std::lock_guard lock(m_mutex);
        m_reads.push_back(file.lexically_relative(kRoot).generic_string());
        FileBytes read;
        const auto found = m_nodes.find(key(file));
        if (found == m_nodes.end() || found->second.kind != FolderItemKind::File)
            return read;
        const std::uint64_t size = std::max<std::uint64_t>(found->second.size, found->second.bytes.size());
        if (size > limit) {
            read.state = FileBytes::State::TooLarge;
            read.size = size;
        } else if (!found->second.unreadable) {
            read.state = FileBytes::State::Read;
            read.bytes = found->second.bytes;
        }
        return read;
    }

    std::vector<std::string> reads() const
    {
        std::vector<std::string> sorted = m_reads;
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }

    static inline const fs::path kRoot = "/quillmark-in-memory/shard";

private:
    /// A path as a disk tells it: "a/./b/" is "a/b".
    static std::string key(const fs::path& path)
    {
        std::string normal = path.lexically_normal().generic_string();
        if (normal.size() > 1 && normal.back() == '/')
            normal.pop_back();
        return normal;
    }

    void add(const std::string& relative, Node node)
    {
        fs::path path = kRoot / relative;
        m_nodes[key(path)] = std::move(node);
        for (path = path.parent_path(); path.has_relative_path(); path = path.parent_path())
            m_nodes.try_emplace(key(path), Node { .kind = FolderItemKind::Folder });
    }

    std::map<std::string, Node> m_nodes;
    mutable std::mutex m_mutex;
    mutable std::vector<std::string> m_reads;
};

std::string filesOf(const Library& library)
{
    std::string out;
    for (const LibraryFile& file : library.files) {
        out += out.empty() ? "" : "|";
        out += std::to_string(static_cast<int>(file.state)) + ' '
            + file.path.lexically_relative(library.root).generic_string();
    }
    return out;
}

std::string namesOf(const Library& library)
{
    std::string out;
    for (const LibraryEntry& entry : library.entries)
        out += entry.name + (entry.shown() ? " " : "! ");
    return out;
}

TEST(LibrarySource, AShardIsReadThroughItsSourceAlone)
{
    MemoryFolder shard;
    shard.file("sphere.ini", "[SPHERE]\nScpFiles=more/\n")
        .file("more/spheretables.scp", "[RESOURCES]\nscripts/b.scp\nscripts/\nlater\n[EOF]\n")
        .file("scripts/b.scp", "[BOOK k1]\n[BOOK k1 1]\njedna\n")
        .file("scripts/a.scp", "[BOOK K1]\n[SCROLL s1]\nx\n")
        .file("scripts/.hidden.scp", "[BOOK h]\n")
        .file("scripts/alias.scp", "[BOOK al]\n", true) // a link to a file loads like the file
        .node("scripts/dir.scp", { .kind = FolderItemKind::Folder })
        .node("scripts/fifo.scp", { .kind = FolderItemKind::Other })
        .file("more/later.scp", "[BOOK k2]\n")
        .node("more/z_large.scp", { .size = kServerFileLimit + 1 })
        .file("more/zz.scp", "[BOOK k3]\n")
        .file("old/c.scp", "[BOOK k4]\n");
    const std::optional<Library> library = readLibrary(shard, MemoryFolder::kRoot);
    ASSERT_TRUE(library);
    EXPECT_FALSE(library->orderAssumed);
    EXPECT_EQ(library->root, MemoryFolder::kRoot);
    // Loaded 0, not listed 1, duplicate name 2, after the stop 3, skipped 4.
    EXPECT_EQ(filesOf(*library),
              "0 scripts/b.scp|0 scripts/a.scp|0 scripts/alias.scp|0 more/later.scp|"
              "4 more/z_large.scp|3 more/zz.scp|1 old/c.scp");
    EXPECT_NE(library->files[4].reason.find(std::to_string(kServerFileLimit + 1)), std::string::npos)
        << library->files[4].reason;
    EXPECT_EQ(namesOf(*library), "k1! K1 s1 al k2 k3! k4! ");
    // Each script file once, and the two configuration files; nothing else was asked for.
    EXPECT_EQ(shard.reads(),
              (std::vector<std::string> { "more/later.scp", "more/spheretables.scp", "more/z_large.scp", "more/zz.scp",
                                          "old/c.scp", "scripts/a.scp", "scripts/alias.scp", "scripts/b.scp",
                                          "sphere.ini" }));
}

// Without sphere.ini every *.scp below the folder counts: not behind a hidden name or a link to a
// folder, past a folder that may not be read, and none after a listing that failed.
TEST(LibrarySource, APlainFolderIsWalkedAsTheSystemsFolderIteratorWalksIt)
{
    MemoryFolder plain;
    plain.file("a/one.scp", "[BOOK p1]\n")
        .file("b/one.scp", "[BOOK p1]\n")
        .file(".x/two.scp", "[BOOK p2]\n")
        .node("link", { .kind = FolderItemKind::Folder, .link = true })
        .file("link/three.scp", "[BOOK p3]\n")
        .node("denied", { .kind = FolderItemKind::Folder, .listing = FolderListing::Denied })
        .file("denied/four.scp", "[BOOK p4]\n")
        .file("top.scp", "[BOOK p5]\n")
        .node("unreadable.scp", { .unreadable = true });
    const std::optional<Library> library = readLibrary(plain, MemoryFolder::kRoot);
    ASSERT_TRUE(library);
    EXPECT_TRUE(library->orderAssumed);
    EXPECT_EQ(filesOf(*library), "0 a/one.scp|0 top.scp|4 unreadable.scp|2 b/one.scp");
    EXPECT_EQ(library->files[2].reason, message(Msg::LibraryUnreadable));

    plain.node("b", { .kind = FolderItemKind::Folder, .listing = FolderListing::Failed });
    const std::optional<Library> cut = readLibrary(plain, MemoryFolder::kRoot);
    ASSERT_TRUE(cut);
    // The root lists unreadable.scp, top.scp, link, denied, b, a, .x (reversed): the walk ends in b.
    EXPECT_EQ(filesOf(*cut), "0 top.scp|4 unreadable.scp");
}

} // namespace
} // namespace qm
