#pragma once

#include "claims/allocation/AllocationService.h"
#include "platform/core/ErrorDisplay.h"

#include <QFrame>

#include <functional>

class QCalendarWidget;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace shell {
class Session;
}

namespace claims {

class AllocationSharePanel;

// The sheet panel of the allocation window (Picture2): the fields of one
// sheet, the receiving-department tree and the share grid with its cell
// editor and totals.
class AllocationSheetPanel : public QFrame {
public:
    AllocationSheetPanel(shell::Session& session, QWidget* parent = nullptr);

    // Whether the shown sheet may still be edited (the window's save button).
    void setEditableQuery(std::function<bool()> editable) { editable_ = std::move(editable); }
    void setCloseAction(std::function<void()> action) { closeAction_ = std::move(action); }
    void setAccountAction(std::function<void()> action) { accountAction_ = std::move(action); }
    void setPayeeBookAction(std::function<void()> action) { payeeBookAction_ = std::move(action); }

    // 清空分摊单信息.
    void clear();
    // Fills the receiving-department tree; throws AppError.
    void fillDepartments();
    // Categories of 科目类别 for the category box.
    void setCategories(const QStringList& categories);
    // The fields as typed, 金额 and the shares as figures; preparer,
    // claimant and card are the window's. A typed 金额 the box refuses (a
    // third decimal, one past what the database keeps) raises its error.
    SheetDraft draft() const;
    // 数量 and 单价, each read once from its box; a text that is no number
    // raises SheetFieldError, one past the range the overflow error (6).
    SheetFigures figures() const;
    // 金额 as the box shows it, for the sheet list: the figure the panel
    // showed, or the typed one read as it stands (past the range of an
    // amount, the overflow error).
    platform::Money amountShown() const;
    // Shows a stored sheet (fields and shares; buttons are the window's).
    void showSheet(const StoredSheet& stored);
    void setShareIds(const QList<qint64>& ids);
    void startNew(const QDate& today);
    void setPayee(const QString& unit, const QString& bank, const QString& account);
    void setAccount(const QString& code, const QString& name);
    // The payee fields' group, under which the payee book opens.
    QWidget* payeeBox() const { return Picture5; }
    void focusField(SheetField field);

    // Handlers.
    void Combo2_Click();
    void Option3_Click(int index);
    void quantityChanged(const QLineEdit* other);
    void MonthView1_Click(const QDate& day);
    void Command4_Click();

    QLabel* Label3 = nullptr;        // number
    QLabel* Label5 = nullptr;        // date
    QLabel* Label13 = nullptr;       // state
    QPushButton* Command4 = nullptr;
    QCalendarWidget* MonthView1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QRadioButton* Option2[3] = {};
    QComboBox* Combo4 = nullptr;
    QLineEdit* Text5 = nullptr;
    QLineEdit* Text6 = nullptr;
    QPushButton* Command9 = nullptr;
    QRadioButton* Option3[3] = {};
    QFrame* Picture5 = nullptr;
    QLineEdit* Text8 = nullptr;
    QLineEdit* Text9 = nullptr;
    QLineEdit* Text10 = nullptr;
    QPushButton* Command11 = nullptr;
    QLabel* Label8 = nullptr;
    QComboBox* Combo1 = nullptr;
    QLineEdit* Text17 = nullptr;
    QLineEdit* Text16 = nullptr;
    QLineEdit* Text18 = nullptr;
    QLineEdit* Text19 = nullptr;
    QLineEdit* Text20 = nullptr;
    QLineEdit* Text21 = nullptr;
    QLineEdit* Text22 = nullptr;
    QLineEdit* Text15 = nullptr;
    QLineEdit* Text14 = nullptr;
    QLineEdit* Text11 = nullptr;
    QLineEdit* Text2 = nullptr;
    AllocationSharePanel* Frame5 = nullptr;
    QToolButton* Image1 = nullptr;

    // What its fields ask for, not what the scroll area around them does.
    QSize sizeHint() const override;

private:
    QWidget* page_ = nullptr;
    bool editable() const { return editable_ && editable_(); }

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    std::function<bool()> editable_;
    std::function<void()> closeAction_, accountAction_, payeeBookAction_;
    bool loading_ = false;
    // 金额 as the panel shows it (`workedOut`: 数量 × 单价), held as a figure
    // until the user changes the box.
    void showAmount(std::optional<platform::Money> amount, bool workedOut = false);
    // 金额 the shares are worked out from: as shown, or as typed.
    platform::Money amountForShares() const;
    std::optional<platform::Money> listedAmount_;   // a stored sheet's 金额 or 数量 × 单价; none for a blank box
    bool amountWorkedOut_ = false;   // listedAmount_ is 数量 × 单价
    bool amountEdited_ = false;   // the user changed 金额 since the panel showed it
    bool showingAmount_ = false;  // the panel itself is writing 金额
    bool productOverflowShown_ = false;   // 数量 × 单价 is past the range and was reported
};

} // namespace claims
