#include "platform/bodies/BodyView.h"

#include "platform/core/AppError.h"
#include "platform/core/AppPaths.h"
#include "platform/core/GbkCodec.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace platform {

int sheetWidthTwips(SheetOrientation sheet)
{
    return sheet == SheetOrientation::Portrait ? 10200 : 15880;
}

QStringList bodyPageFolders(const AppPaths& paths)
{
    return {paths.folder(u"HTMLTemplate"_s), paths.scratchFolder()};
}

namespace {

constexpr Qt::CaseSensitivity bodyPagePathCase =
#ifdef Q_OS_WIN
    Qt::CaseInsensitive;
#else
    Qt::CaseSensitive;
#endif

// The path with links and ".." resolved, as far as the file or its folder exists.
QString resolvedPagePath(const QString& path)
{
    const QFileInfo info(path);
    const QString file = info.canonicalFilePath();
    if (!file.isEmpty())
        return file;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (!folder.isEmpty())
        return folder + u'/' + info.fileName();
    return QDir::cleanPath(info.absoluteFilePath());
}

// The label a page declares its charset by, in the first 1024 bytes as a
// browser looks for it; empty when none.
QByteArray declaredCharset(const QByteArray& bytes)
{
    static const QRegularExpression meta(u"<meta\\b[^>]*?charset\\s*=\\s*[\"']?\\s*([A-Za-z0-9._:-]+)"_s,
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = meta.match(QString::fromLatin1(bytes.left(1024)));
    return m.hasMatch() ? m.captured(1).toLatin1().toLower() : QByteArray();
}

} // namespace

bool isInPageFolders(const QString& path, const QStringList& folders)
{
    if (path.isEmpty())
        return false;
    const QString resolved = resolvedPagePath(path);
    for (const QString& folder : folders) {
        const QString root = QFileInfo(folder).canonicalFilePath();
        if (!root.isEmpty() && resolved.startsWith(root + u'/', bodyPagePathCase))
            return true;
    }
    return false;
}

QString checkedPageFile(const QString& file, const QStringList& folders)
{
    if (!isInPageFolders(file, folders))
        throw AppError(errnum::pathFileAccess, u"路径/文件访问错误"_s);
    const QFileInfo info(file);
    if (!info.isFile())
        throw AppError(errnum::fileNotFound, u"文件未找到"_s);
    return info.canonicalFilePath();
}

QString decodePageFile(const QByteArray& bytes)
{
    if (const auto bom = QStringConverter::encodingForData(bytes))
        return QStringDecoder(*bom).decode(bytes);
    const QByteArray label = declaredCharset(bytes);
    // Browsers read every label of the GB 2312 family as GBK.
    if (label.isEmpty() || label == "gb2312" || label == "gbk" || label == "x-gbk" || label == "chinese"
        || label == "csgb2312" || label == "gb_2312-80")
        return fromGbk(bytes);
    QStringDecoder decoder(label.constData());
    return decoder.isValid() ? decoder.decode(bytes) : fromGbk(bytes);
}

QString pageBodyMarkup(const QString& page)
{
    static const QRegularExpression open(u"<body\\b[^>]*>"_s, QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression close(u"</body\\s*>"_s, QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch start = open.match(page);
    if (!start.hasMatch())
        return page;
    const qsizetype from = start.capturedEnd();
    qsizetype to = page.size();
    QRegularExpressionMatchIterator it = close.globalMatch(page, from);
    while (it.hasNext())
        to = it.next().capturedStart();
    return page.mid(from, to - from);
}

} // namespace platform
