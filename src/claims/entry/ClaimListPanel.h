#pragma once

#include "claims/entry/ClaimService.h"

#include <QHash>
#include <QList>
#include <QWidget>

class QLabel;
class QFrame;
class QPushButton;
class QStackedWidget;

namespace platform {
class FlexGrid;
}

namespace shell {
class Session;
}

namespace claims {

// The columns of the claim grid MSFlexGrid1: eight every list shows, then the
// list's own; the last, hidden, shows the claim's ID, which the row carries
// as its key.
enum class ClaimListCol { No, Number, Date, Summary, Type, Category, Payment, Amount };
// The new claims: three action links (fill in or view, submit, void).
enum class NewClaimCol { Fill = 8, Submit, Void, Key };
// Every other list: the approver or a date, then the link that opens the claim.
enum class ListedClaimCol { Detail = 8, View, Key };
constexpr int column(ClaimListCol c) { return int(c); }
constexpr int column(NewClaimCol c) { return int(c); }
constexpr int column(ListedClaimCol c) { return int(c); }

// The claim desk's list side: the status tabs with their counts (Picture11(1))
// and the list panel (Picture8) with the claim grid MSFlexGrid1 and its
// paging. Refreshing reads the database; laying out and paging read only the
// lists held in memory. The claim editor, when given, takes the list panel's
// place while a claim is open, the tabs staying in view but disabled.
class ClaimListPanel : public QWidget {
    Q_OBJECT
public:
    ClaimListPanel(shell::Session& session, ClaimService& service, QWidget* parent);

    // The six refreshes in tab order; false after a failure (shown), with the
    // lists read before it kept.
    bool refreshAll();
    // Lays the grid out for a status and shows its first page.
    void showList(ClaimStatus status);
    // Lays the grid out for a status and shows the page holding the claim,
    // its row current and highlighted; the first page when it is not listed.
    void showClaim(ClaimStatus status, qint64 claimId);
    void turnPage(int index);          // 0 first, 1 previous, 2 next, 3 last

    ClaimStatus shown() const { return shown_; }
    int page() const { return page_; }
    int pageCount() const { return pages_; }
    // Claims a page holds: the grid's rows that fit, less the header row.
    int pageSize() const { return rowsShown_ - 1; }
    const QList<ClaimSummary>& list(ClaimStatus status) const;
    const ClaimSummary* find(ClaimStatus status, qint64 claimId) const;
    platform::FlexGrid* grid() const { return MSFlexGrid1_; }
    // The claim key of a grid row; 0 for the header or a blank row.
    qint64 rowClaim(int row) const;
    const ClaimSummary* summaryOfRow(int row) const;
    // Highlights columns 0 to lastCol of a row and makes it current.
    void selectRow(int row, int lastCol);

    void setEditor(QWidget* editor);
    // The editor in front, the tabs and the list disabled; or the list back.
    void setEditorShown(bool shown);
    bool editorShown() const;
    // The tab the marker Image1(5) stands beside.
    ClaimStatus markedTab() const { return marked_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillPage(int page);
    void fitColumns();
    void setPageLabel(const QString& unit);
    void placeMarker();

    shell::Session& session_;
    ClaimService& service_;
    QHash<int, QList<ClaimSummary>> lists_;   // by ClaimStatus
    ClaimStatus shown_ = ClaimStatus::New;
    bool laidOut_ = false;
    int page_ = 0;
    int pages_ = 0;
    int rowsShown_ = 15;                      // the grid's Tag: rows that fit, header included
    QList<int> widths_;                       // twips of each column of the layout on show
    QFrame* Picture11_ = nullptr;
    QFrame* Picture8_ = nullptr;
    QStackedWidget* area_ = nullptr;          // the list panel, or the editor in front of it
    QWidget* editor_ = nullptr;
    QList<QPushButton*> tabs_;
    QLabel* Image1_5_ = nullptr;              // the marker of the chosen tab
    ClaimStatus marked_ = ClaimStatus::New;
    QList<QLabel*> counts_;
    QLabel* title_ = nullptr;                 // Label1(0)
    QLabel* pageLabel_ = nullptr;             // Label1(14)
    platform::FlexGrid* MSFlexGrid1_ = nullptr;
};

} // namespace claims
