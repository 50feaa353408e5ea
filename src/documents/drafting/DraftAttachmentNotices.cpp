/*
 * Gives the two visual signs of the drafting window's attachment work. The saving notice is a
 * label that starts hidden; a DraftSavingNoticeShown built on it centres, shows and paints it, and
 * its destructor hides it, so that object's scope sets how long it is seen. The row marker keeps
 * no state here: the grid's cell pictures are the record, written by placeDraftRowMarker and read
 * back by draftRowMarked.
 */
#include "documents/drafting/DraftAttachmentNotices.h"

#include "platform/grid/FlexGrid.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>

using namespace Qt::StringLiterals;

namespace documents {

namespace {

// 11 by 20 pixels: a dark triangle pointing at the row's name cell.
QPixmap draftRowMarkerPicture()
{
    QPixmap picture(11, 20);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x20, 0x20, 0x80));
    const QPointF points[3] = {{2.0, 5.0}, {9.0, 10.0}, {2.0, 15.0}};
    p.drawPolygon(points, 3);
    return picture;
}

} // namespace

DraftSavingNotice::DraftSavingNotice(QWidget* window)
    : QLabel(u"正在保存附件，如果附件较大，请耐心等待"_s, window)
{
    setObjectName(u"Picture22"_s);
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setMargin(16);
    hide();
}

DraftSavingNoticeShown::DraftSavingNoticeShown(QWidget* notice)
    : notice_(notice)
{
    if (!notice_)
        return;
    // Sized first because the centring uses its width: a 400 wide notice in a 1000 wide window
    // goes to x = 300.
    notice_->adjustSize();
    if (QWidget* window = notice_->parentWidget())
        notice_->move((window->width() - notice_->width()) / 2, (window->height() - notice_->height()) / 2);
    notice_->show();
    notice_->raise();
    // Without this the notice is painted only once control returns to the event loop; queued user
    // input is handled here too.
    QCoreApplication::processEvents();
}

DraftSavingNoticeShown::~DraftSavingNoticeShown()
{
    if (notice_)
        notice_->hide();
}

void placeDraftRowMarker(platform::FlexGrid& grid, int row)
{
    static const QPixmap marker = draftRowMarkerPicture();
    for (int r = 0; r < grid.rows(); ++r)
        grid.setCellPicture(r, column(DraftAttachmentCol::Marker), r == row ? marker : QPixmap());
}

bool draftRowMarked(const platform::FlexGrid& grid, int row)
{
    return row >= 0 && row < grid.rows()
           && !grid.gridModel()->cellPicture(row, column(DraftAttachmentCol::Marker)).isNull();
}

} // namespace documents
