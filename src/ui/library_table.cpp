/*
 * Turns a library into table rows and keeps them sorted and filtered without changing the library
 * itself. Setting a library converts each entry's text once into a row with the same index;
 * sorting builds a permutation of those indices, and the query picks from it the ones to show. A
 * view row therefore goes through the shown list to an index valid for both the rows and the
 * library's entries. Ordering must run before filtering, and both happen inside a model reset.
 */
#include "library_table.h"

#include <algorithm>
#include <numeric>

#include <QColor>

#include "text/fold.h"

namespace qm {

namespace {
constexpr QRgb kNotLoaded = qRgb(128, 128, 128);
constexpr QRgb kHidden = qRgb(176, 0, 0);

QString fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString findingsSummary(const std::vector<LibraryFinding>& findings)
{
    if (findings.empty())
        return {};
    const QString first = fromUtf8(findings.front().message);
    // The count goes in before the message, so a "%1" inside the message stays as written. Three
    // findings whose first says "x" give "(3) x"; a single one gives just "x".
    return findings.size() == 1 ? first : QStringLiteral("(%1) %2").arg(findings.size()).arg(first);
}
} // namespace

QString displayPath(const std::filesystem::path& path)
{
    const std::string& bytes = path.native();
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

LibraryTableModel::LibraryTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void LibraryTableModel::setLibrary(std::shared_ptr<const Library> library)
{
    beginResetModel();
    m_library = std::move(library);
    m_rows.clear();
    m_fileReasons.clear();
    if (m_library) {
        // Keyed by the full path, since tooltip() looks the reason up by the entry's full path,
        // not by the shortened one in the row.
        for (const LibraryFile& file : m_library->files) {
            if (file.state != LibraryFile::State::Loaded)
                m_fileReasons.insert(displayPath(file.path), fromUtf8(file.reason));
        }
        m_rows.reserve(m_library->entries.size());
        for (const LibraryEntry& entry : m_library->entries) {
            Row row;
            row.kind = entry.kind == LibraryEntry::Kind::Book ? tr("kniha") : tr("svitek");
            row.name = fromUtf8(entry.name);
            row.title = fromUtf8(entry.title);
            row.author = fromUtf8(entry.author);
            row.file = displayPath(entry.file.lexically_relative(m_library->root));
            // No relative path can be formed between, for instance, an absolute file and a
            // relative root; the result is then empty and the full path is shown.
            if (row.file.isEmpty())
                row.file = displayPath(entry.file);
            row.findings = findingsSummary(entry.findings);
            row.pages = static_cast<int>(entry.pages);
            m_rows.push_back(std::move(row));
        }
    }
    applyOrder();
    // The cached matches belong to the former library. Clearing the fold also keeps applyQuery()
    // from narrowing the old index list, which the next full search overwrites.
    m_matches.clear();
    m_matchedFold.clear();
    applyQuery();
    endResetModel();
}

void LibraryTableModel::setQuery(const QString& query)
{
    // Filled matches mean this query is already applied. The empty query never fills them, so it
    // passes through and is applied again.
    if (query == m_query && !m_matches.empty())
        return;
    beginResetModel();
    m_query = query;
    m_matches.clear();
    applyQuery();
    endResetModel();
}

void LibraryTableModel::sort(int column, Qt::SortOrder order)
{
    beginResetModel();
    m_sortColumn = column;
    m_sortOrder = order;
    applyOrder();
    // The matches are per entry, not per position, so they survive a new order and no new search
    // is made.
    applyQuery();
    endResetModel();
}

// PagesColumn has no case and would fall to the findings, so callers handle it first. The
// reference points into `row` and lasts only as long as it does.
const QString& LibraryTableModel::columnText(const Row& row, int column)
{
    switch (column) {
    case KindColumn:
        return row.kind;
    case NameColumn:
        return row.name;
    case TitleColumn:
        return row.title;
    case AuthorColumn:
        return row.author;
    case FileColumn:
        return row.file;
    default:
        return row.findings;
    }
}

// Equal rows keep the load order, in either direction.
void LibraryTableModel::applyOrder()
{
    m_order.resize(m_rows.size());
    // Starting from the load order each time means an earlier sort by another column leaves no
    // trace.
    std::iota(m_order.begin(), m_order.end(), 0);
    if (m_sortColumn < 0 || m_sortColumn >= ColumnCount)
        return;
    const bool descending = m_sortOrder == Qt::DescendingOrder;
    std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
        // Descending swaps the operands; negating the result would make equal rows less than each
        // other and break the strict ordering stable_sort needs. With pages 10, 20, 10 the indices
        // come out 0, 2, 1 ascending and 1, 0, 2 descending.
        const Row& left = m_rows[static_cast<std::size_t>(descending ? b : a)];
        const Row& right = m_rows[static_cast<std::size_t>(descending ? a : b)];
        if (m_sortColumn == PagesColumn)
            return left.pages < right.pages;
        return columnText(left, m_sortColumn).compare(columnText(right, m_sortColumn), Qt::CaseInsensitive) < 0;
    });
}

void LibraryTableModel::applyQuery()
{
    m_shown.clear();
    if (!m_library)
        return;
    if (m_query.isEmpty()) {
        m_shown = m_order;
        return;
    }
    // Empty matches ask for a search. If the last fold was "kni", a new fold "knih" contains it
    // and only the earlier hits are tested again; "kov" does not, so findEntries() searches the
    // library.
    if (m_matches.empty()) {
        const std::string query = m_query.toStdString();
        const std::string folded = foldedForSearch(query);
        // Typing on narrows the search: an entry that matches the longer query matched the shorter one,
        // so only those are looked at, each in its own part of the library's fold.
        if (!m_matchedFold.empty() && folded.find(m_matchedFold) != std::string::npos
            && folded.find('\n') == std::string::npos) {
            const std::string_view text = m_library->searchText;
            std::erase_if(m_matchedEntries, [&](std::size_t index) {
                // An entry's text ends where the next one starts, so searchStarts needs one
                // element more than there are entries.
                const std::size_t start = m_library->searchStarts[index];
                return text.substr(start, m_library->searchStarts[index + 1] - start).find(folded)
                    == std::string_view::npos;
            });
        } else {
            m_matchedEntries = findEntries(*m_library, query);
        }
        m_matchedFold = folded;
        m_matches.assign(m_rows.size(), 0);
        for (const std::size_t index : m_matchedEntries)
            m_matches[index] = 1;
    }
    for (const int index : m_order) {
        if (m_matches[static_cast<std::size_t>(index)])
            m_shown.push_back(index);
    }
}

const LibraryEntry* LibraryTableModel::entryAt(int row) const
{
    if (!m_library || row < 0 || row >= static_cast<int>(m_shown.size()))
        return nullptr;
    // The pointer is into the library the model holds; a caller that keeps it past setLibrary()
    // needs its own share of that library.
    return &m_library->entries[static_cast<std::size_t>(m_shown[static_cast<std::size_t>(row)])];
}

int LibraryTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_shown.size());
}

int LibraryTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant LibraryTableModel::data(const QModelIndex& index, int role) const
{
    // An invalid index has row -1, which entryAt() turns away, so the lookup below stays in range.
    const LibraryEntry* entry = entryAt(index.row());
    if (!entry)
        return {};
    const Row& row = m_rows[static_cast<std::size_t>(m_shown[static_cast<std::size_t>(index.row())])];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case PagesColumn:
            return entry->kind == LibraryEntry::Kind::Book ? QVariant(row.pages) : QVariant();
        case FileColumn:
            // One arg(): a "%1" in the file's name is the name's, not the line number's place.
            return QStringLiteral("%1:%2").arg(row.file, QString::number(entry->line));
        default:
            return columnText(row, index.column());
        }
    case Qt::ForegroundRole:
        // Not loaded takes precedence over hidden, as in tooltip().
        if (!entry->loaded)
            return QColor(kNotLoaded);
        if (entry->hiddenBy)
            return QColor(kHidden);
        return {};
    case Qt::ToolTipRole: {
        const QString text = tooltip(*entry);
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case Qt::TextAlignmentRole:
        return index.column() == PagesColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    }
    return {};
}

// A tooltip is rich text whenever it looks like markup, and names, titles and messages come from the
// files: the text is escaped and always given as rich text, so it shows as written.
QString LibraryTableModel::tooltip(const LibraryEntry& entry) const
{
    QStringList lines;
    if (!entry.loaded) {
        const QString reason = m_fileReasons.value(displayPath(entry.file));
        lines << (reason.isEmpty() ? tr("Server tento soubor nenačte")
                                   : tr("Server tento soubor nenačte: %1").arg(reason));
    } else if (entry.hiddenBy) {
        const auto& [file, line] = *entry.hiddenBy;
        QString shown = displayPath(file.lexically_relative(m_library->root));
        if (shown.isEmpty())
            shown = displayPath(file);
        // One arg() for both: a "%1" in the file's name must stay as written.
        lines << tr("Server ukazuje jinou kopii téhož jména: %1, řádek %2").arg(shown, QString::number(line));
    }
    for (const LibraryFinding& finding : entry.findings)
        lines << (finding.fatal ? tr("Chyba na řádku %1: %2") : tr("Varování na řádku %1: %2"))
                     .arg(finding.line)
                     .arg(fromUtf8(finding.message));
    if (lines.isEmpty())
        return {};
    // Escaping comes before joining, so the breaks and the outer tag added below remain markup.
    for (QString& line : lines)
        line = line.toHtmlEscaped();
    return QStringLiteral("<qt>") + lines.join(QStringLiteral("<br>")) + QStringLiteral("</qt>");
}

QVariant LibraryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The order must match the Column enum, whose values are the indices here. QT_TR_NOOP only
    // marks the texts; tr() translates them at each call.
    static const char* const kHeaders[]
        = { QT_TR_NOOP("Druh"),  QT_TR_NOOP("Jméno"),  QT_TR_NOOP("Název"), QT_TR_NOOP("Autor"),
            QT_TR_NOOP("Stran"), QT_TR_NOOP("Soubor"), QT_TR_NOOP("Nálezy") };
    if (section < 0 || section >= ColumnCount)
        return {};
    return tr(kHeaders[section]);
}

} // namespace qm
