#pragma once

#include <QString>

namespace platform {

// A library of the client's own that lies beside the client's library and is
// loaded only when first needed (the browser engine's view, the PDF view):
// the entry point named `symbol` of the library `baseName` ("quenlor_pdfview"
// for libquenlor_pdfview.so). The library stays loaded for the process.
// Null, with the loader's reason in `error`, when it cannot be loaded.
void* resolveSideLibrary(const QString& baseName, const char* symbol, QString* error = nullptr);

// The same entry point for a view the user asked for: when the library cannot
// be loaded, the loader's reason goes to the log and the user gets AppError 75
// with `failure` ("PDF文件显示失败").
void* requireSideLibrary(const QString& baseName, const char* symbol, const QString& failure);

} // namespace platform
