#pragma once

#include "signoff/SignoffService.h"

#include <QStackedWidget>
#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace platform {
class FlexGrid;
}

namespace signoff {

// The left column of a drafting window: the status tree with its list range
// (Frame5), and the estate and household picker Picture2 laid over it.
class SignoffListColumn : public QStackedWidget {
public:
    SignoffListColumn(Kind kind, const QString& pickerHeading, QWidget* parent);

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
    void setEntries(const QList<AttachmentEntry>& entries);
    bool listsPath(const QString& path) const;
    // The current entry: its stored key (0 for a file on disk) and its path.
    bool current(qint64& storedId, QString& path, QString& text) const;
    void removeCurrent();

    QPushButton* Command3 = nullptr;
    QPushButton* removeButton = nullptr;
    QListWidget* ListView1 = nullptr;
};

// The approval progress of a sign-off (Picture3): MSFlexGrid2 with a row per
// step and the close button.
class SignoffProgressPanel : public QWidget {
public:
    SignoffProgressPanel(const QString& name, const QString& closeButtonName, bool dateBeforeOpinion,
                         QWidget* parent);

    void showSteps(const QList<ProgressStep>& steps);

    platform::FlexGrid* MSFlexGrid2 = nullptr;
    QPushButton* Command11 = nullptr;

private:
    const bool dateBeforeOpinion_;
};

} // namespace signoff
