#include "PngFile.h"

#include "EInOutError.h"
#include "ReplaceFile.h"

#include <QBuffer>
#include <QByteArray>

#include <cerrno>
#include <string_view>

void WritePngFile(const QImage& picture, const std::string& path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoding into memory fails only when Qt lacks its PNG writer; the file
    // is then reported as not writable.
    if (!picture.save(&buffer, "PNG"))
        throw EInOutError::FromErrno(EIO, path);
    ReplaceFile(path, std::string_view(bytes.constData(), std::size_t(bytes.size())));
}
