#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QAbstractTableModel>
#include <QHash>
#include <QString>

#include "server/library.h"

namespace qm {

/// The library page's table: one row per book and scroll, sorted by any column and narrowed to the
/// entries that match the search. It keeps the library it shows; the rows are entry indices.
class LibraryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        KindColumn,
        NameColumn,
        TitleColumn,
        AuthorColumn,
        PagesColumn,
        FileColumn,
        FindingsColumn,
        ColumnCount
    };

    explicit LibraryTableModel(QObject* parent = nullptr);

    /// Shows `library` (nothing when null), keeping the sort and the search.
    void setLibrary(std::shared_ptr<const Library> library);
    const Library* library() const { return m_library.get(); }
    std::shared_ptr<const Library> shared() const { return m_library; }

    /// Shows only the entries that match `query` (entryMatches); an empty query shows every entry.
    void setQuery(const QString& query);

    /// The entry shown in `row`, or nullptr.
    const LibraryEntry* entryAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    /// What the table shows of an entry, made once, so that sorting compares no converted text.
    struct Row {
        QString kind, name, title, author, file, findings;
        int pages = 0;
    };
    /// The text a column shows and sorts by; the pages column sorts by number, and the file column
    /// shows the line beside the name.
    static const QString& columnText(const Row& row, int column);
    QString tooltip(const LibraryEntry& entry) const;
    void applyOrder();
    void applyQuery();

    std::shared_ptr<const Library> m_library;
    std::vector<Row> m_rows;               ///< per entry
    QHash<QString, QString> m_fileReasons; ///< why a file is not loaded, by its path
    std::vector<int> m_order;              ///< every entry, in the sort order
    std::vector<int> m_shown;              ///< the matching ones, in the sort order
    std::vector<char> m_matches;           ///< per entry, for the query now
    QString m_query;
    std::string m_matchedFold; ///< the folded query m_matchedEntries answer; empty: none
    std::vector<std::size_t> m_matchedEntries;
    int m_sortColumn = -1; ///< -1: the load order
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

/// A path as the window shows it: its bytes read as UTF-8.
QString displayPath(const std::filesystem::path& path);

} // namespace qm
