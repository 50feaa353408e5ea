#pragma once

#include "documents/desk/DeskAutoRefresh.h"
#include "documents/shared/DeskService.h"
#include "documents/shared/DeskState.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

#include <QFont>
#include <QHash>
#include <QMetaObject>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QRadioButton;
class QScrollArea;
class QPushButton;

namespace platform {
class AppError;
class FlexGrid;
}
namespace shell {
class Session;
}

namespace documents {

class DeskDocumentActions;
class DeskFolderViews;
class DeskListPanel;
class DocumentViewers;

// The office desk: the documents waiting at the posts the user holds or acts
// for, in four paged lists (notices, announcements, documents to approve,
// documents to read) with their counts beside the navigation entries;
// sorting, the timed refresh, the opinion font and the reviewed-documents
// range. The same window hosts the document viewer, the approval actions
// and the folder lists, each in files of its own; its state is one DeskState.
class frmXZQuenlor : public platform::ChildWindow {
public:
    explicit frmXZQuenlor(shell::Session& session, QWidget* parent = nullptr);
    ~frmXZQuenlor() override;

    // Life of the window.
    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    QString 日期显示() const;
    void 读取紧急程度();

    // The user's posts and the desk lists.
    void 初始化();
    void 桌面刷新();
    void 通知刷新();
    void 公告刷新();
    void 通知列表(int page);
    void 公告列表(int page);
    void 审批列表(int page);
    void 传阅列表(int page);
    // After an answer: the document leaves the list of `kind` it was at `index` of.
    void 文件审批结束处理(const QString& kind, int index);
    // 保存意见: the entry a document was opened from keeps the saved reply.
    void 列表意见保存(const QString& kind, int index, const QString& text);
    // The window's caption buttons, told by their index.
    void Label1_Click(int index);
    // A click in a desk list's grid, and on its sort picture.
    void listGridClick(DeskList list, int row, int col);
    void chooseSortColumn(DeskList list, int col);
    void sortPictureClick(DeskList list);

    // Settings of the opinion font and the reviewed-documents range.
    void 读取字体设置();
    void 字体设置();
    void 读取时间范围();
    void 保存时间范围();
    void Command35_Click();
    void Command36_Click();
    void Command37_Click();

    // The timed refresh ("自动刷新办公桌", Check10).
    void Check10_Click();
    DeskAutoRefresh& autoRefresh() { return *autoRefresh_; }
    void setInFront(bool inFront);

    const DeskState& state() const { return state_; }
    DeskListPanel* listPanel(DeskList list) const;
    // The folder lists and the search.
    DeskFolderViews& folders() const { return *folders_; }
    QLabel* Label1(int index) const { return labels_.value(index); }
    // The list whose panel is in front of the content area.
    DeskList frontList() const { return frontList_; }
    // The list's panel put in front, at page `page`.
    void showListPage(DeskList list, int page);
    // The document viewers over the lists, and the openers the lists call.
    DocumentViewers& viewers() const { return *viewers_; }
    // The document actions on the viewers and folder rows.
    DeskDocumentActions& documentActions() const { return *documentActions_; }
    // Opens the row of a desk list under the grid's current row.
    void openListRow(DeskList list, int row);

protected:
    void activated() override { Form_Activate(); }
    void frontChanged(bool inFront) override { setInFront(inFront); }
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The desk goes by its 退出, its close box, Ctrl+F4 and the main
    // window's 注销 and 退出 alike: an opinion typed in the document shown
    // and not stored goes with it only when the user lets it (否 keeps the
    // desk, the document and the opinion, and the keys where they were).
    bool holdsTypedWork() const override;
    bool askToDropTypedWork() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    QWidget* buildToolbar();
    QWidget* buildNavigation();
    QWidget* buildContent();
    QWidget* buildStatusBar();
    void buildFontPanel();
    void buildRangePanel(QWidget* navigation);
    QLabel* addLabel(int index, const QString& text, QWidget* parent, bool clickable = true);

    // Desk lists.
    void drawList(DeskList list, int page, int pageSize);
    void showListCounts();
    void bringListToFront(DeskList list);
    void focusWhereTheFrontStarts();
    // Whether the caption `index` may put its list or folder in front of the
    // document shown (asking first about an opinion typed there).
    bool mayCoverTheDocument(int index);
    void placeMarker();
    void markFolderRow(int labelIndex);
    void refreshReporting();

    // Settings.
    void showChosenFont();
    void Label1_91_Click();
    RangeSetting panelRange() const;
    void showRangeCaption(bool isDefault);
    QString programFolder() const;

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    DeskService service_;
    DeskState state_;
    std::unique_ptr<DeskAutoRefresh> autoRefresh_;
    std::unique_ptr<DeskFolderViews> folders_;
    std::unique_ptr<DeskDocumentActions> documentActions_;
    DeskList frontList_ = DeskList::Notices;
    int markedIcon_ = 0;                 // the menu icon Image1(k) the marker sits on
    bool loaded_ = false;

    QHash<int, QLabel*> labels_;
    QHash<int, QLabel*> navIcons_;   // Image1(0..8, 10) by k
    QLabel* Image1_9 = nullptr;      // the marker beside the list in front
    QWidget* navigation_ = nullptr;   // Picture8(1), in its scroll area
    QScrollArea* navScroll_ = nullptr;
    QWidget* content_ = nullptr;
    DeskListPanel* panels_[4] = {};
    QWidget* Picture1 = nullptr;     // the main document viewer
    DocumentViewers* viewers_ = nullptr;
    QCheckBox* Check10 = nullptr;
    QLabel* statusDept_ = nullptr;
    QLabel* statusPost_ = nullptr;

    QWidget* Picture7 = nullptr;     // the font panel
    QLineEdit* Text24 = nullptr;
    QLineEdit* Text16 = nullptr;
    QLabel* Label3_2 = nullptr;
    QLabel* Label3_3 = nullptr;

    QWidget* Picture24 = nullptr;    // the range panel
    QRadioButton* Option3_0 = nullptr;
    QRadioButton* Option3_1 = nullptr;
    QLineEdit* Text4 = nullptr;
    QCheckBox* Check11 = nullptr;
};

} // namespace documents
