#pragma once

#include <QLabel>

namespace platform {
class FlexGrid;
}

namespace documents {

// "正在保存附件，如果附件较大，请耐心等待": the notice Picture22 of the
// drafting box, shown in front of the window while a save stores the
// attachments; hidden otherwise.
class DraftSavingNotice : public QLabel {
public:
    explicit DraftSavingNotice(QWidget* window);
};

// Shows the notice for the life of the object (in front of its window, with
// the pending window events let run once so it is drawn) and hides it again
// however the save ends.
class DraftSavingNoticeShown {
public:
    explicit DraftSavingNoticeShown(QWidget* notice);
    ~DraftSavingNoticeShown();
    DraftSavingNoticeShown(const DraftSavingNoticeShown&) = delete;
    DraftSavingNoticeShown& operator=(const DraftSavingNoticeShown&) = delete;

private:
    QWidget* notice_;
};

// The columns of the draft's attachment grid (MSFlexGrid1): the row marker,
// the file, its three actions, then, hidden, the template and the stored key.
enum class DraftAttachmentCol { Marker, Name, Open, Update, Delete, Template, Key };
constexpr int column(DraftAttachmentCol c) { return int(c); }

// The attachment grid's row marker (Picture12): a small pointer drawn in
// column 0 of `row`, taken off every other row; a row outside the grid
// (such as -1) hides it.
void placeDraftRowMarker(platform::FlexGrid& grid, int row);
// Whether the marker is drawn on `row`.
bool draftRowMarked(const platform::FlexGrid& grid, int row);

} // namespace documents
