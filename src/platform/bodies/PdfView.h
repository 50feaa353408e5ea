#pragma once

#include <QByteArray>

class QWidget;

namespace platform {

// A view that shows a PDF document from its bytes, never from a copy on disk.
// The PDF engine's libraries are large and bring the network and image
// libraries with them: the view is built into a library of its own, beside
// the client's, loaded when the first view is created, so that a process that
// shows no PDF (the login, a service, a tool) never loads them.
class PdfView {
public:
    virtual ~PdfView() = default;
    // The view's widget; it belongs to the parent it was created with.
    virtual QWidget* widget() = 0;
    // Shows the document; false, keeping none of the bytes and showing
    // nothing, when they are no PDF it can show.
    virtual bool showDocument(const QByteArray& bytes) = 0;
    // Lets go of the document shown and its bytes.
    virtual void clear() = 0;
};

// A new view, a child of parent (which owns it through its widget). Throws
// AppError 75 when the view's library cannot be loaded.
PdfView* createPdfView(QWidget* parent);

} // namespace platform
