/*
 * Draws one stored picture in a label that is rebuilt each time the window is activated. The row
 * ID arrives as text in the window's tag, the service reads the picture text, and the decoded
 * result supplies both the pixels and the size in twips that the label takes. Sizes pass through
 * twips so that they follow the screen's logical resolution.
 */
#include "common/frm报销附件图片浏览.h"

#include "platform/core/AppError.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/controls/UiHelpers.h"
#include "shell/Session.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>

using namespace Qt::StringLiterals;

namespace common {

namespace {
constexpr int twipsPerInch = 1440;
constexpr int twipsPerPicturePixel = 15;
constexpr int borderTwips = 60;   // the picture box's border, both sides together
}

frm报销附件图片浏览::frm报销附件图片浏览(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), s_(session),
      errors_(session.messages(), this),
      service_(session.db())
{
    setObjectName(u"frm报销附件图片浏览"_s);
    setWindowTitle(u"报销附件图片浏览"_s);
    resize(800, 600);
    Picture1 = new QLabel(this);
    Picture1->setObjectName(u"Picture1"_s);
    Picture1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Picture1->setLineWidth(2);
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Picture1->hide();
}

int frm报销附件图片浏览::toPixelsX(int twips) const
{
    // At 96 dots per inch 1500 twips give 100 pixels; at 144 they give 150.
    return qRound(double(twips) * logicalDpiX() / twipsPerInch);
}

int frm报销附件图片浏览::toPixelsY(int twips) const
{
    return qRound(double(twips) * logicalDpiY() / twipsPerInch);
}

void frm报销附件图片浏览::Form_Activate()
{
    const platform::WaitCursor hourglass;
    errors_.run([&] {
        bool isId = false;
        const qint64 id = tag().trimmed().toLongLong(&isId);
        // Reading comes before the label is cleared, so an exception here leaves the former
        // picture standing.
        const auto picture = decodePictureText(isId ? service_.pictureText(id) : QString());
        Picture1->hide();
        Picture1->clear();
        if (!picture)
            return;
        const QImage& image = picture->image;
        const QSize drawn(toPixelsX(image.width() * twipsPerPicturePixel),
                          toPixelsY(image.height() * twipsPerPicturePixel));
        Picture1->setPixmap(QPixmap::fromImage(
            drawn == image.size() ? image : image.scaled(drawn, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
        // The frame follows the stored twips, not the scaled pixmap, so the two sizes may differ.
        Picture1->resize(toPixelsX(picture->widthTwips + borderTwips),
                         toPixelsY(picture->heightTwips + borderTwips));
        // A label larger than the window gets a negative position: 1000 wide in 800 starts at
        // -100.
        Picture1->move((width() - Picture1->width()) / 2, (height() - Picture1->height()) / 2);
        Picture1->show();
        Picture1->raise();
    });
}

} // namespace common
