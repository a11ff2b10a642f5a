#include "grading/sheetreader.h"

#include "grading/delimitedreader.h"
#include "grading/textdecoding.h"
#include "grading/xlsxreader.h"

#include <QFile>

namespace grading {

namespace {

// The bytes at the start of a text file that its encoding is judged on
// when the rest cannot be read twice (standard input).
constexpr qsizetype EncodingSample = 1024 * 1024;

constexpr QByteArrayView ZipSignature("PK\x03\x04");
constexpr QByteArrayView EmptyZipSignature("PK\x05\x06");
// The compound file of Excel 97-2003 workbooks (.xls).
constexpr QByteArrayView CompoundFileSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");

QByteArray readSample(QIODevice &device) {
    QByteArray sample;
    while (sample.size() < EncodingSample) {
        const QByteArray piece = device.read(EncodingSample - sample.size());
        if (piece.isEmpty())
            break;
        sample += piece;
    }
    return sample;
}

OpenedSheet openWorkbook(QIODevice &device) {
    const auto *file = qobject_cast<QFile *>(&device);
    auto opened = file && !file->fileName().isEmpty() && !device.isSequential()
                      ? XlsxReader::openFile(file->fileName())
                      : XlsxReader::openData(device.readAll());
    if (auto *message = std::get_if<QString>(&opened))
        return SheetError{*message};
    return std::unique_ptr<SheetReader>(std::move(std::get<std::unique_ptr<XlsxReader>>(opened)));
}

} // namespace

OpenedSheet openSheet(QIODevice &device, const SheetOptions &options) {
    const QByteArray signature = device.peek(CompoundFileSignature.size());
    if (signature.startsWith(ZipSignature) || signature.startsWith(EmptyZipSignature))
        return openWorkbook(device);
    if (signature.startsWith(CompoundFileSignature))
        return SheetError{QString::fromUtf16(
            u"这是 Excel 97-2003 工作簿（.xls），读不了：请在表格软件中另存为 .xlsx 或 CSV")};

    TextEncoding encoding;
    QByteArray sample = readSample(device);
    if (!options.encoding.isEmpty()) {
        if (!isKnownEncoding(options.encoding))
            return SheetError{QString::fromUtf16(u"不认识的编码“%1”").arg(options.encoding)};
        encoding = {options.encoding, false};
    } else {
        // A file can be read twice: its encoding is judged on all of it.
        bool restIsUtf8 = true;
        if (!device.isSequential() && !device.atEnd()) {
            const qint64 restAt = device.pos();
            restIsUtf8 = readsAsUtf8(device);
            device.seek(restAt);
        }
        encoding = detectEncoding(sample, restIsUtf8);
    }
    return std::unique_ptr<SheetReader>(
        std::make_unique<DelimitedReader>(device, std::move(sample), encoding));
}

} // namespace grading
