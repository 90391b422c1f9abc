#pragma once
#include "Book/Book.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/TableViewController.h"

#include <QHash>
#include <QList>

namespace kit {
class TableViewCell;
}

// The Tutorial tab: the books of the tutorial service, one card each with its title, description and
// cover. The list is loaded afresh at every appearance; covers are kept in memory once fetched. A tap
// on a book pushes its page reader.
class PyBookView : public kit::TableViewController {
    Q_OBJECT
public:
    explicit PyBookView(QObject* parent = nullptr);

    // Makes "PyBookView" known to the storyboards (the Tutorial tab).
    static void registerClass();

    QList<BookRef> dataset() const { return m_dataset; }
    // Finished covers by cover address.
    QHash<QString, kit::Image> dictionary() const { return m_dictionary; }

    static constexpr int rowHeight = 118;
    static constexpr int sectionSpacing = 8;
    static inline const QString cellIdentifier = QStringLiteral("testCellID");
    static constexpr qreal descriptionLineHeight = 1.4;

    int numberOfRows(kit::TableView* table, int section) override;
    kit::TableViewCell* cellForRow(kit::TableView* table, const kit::IndexPath& row) override;
    int heightForRow(kit::TableView* table, const kit::IndexPath& row) override;
    int heightForHeader(kit::TableView* table, int section) override;
    int heightForFooter(kit::TableView* table, int section) override;
    void didSelectRow(kit::TableView* table, const kit::IndexPath& row) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void fetchCover(kit::TableViewCell* cell, const QString& address);
    static void showCover(kit::TableViewCell* cell, const std::optional<kit::Image>& cover);

    QList<BookRef> m_dataset;
    QHash<QString, kit::Image> m_dictionary;
};
