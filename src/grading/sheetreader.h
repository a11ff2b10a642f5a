#pragma once

#include "grading/sheet.h"

#include <QIODevice>
#include <QString>

#include <memory>
#include <variant>

namespace grading {

struct SheetOptions {
    // The text encoding to read a delimited text in; empty: found from the
    // bytes.
    QString encoding;
};

// Why a file cannot be read as a sheet at all, in Chinese.
struct SheetError {
    QString message;
};

using OpenedSheet = std::variant<std::unique_ptr<SheetReader>, SheetError>;

// The reader for a class sheet, chosen by what the file holds rather than by
// its name: a zip archive is an .xlsx workbook, anything else delimited
// text. The device is open for reading and outlives the reader. A workbook
// is read from the file a QFile names, or else from the device's bytes in
// memory; delimited text is read in pieces as rows are asked for, so that
// standard input works too.
OpenedSheet openSheet(QIODevice &device, const SheetOptions &options = {});

} // namespace grading
