#pragma once

#include "signoff/SignoffService.h"

#include <QFrame>
#include <QStackedWidget>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace platform {
class FlexGrid;
}

namespace signoff {

// The columns of the approval progress after 序 and 审批人: the waiver
// window's opinion then date, the rename window's date then opinion, the
// fee-standard window's opinion alone (no date).
enum class ProgressColumns { OpinionThenDate, DateThenOpinion, OpinionOnly };

// The control names that differ between the drafting windows; the rest of
// the frame is named alike in all of them.
struct FrameNames {
    QString window;
    QString caption;
    QString newButton;
    QString saveButton;
    QString submitButton;
    QString removeAttachmentButton;
    QString closeButton;
    QString numberBox;
    QString titleLabel;
    QString reasonBox;
    QString reasonCaption;
    QString drafterBox;
    QString datePicker;
    QString pickerHeading;
    ProgressColumns progressColumns = ProgressColumns::OpinionThenDate;
    QString numberLabel = QStringLiteral("Label1_12");
    QString voidStamp = QStringLiteral("Label1_18");
    QString applyButton = QStringLiteral("Command12");
    QString progressButton = QStringLiteral("Command10");
    QString progressPanel = QStringLiteral("Picture3");
    QString progressCloseButton = QStringLiteral("Command11");
};

// The left column of a drafting window: the status tree with its list range
// (Frame5), and the estate and household picker Picture2 laid over it.
class SignoffListColumn : public QStackedWidget {
public:
    SignoffListColumn(Kind kind, const QString& pickerHeading, QWidget* parent);

    // The column's width at the window's design size.
    static constexpr int designWidth = 280;
    QSize sizeHint() const override;

    // The custom month is asked for only with the range "自定义年月".
    void periodChosen();

    QTreeWidget* TreeView2 = nullptr;
    QFrame* Frame5 = nullptr;
    QComboBox* Combo4 = nullptr;
    QLabel* customMonthLabel = nullptr;   // Label1(15)
    QLineEdit* Text14 = nullptr;
    QPushButton* Command13 = nullptr;
    QWidget* Picture2 = nullptr;
    QComboBox* Combo1 = nullptr;
    QTreeWidget* TreeView1 = nullptr;
};

// The sheet's attachments: the add and remove buttons and the list
// ListView1, each entry a stored attachment or a file of the user's disk.
class SignoffAttachmentPanel : public QWidget {
public:
    SignoffAttachmentPanel(const QString& removeButtonName, QWidget* parent);

    QList<AttachmentEntry> entries() const;
    // Lists the entries of a sheet as shown or saved: its stored ones are
    // then the ones listed.
    void setEntries(const QList<AttachmentEntry>& entries);
    // Adds a file from disk; the entries listed stay.
    void addEntry(const AttachmentEntry& entry);
    // The stored entries as last shown or saved, removed ones included.
    const QList<qint64>& listedIds() const { return listed_; }
    bool listsPath(const QString& path) const;
    // The current entry: its stored key (0 for a file on disk) and its path.
    bool current(qint64& storedId, QString& path, QString& text) const;
    // The same for the entry of a row; false for a row the list lacks.
    bool entryAt(int row, qint64& storedId, QString& path, QString& text) const;
    void removeCurrent();

    QPushButton* Command3 = nullptr;
    QPushButton* removeButton = nullptr;
    QListWidget* ListView1 = nullptr;

private:
    void append(const AttachmentEntry& entry);

    QList<qint64> listed_;
};

// The sheet of a drafting window (Frame2): title, number with its hint and
// void stamp, reason, the kind's own area, the attachments, drafter, date
// and the progress button.
class SignoffSheetPanel : public QFrame {
public:
    SignoffSheetPanel(const FrameNames& names, QWidget* parent);

    QLabel* title = nullptr;
    QLineEdit* number = nullptr;
    QLabel* hint = nullptr;         // Label1(12)
    QLabel* voidStamp = nullptr;    // Label1(18)
    QPlainTextEdit* reason = nullptr;
    QWidget* kindArea = nullptr;
    SignoffAttachmentPanel* attachments = nullptr;
    QLineEdit* drafter = nullptr;
    QDateEdit* date = nullptr;
    QPushButton* Command10 = nullptr;
};

// The approval progress of a sign-off (Picture3): MSFlexGrid2 with a row per
// step and the close button.
class SignoffProgressPanel : public QWidget {
public:
    SignoffProgressPanel(const QString& name, const QString& closeButtonName, ProgressColumns columns,
                         QWidget* parent);

    void showSteps(const QList<ProgressStep>& steps);

    platform::FlexGrid* MSFlexGrid2 = nullptr;
    QPushButton* Command11 = nullptr;

private:
    const ProgressColumns columns_;
};

} // namespace signoff
