#pragma once

#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"
#include "signoff/SignoffPanels.h"
#include "signoff/SignoffService.h"

#include <QSet>

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform {
class FlexGrid;
}

namespace shell {
class Session;
}

namespace signoff {

// The frame every sign-off drafting window is built on: the status tree
// with its list range, the estate and household picker, the sheet with its
// number, reason, attachments and drafter, the approval progress panel and
// the row of action buttons. The window of a kind adds its own fields in
// kindArea() and answers the hooks below.
class SignoffWindow : public platform::ChildWindow {
public:
    SignoffWindow(shell::Session& session, Kind kind, const FrameNames& names, QWidget* parent);

    // Builds the status tree anew.
    void 签报列表();
    // Shows the sign-off of a status-tree node key (state letter and ID).
    virtual void 显示签报单(const QString& key);

    void newSignoff();
    virtual void saveSheet();
    void submitSheet();
    void voidSheet();
    // 数据处理: applies the shown approved sign-off and finishes it.
    void applySheet();
    void treeClicked(QTreeWidgetItem* node);
    void periodChosen();
    void estateChosen();
    void householdClicked(QTreeWidgetItem* node);
    void addAttachment();
    void removeAttachment();
    void openAttachment(int row);
    void showProgress();

protected:
    // Load's own steps and the sheet-clearing step of the kind's fields.
    virtual void clearKindFields() = 0;
    // A household was picked; the title is set already.
    virtual void householdChosen(const Household& household) = 0;
    // Reads the kind's fields into the draft, each amount box once; an
    // amount beyond the range raises the overflow error (6).
    virtual void fillDraft(SignoffDraft& draft) const = 0;
    virtual void showKindFields(const SignoffSheet& sheet) = 0;
    virtual void afterSave(const SavedSignoff& saved) = 0;
    virtual void focusField(Field field) = 0;
    virtual void Form_Activate() = 0;
    // The state letter's buttons have been set; a sheet without its detail
    // disables them all (waiver) or keeps them (rename).
    virtual bool missingDetailDisablesActions() const = 0;
    // Whether the hint "<保存时自动获取>" beside the number goes once the
    // sheet has its number (waiver) or stays as it is (rename).
    virtual bool numberClearsHint() const { return true; }
    // Whether a save takes the hint away: as showing a sheet does, unless a
    // window keeps it for some kinds (the one-off waiver).
    virtual bool saveClearsHint() const { return numberClearsHint(); }
    // A new sheet has been started; the household tree of an estate filled.
    virtual void newSheetStarted() {}
    virtual void householdsListed() {}

    // The window's Activate: when it becomes the active window of the
    // client, not when the client comes back from another program.
    void activated() override { Form_Activate(); }

    void Form_Load();
    void tabThroughKindFields();
    void clearSheet();
    void setActions(bool submit, bool voiding, bool save, bool apply);
    void showVoidStamp(bool shown);
    bool isNewSheet() const;
    QWidget* kindArea() const { return kindArea_; }
    void showOverSheet(QWidget* panel);   // nullptr: the sheet itself
    // The buttons of a shown sign-off's state letter.
    void setActionsForState(QChar state);
    // Showing a stored sheet: the first estate of the list whose code is the
    // sheet's is chosen as a user chooses it (which clears the sheet and
    // lists the estate's households), before anything of the sheet is
    // filled; with none of that code the list stays as it is.
    void chooseStoredEstate(const QString& code);
    // Lists a saved sign-off: its new node under the unsubmitted ones,
    // selected, and its attachments as stored.
    void listSaved(const SavedSignoff& saved, const QString& nodeText);
    QList<AttachmentEntry> listedAttachments() const;
    // The stored attachments as the sheet was last shown or saved.
    const QList<qint64>& storedAttachmentsListed() const;
    void listAttachments(const QList<AttachmentEntry>& entries);
    static QString nodeKey(const QTreeWidgetItem* item);

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    const Kind kind_;
    const FrameNames names_;
    SignoffService service_;

    // Left column
    SignoffListColumn* left_ = nullptr;
    QTreeWidget* TreeView2 = nullptr;
    QFrame* Frame5 = nullptr;
    QComboBox* Combo4 = nullptr;
    QLabel* customMonthLabel_ = nullptr;   // Label1(15)
    QLineEdit* Text14 = nullptr;
    QPushButton* Command13 = nullptr;
    QWidget* Picture2 = nullptr;
    QComboBox* Combo1 = nullptr;
    QTreeWidget* TreeView1 = nullptr;

    // Sheet
    QStackedWidget* right_ = nullptr;
    SignoffSheetPanel* sheet_ = nullptr;
    QFrame* Frame2 = nullptr;
    QLabel* title_ = nullptr;
    QLineEdit* number_ = nullptr;
    QLabel* hint_ = nullptr;        // Label1(12)
    QLabel* voidStamp_ = nullptr;   // Label1(18)
    QPlainTextEdit* reason_ = nullptr;
    QWidget* kindArea_ = nullptr;
    SignoffAttachmentPanel* attachments_ = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* removeAttachment_ = nullptr;
    QListWidget* ListView1 = nullptr;
    QLineEdit* drafter_ = nullptr;
    QDateEdit* date_ = nullptr;
    QPushButton* Command10 = nullptr;

    // Progress panel
    SignoffProgressPanel* progress_ = nullptr;
    QWidget* Picture3 = nullptr;
    platform::FlexGrid* MSFlexGrid2 = nullptr;
    QPushButton* Command11 = nullptr;

    // Buttons
    QPushButton* new_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* Command9 = nullptr;
    QPushButton* submit_ = nullptr;
    QPushButton* Command12 = nullptr;
    QPushButton* close_ = nullptr;

    // The attachment list's mark: "BC" once it lists stored attachments.
    QString listTag_;
    // The household on the sheet (picked, or of the shown sign-off).
    Household household_;
    // The status-tree key (state letter and ID) of the sign-off the sheet
    // shows, "" while it shows none. Submitting, voiding and applying act on
    // it, wherever the tree's highlight has gone since.
    QString shownKey_;
    // The stored sheet's header and detail as shown or last saved, for the
    // next save to write over only while they are so.
    std::optional<SignoffRead> read_;

private:
    QTreeWidgetItem* node(const QString& key) const;
    QTreeWidgetItem* addNode(const QString& group, const QString& key, const QString& text);
    // Moves a sign-off's node to the end of a closed group under its new state.
    void moveToClosedGroup(QTreeWidgetItem* selected, const QString& group, QChar state);
    // The sign-off of a node shown as stored, after an action was refused.
    void showAsStored(QTreeWidgetItem* selected);
    void readClosedGroup(QTreeWidgetItem* group);

    QList<Household> households_;
    QSet<QString> readGroups_;
};

} // namespace signoff
