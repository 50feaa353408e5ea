#pragma once

#include "claims/entry/ClaimService.h"
#include "platform/core/ErrorDisplay.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QVariant>
#include <QWidget>

#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class AppError;
class FlexGrid;
}

namespace shell {
class Session;
}

namespace claims {

// What the lines need to know of the claim around them.
struct ClaimLinesContext {
    bool editable = false;        // the user's claim in an editing mode
    bool documentsEditable = false;   // its attachments may be changed (a stored claim of the user)
    qint64 claimId = 0;
    QString category;             // the chosen expense category; "" while none
    QDate date;                   // the claim date
    bool budget = true;           // a "预算" claim
};

// The lines of a claim (MSFlexGrid5), edited in place: the summary editor
// Text1, the amount editor Text2, the subject button Command10(3), the delete
// button Picture4; the attachment and balance cells; the totals and the
// budget balance frame Frame2.
class ClaimLinesPanel : public QWidget {
    Q_OBJECT
public:
    ClaimLinesPanel(shell::Session& session, ClaimService& service, std::function<ClaimLinesContext()> context,
                    QWidget* parent);

    void reload(qint64 claimId);                   // 刷新报销单详细
    void startEmpty();                             // the entry row of a new claim
    void keepAsRefill();                           // the lines become the new copy's lines
    void clearSubjects();
    void hideTools();
    void setEditable(bool on);                     // the delete button; the tools go when off
    QList<ClaimLineDraft> drafts() const;
    // Whether the user typed into the lines (a summary, an amount, a tax or
    // a subject picked) since they were last listed, started or saved, and
    // a line still holds something: work a new claim would drop.
    bool typedAndUnsaved() const;
    platform::FlexGrid* grid() const { return MSFlexGrid5_; }

    void click(int row, int col);                  // MSFlexGrid5_Click: the activated cell
    void pickSubject();                            // 报销科目浏览
    void setSubject(const QString& code, const QString& name);   // the line the tools lie on
    void showBalance(int row);                     // 科目预算余额显示
    void deleteLine();                             // Picture4

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addEntryRow();
    void growAfterEdit(int row, const QString& text);
    void updateTotals();
    void figuresAtDesignWidths();   // the amount and tax columns back at their design widths
    void placeOver(QWidget* tool, int row, int col);
    void placeDeleteButton(int row);
    void placeBalanceFrame(int row);
    void editSummary(const QString& text);         // Text1 changed
    void editAmount(const QString& text);          // Text2 changed
    void summaryEnter();
    void amountEnter();
    bool amountRefused();
    void keepKeysInGrid();
    void setSubjectOf(int row, const QString& code, const QString& name);
    bool putBackCell(QObject* editor);             // Esc in an editor: its cell as the editor found it

    shell::Session& session_;
    platform::ErrorReport errors_;   // numbered, titled 提示
    ClaimService& service_;
    std::function<ClaimLinesContext()> context_;
    QList<qint64> refillSources_;                  // re-fill: the old line of each row
    QHash<qint64, ClaimLine> listed_;              // the stored lines as last listed, by ID
    int toolRow_ = -1;                             // the cell the editors and buttons were placed for
    int toolCol_ = -1;
    bool placing_ = false;                         // an editor is being placed: its change writes nothing
    bool totalsOverflowShown_ = false;             // the totals are past the range and that was reported
    bool typed_ = false;                           // typed into since listed, started or saved
    struct CellBefore {                            // the amount cell as its editor found it
        QString text;
        QVariant value;
        bool edited = false;
    } before_;
    QString summaryBefore_;                        // the summary cell as its editor found it
    platform::FlexGrid* MSFlexGrid5_ = nullptr;
    QLineEdit* Text1_ = nullptr;
    QLineEdit* Text2_ = nullptr;
    QPushButton* Command10_3_ = nullptr;
    QPushButton* Picture4_ = nullptr;
    QLabel* total_ = nullptr;                      // Label1(54)
    QLabel* taxTotal_ = nullptr;                   // Label1(13)
    QLabel* capitals_ = nullptr;                   // Label1(53)
    QFrame* Frame2_ = nullptr;
    QLineEdit* txtMoney_ = nullptr;
};

} // namespace claims
