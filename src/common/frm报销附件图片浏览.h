#pragma once

#include "common/AttachmentPicture.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

class QLabel;

namespace shell {
class Session;
}

namespace common {

// Shows one claim attachment picture kept as text in 报销附件图片.图片.
// The opener sets the tag to the row's ID before showing the window; each
// activation reads, decodes and draws the picture again and centres it. A
// tag that names no row, or a text that makes no picture, leaves the window
// empty.
class frm报销附件图片浏览 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    explicit frm报销附件图片浏览(shell::Session& session, QWidget* parent = nullptr);

    void Form_Activate();

protected:
    void activated() override { Form_Activate(); }

private:
    int toPixelsX(int twips) const;
    int toPixelsY(int twips) const;

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    AttachmentPictureService service_;
    QLabel* Picture1 = nullptr;
};

} // namespace common
