#pragma once

#include <QColor>
#include <QFont>
#include <QString>

namespace toolkit {

// Character sets a font can ask for.
constexpr int DefaultCharset = 1;
constexpr int GB2312Charset = 134;

// A font as the layout names it: a family, a character set and a height. A
// negative height is the character height without internal leading, a
// positive one the character cell height, which for the Chinese faces
// ("宋体", "隶书") is the character height as well.
struct FontSpec {
    QString name = QStringLiteral("MS Sans Serif");
    int charset = DefaultCharset;
    int height = -13;
    QColor color;

    bool operator==(const FontSpec &) const = default;
};

// Maps the family names of the layout ("宋体", "隶书", "MS Sans Serif") to
// installed families. Called once at start.
void installFontSubstitutes();

// The Qt font for a layout font. A Chinese character set on a Latin family takes
// "宋体", as a font mapper would.
QFont makeFont(const FontSpec &wanted);

} // namespace toolkit
