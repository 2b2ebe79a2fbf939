#pragma once

#include "find/FindResult.h"
#include "find/SearchItem.h"
#include "pavisk/SecureURL.h"
#include "platform/core/OperationQueue.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

#include <QCheckBox>
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class FindWindowController;
class SearchField;
class TableView;
namespace Documents {
class Document;
}

// The content of the find window: the find and replace fields, the three switches, Find and
// Replace, the result message and the result table. A search runs as one operation on "Find
// queue"; every find: and replace: starts a new generation, and only the latest generation's
// rows and message ever land. Replacing runs on the main thread, one undo step per document.
class FindViewController final : public ViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT

public:
    // Shows a folder panel starting at `start` and answers the chosen folder, or none.
    using FolderChooser =
        std::function<void(const QUrl &start, std::function<void(std::optional<QUrl>)> done)>;

    static constexpr int groupRowHeight = 24;
    static constexpr int resultRowHeight = 17;

    FindViewController();
    ~FindViewController() override;

    QPointer<TableView> resultTableView;
    QPointer<QLabel> resultTextField;
    QPointer<SearchField> findSearchField;
    QPointer<SearchField> replaceSearchField;
    QPointer<QCheckBox> ignoreCaseButton;
    QPointer<QCheckBox> inSelectionButton;
    QPointer<QCheckBox> regularExpressionButton;
    QPointer<QPushButton> findButton;
    QPointer<QPushButton> replaceButton;
    QPointer<QPushButton> helpButton;

    // The controller of the view's window when it is the find window's.
    FindWindowController *windowController() const;
    const std::vector<FindResult> &results() const noexcept { return m_results; }
    OperationQueue &operationQueue();

    Q_INVOKABLE void find(QObject *sender);
    Q_INVOKABLE void replace(QObject *sender);
    Q_INVOKABLE void choose(QObject *sender);
    Q_INVOKABLE void showHelpPanel(QObject *sender);

    // The sorted items of the stored document scope; the folder scope's files are gathered on the
    // queue instead, and replacing never writes them.
    std::vector<SearchItem> searchItems() const;
    void updateRecentSearches(const QString &string, SearchField *field);
    void updateResultTextField(const QString &text);
    void showInvalidRegularExpression(const QString &pattern);
    void updateInterface();
    void updateFolderItem();
    void selectResult();

    void setFolderChooser(FolderChooser chooser) { m_folderChooser = std::move(chooser); }

    int numberOfRowsInTableView(TableView *tableView) override;
    std::unique_ptr<QWidget> viewForRow(TableView *tableView, int row) override;
    bool isGroupRow(int row) const;
    int heightOfRow(TableView *tableView, int row) override;
    // Only result rows can be selected.
    bool shouldSelectRow(TableView *tableView, int row) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void showProgress(bool shown);
    void showMatch(Documents::Document *document, const FindResult &row);
    // A new generation: what the queue still holds is cancelled and will not land.
    void startGeneration();

    std::vector<FindResult> m_results;
    std::unique_ptr<OperationQueue> m_operationQueue;
    std::optional<SecureURL> m_secureURL;
    quint64 m_generation = 0;
    QFont m_resultAttributes;
    QColor m_resultBackgroundColor;
    FolderChooser m_folderChooser;
};
